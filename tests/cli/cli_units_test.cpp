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

TEST(CliUnits, RejectsAnUnknownSystem) {
    auto bad = run({"run", "Landscape/Rectangle area", "--units", "imperial"});
    EXPECT_EQ(bad.code, exitUsage);
    EXPECT_NE(bad.err.find("--units must be us or metric, got \"imperial\""), std::string::npos)
        << bad.err;
}

}  // namespace
}  // namespace plotwright::cli
