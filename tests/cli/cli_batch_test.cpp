// One call for many calculations: `expr -` and `run --each`.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/csv.h"
#include "cli_run.h"

namespace plotwright::cli {
namespace {

using testing::run;

TEST(CliExprLines, OneAnswerPerLineAndFailuresInPlace) {
    auto r = run({"expr", "-"}, "2^3^2\r\n1/0\n\n  \n0.1+0.2\n2(3)\nsqrt(16)");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "512\nerror: Cannot divide by zero\n\n\n0.3\nerror: Unexpected input\n4\n");
    EXPECT_EQ(r.err, "line 2: Cannot divide by zero\nline 6: Unexpected input\n");

    auto clean = run({"expr", "-"}, "1+1\n");
    EXPECT_EQ(clean.code, 0);
    EXPECT_EQ(clean.out, "2\n");
    EXPECT_EQ(clean.err, "");

    auto none = run({"expr", "-"}, "");
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.out, "");
}

// A failed line keeps its expression and has an error in place of value, text and display.
TEST(CliExprLines, JsonObjectPerLine) {
    auto r = run({"expr", "-", "--json"}, "1/3-pi*2\ntan(90)\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out,
              "{\"expression\":\"1/3-pi*2\",\"value\":-5.949851973846253,"
              "\"text\":\"-5.94985197384625\",\"display\":\"1÷3−π×2\"}\n"
              "{\"expression\":\"tan(90)\",\"error\":\"Undefined tangent\"}\n");
}

TEST(Csv, ReadsWhatSpreadsheetsWrite) {
    // The byte order mark stands in a literal of its own because the "a" that follows would
    // otherwise be taken as another hex digit of \xBF.
    const auto rows = parseCsv(
        "\xEF\xBB\xBF"
        "a,b\r\n\"1,5\",\"say \"\"hi\"\"\"\r\n\r\n\"two\nlines\",\n,\n");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"1,5", "say \"hi\""}));
    EXPECT_EQ(rows[2].fields, (std::vector<std::string>{"two\nlines", ""}));
    // A row's line is where it starts, counted in physical lines: the skipped blank line is 3, the
    // row with a line break in its field covers 4 and 5, and the next row is on 6.
    EXPECT_EQ(rows[2].line, 4u);
    EXPECT_EQ(rows[3].fields, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(rows[3].line, 6u);
    EXPECT_THROW(parseCsv("a\n\"open\n"), UsageError);
    EXPECT_EQ(csvField("180.000 ft²"), "180.000 ft²");
    EXPECT_EQ(csvField("a,\"b\""), "\"a,\"\"b\"\"\"");
}

// The columns come out with length before width though the header names width first. The value
// column keeps the full double while formatted follows --decimals. Failed rows still echo their
// inputs, with an empty field where a row was short.
TEST(CliRunEach, OneCsvRowPerInputRow) {
    // Rows fail on their own: a bad number names its field, a short row says so.
    auto r = run({"run", "Landscape/Rectangle area", "--each", "-", "--decimals", "1"},
                 "width, length\n9.5,20\n4,abc\n3\n\"1,5\",2\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out,
              "length,width,value,unit,formatted,error\n"
              "20,9.5,189.99999999999997,ft²,190.0 ft²,\n"
              "abc,4,,,,Enter a valid number for “Length”.\n"
              ",3,,,,The row has 1 fields where the header has 2.\n"
              "2,\"1,5\",,,,\"Width: in “1,5” a comma can only separate thousands, as in "
              "1,250.5; use a point for decimals.\"\n");
    EXPECT_EQ(r.err,
              "line 3: Enter a valid number for “Length”.\n"
              "line 4: The row has 1 fields where the header has 2.\n"
              "line 5: Width: in “1,5” a comma can only separate thousands, as in 1,250.5; use a "
              "point for decimals.\n");
}

// Texts that begin like a formula get a leading apostrophe in the output. A plain negative number
// such as -3 is left alone, while -2+3 is not a plain number and is marked.
TEST(CliRunEach, InputsThatWouldRunAsFormulasStayText) {
    auto r =
        run({"run", "Landscape/Rectangle area", "--each", "-"}, "length,width\n=1+1,-3\n@x,-2+3\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("\n'=1+1,-3,,,,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n'@x,'-2+3,,,,"), std::string::npos) << r.out;
}

TEST(CliRunEach, FileCommandLineValuesAndJson) {
    const auto path = std::filesystem::temp_directory_path() / "plotwright_each_test.csv";
    // The temporary stream closes at the end of this statement, so the contents are written out
    // before run opens the file.
    std::ofstream(path) << "width\n9.5\n10\n";
    // A key=value on the command line applies to every row the header leaves it to.
    auto r =
        run({"run", "Landscape/Rectangle area", "length=2", "--each", path.string(), "--json"});
    // Removed before the assertions, since a failing ASSERT returns at once and would leave the
    // file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::vector<nlohmann::json> objects;
    while (std::getline(lines, line)) {
        objects.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]["inputs"], (nlohmann::json{{"length", "2"}, {"width", "9.5"}}));
    EXPECT_EQ(objects[0]["formatted"], "19.000 ft²");
    EXPECT_EQ(objects[1]["value"].get<double>(), 20);
    EXPECT_EQ(objects[1]["title"], "Rectangle area");
}

// These problems end with 64 and nothing on standard output, unlike a bad value in a row, which
// gives 2. The unclosed quote stands below a good header, and still no row is printed.
TEST(CliRunEach, HeaderProblemsAreUsageErrors) {
    const struct {
        const char* input;
        const char* errPart;
    } cases[] = {
        {"", "no header row"},
        {"length,depth\n1,2\n", "unknown input \"depth\""},
        {"length,length\n1,2\n", "names \"length\" twice"},
        {"length\n\"1\n", "CSV line 2: a quoted field is not closed"},
    };
    for (const auto& c : cases) {
        auto r = run({"run", "Landscape/Rectangle area", "--each", "-"}, c.input);
        EXPECT_EQ(r.code, 64) << c.input;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.input;
    }
    EXPECT_EQ(run({"run", "Landscape/Rectangle area", "--each", "/nonexistent/beds.csv"}).code, 64);
}

TEST(CliHelp, EachVerbShowsItsInputWithAnExample) {
    for (const char* verb : {"list", "run", "expr", "irrigation-run", "material", "history"}) {
        auto r = run({verb, "--help"});
        EXPECT_EQ(r.code, 0) << verb;
        EXPECT_NE(r.out.find("plotwright-calc " + std::string(verb)), std::string::npos) << verb;
        EXPECT_GT(r.out.find('\n'), 0u) << verb;
        EXPECT_NE(r.out.find("\n  plotwright-calc "), std::string::npos) << "no example: " << verb;
    }
    auto run_ = run({"irrigation-run", "--help"});
    // The trailing space in "c " and "k " keeps these letters from matching in the middle of a
    // word.
    for (const char* field : {"pressurePsi", "flowGpm", "parts", "type", "label", "diameterIn",
                              "lengthFt", "c ", "k ", "elevationFt", "outletGpm"}) {
        EXPECT_NE(run_.out.find(field), std::string::npos) << field;
    }
}

}  // namespace
}  // namespace plotwright::cli
