// --units metric: inputs typed in metric units, answers and steps in metric, the same numbers as
// the US customary run converted.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli_run.h"

namespace plotwright::cli {
namespace {

using testing::run;

TEST(CliUnits, RunReadsAndPrintsMetric) {
    // 20 ft × 9 ft is 6.096 m × 2.7432 m.
    auto metric = run(
        {"run", "Landscape/Rectangle area", "length=6.096", "width=2.7432", "--units", "metric"});
    ASSERT_EQ(metric.code, 0) << metric.err;
    EXPECT_EQ(metric.out,
              "Rectangle area\n16.723 m²\n\nFormula: A = length × width\n\nSteps:\n"
              "  6.0960 m × 2.7432 m\n  Area = 16.72255 m²\n");

    // Omitted inputs take the metric form's defaults: the US defaults converted.
    auto us = run({"run", "Irrigation/Pressure and elevation", "--json"});
    auto defaults =
        run({"run", "Irrigation/Pressure and elevation", "--json", "--units", "metric"});
    ASSERT_EQ(defaults.code, 0) << defaults.err;
    const auto usJson = nlohmann::json::parse(us.out);
    const auto metricJson = nlohmann::json::parse(defaults.out);
    EXPECT_EQ(metricJson["unit"], "bar");
    EXPECT_NEAR(metricJson["value"].get<double>(),
                usJson["value"].get<double>() * 6894.757293168 / 100000, 1e-4);
    EXPECT_EQ(metricJson["formatted"], "3.553 bar");
    EXPECT_EQ(metricJson["steps"][1], "Elevation gain: 2.4384 m (negative is downhill)");

    // --units us is the default and changes nothing.
    EXPECT_EQ(run({"run", "Landscape/Slope / grade", "--units", "us"}).out,
              run({"run", "Landscape/Slope / grade"}).out);
}

TEST(CliUnits, ListAndEachFollowTheUnits) {
    auto list = run({"list", "--units", "metric"});
    ASSERT_EQ(list.code, 0) << list.err;
    EXPECT_NE(list.out.find("      depth=76.2 mm  Depth\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("      pressure=3.7921 bar  Starting pressure\n"), std::string::npos);

    // The CSV reports the value and unit as the metric form shows them.
    std::istringstream rows("length,width\n10,5\n");
    std::ostringstream out, err;
    ASSERT_EQ(runCli({"run", "Landscape/Rectangle area", "--each", "-", "--units", "metric"}, rows,
                     out, err),
              exitOk)
        << err.str();
    EXPECT_EQ(out.str(),
              "length,width,value,unit,formatted,error\n10,5,49.99999999999999,m²,50.000 m²,\n");
}

TEST(CliUnits, IrrigationRunReadsAndPrintsMetric) {
    std::istringstream us(R"({"pressurePsi": 55, "flowGpm": 12,
        "parts": [{"type": "pipe", "diameterIn": 1, "lengthFt": 100}]})");
    std::istringstream metric(R"({"pressureBar": 3.7921165, "flowLpm": 45.424941408,
        "parts": [{"type": "pipe", "diameterMm": 25.4, "lengthM": 30.48}]})");
    std::ostringstream usOut, metricOut, err;
    ASSERT_EQ(runCli({"irrigation-run", "-"}, us, usOut, err), exitOk) << err.str();
    ASSERT_EQ(runCli({"irrigation-run", "-", "--units", "metric"}, metric, metricOut, err), exitOk)
        << err.str();
    const std::string text = metricOut.str();
    for (const char* part : {"A • bar in", "C • ID (mm)", "30.480 m", "kPa/100 m",
                             "W • Total pressure loss: 0.290 bar\n",
                             "Z • Remaining flow: 45.425 L/min\n", "V=B−U=45.425 L/min."}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
    for (const char* us : {"psi", "GPM", " ft"}) {
        EXPECT_EQ(text.find(us), std::string::npos) << us << "\n" << text;
    }
    // The US run gives the same loss: 4.212 psi is 0.290 bar.
    EXPECT_NE(usOut.str().find("W • Total pressure loss: 4.212 psi\n"), std::string::npos);

    std::istringstream usKeys(R"({"pressurePsi": 55, "flowGpm": 12, "parts": []})");
    std::ostringstream ignored, usage;
    EXPECT_EQ(runCli({"irrigation-run", "-", "--units", "metric"}, usKeys, ignored, usage),
              exitUsage);
    EXPECT_NE(usage.str().find("unknown field pressurePsi"), std::string::npos) << usage.str();
}

TEST(CliUnits, RejectsAnUnknownSystem) {
    auto bad = run({"run", "Landscape/Rectangle area", "--units", "imperial"});
    EXPECT_EQ(bad.code, exitUsage);
    EXPECT_NE(bad.err.find("--units must be us or metric, got \"imperial\""), std::string::npos)
        << bad.err;
}

}  // namespace
}  // namespace plotwright::cli
