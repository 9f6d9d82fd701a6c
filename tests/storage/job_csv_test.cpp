/*
 * Compares the complete text writeJobCsv produces for a job with the bytes expected, from the byte
 * order mark to the last line end. The tests build jobs in memory, write them to a string stream
 * and check seven fixed columns, then one column per field name, then the parts if there are any.
 */
#include "storage/job_csv.h"

#include <sstream>

#include <gtest/gtest.h>

namespace plotwright::storage {
namespace {

JobLine line(std::string label, std::string calculator, KeyedTexts fields) {
    JobLine l;
    // The id must be copied from the label before the next line moves the label away.
    l.id = label;
    l.label = std::move(label);
    l.calculatorKey = std::move(calculator);
    l.fields = std::move(fields);
    return l;
}

std::string csvOf(const Job& job) {
    std::ostringstream out;
    writeJobCsv(out, job);
    return out.str();
}

TEST(JobCsv, OneRowPerLineWithNumbersInTheirOwnColumns) {
    Job job;
    job.name = "Smith backyard";
    JobLine mulch = line("Front bed", "landscape.material-estimate",
                         {{"material", "mulch"}, {"length", "12"}, {"waste", "10"}});
    mulch.summary.quantity = 2.35;
    mulch.summary.unit = "yd³";
    mulch.summary.packages = 31;
    mulch.summary.weightLb = 1170;
    mulch.summary.costUsd = 139.5;
    JobLine run = line("Drip, zone \"2\"", "irrigation.run", {{"initialPressure", "55"}});
    // The new field initialPressure gets a column after those the first line named; later lines
    // leave cells empty for fields they lack.
    run.parts = {{{"type", "pipe"}, {"length", "50"}}, {{"type", "joint"}, {"joint", "tee"}}};
    // A label and a field a spreadsheet would run as formulas stay text; a signed number stays
    // a number.
    JobLine odd = line("=SUM(A1:A9)", "no.such-calculator", {{"length", "-2.5"}, {"waste", "@x"}});
    job.lines = {mulch, run, odd};

    EXPECT_EQ(csvOf(job),
              "\xEF\xBB\xBF"
              "label,calculator,quantity,unit,packages,weight_lb,cost_usd,material,length,waste,"
              "initialPressure,parts\r\n"
              "Front bed,\"Material quantity, weight & cost\",2.35,yd³,31,1170,139.5,mulch,12,10,,\r\n"
              "\"Drip, zone \"\"2\"\"\",\"Multi-part pipe, joint & riser run\",,,,,,,,,55,"
              "type=pipe; length=50 | type=joint; joint=tee\r\n"
              "'=SUM(A1:A9),no.such-calculator,,,,,,,-2.5,'@x,,\r\n");
}

TEST(JobCsv, AnEmptyJobIsTheHeaderAlone) {
    EXPECT_EQ(csvOf(Job{}),
              "\xEF\xBB\xBF"
              "label,calculator,quantity,unit,packages,weight_lb,cost_usd\r\n");
}

}  // namespace
}  // namespace plotwright::storage
