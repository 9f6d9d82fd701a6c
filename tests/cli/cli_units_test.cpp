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

    // Texts are read in the unit and system each metric key names, as the metric screen reads
    // them: a decimal comma, and a measurement in other units.
    std::istringstream typed(R"({"pressureBar": "3,7921165", "flowLpm": "12 gpm",
        "parts": [{"type": "pipe", "diameterMm": "1 in", "lengthM": "100 ft"}]})");
    std::ostringstream typedOut, typedErr;
    ASSERT_EQ(runCli({"irrigation-run", "-", "--units", "metric"}, typed, typedOut, typedErr),
              exitOk)
        << typedErr.str();
    EXPECT_NE(typedOut.str().find("W • Total pressure loss: 0.290 bar\n"), std::string::npos)
        << typedOut.str();
}

TEST(CliUnits, RejectsAnUnknownSystem) {
    auto bad = run({"run", "Landscape/Rectangle area", "--units", "imperial"});
    EXPECT_EQ(bad.code, exitUsage);
    EXPECT_NE(bad.err.find("--units must be us or metric, got \"imperial\""), std::string::npos)
        << bad.err;
}

}  // namespace
}  // namespace plotwright::cli

namespace plotwright::cli {
namespace {

// `material --units metric` reads m, mm, USD/m³ and kg/m³ (decimal commas and units too) and
// prints the card the window shows in metric.
TEST(CliUnits, MaterialReadsAndPrintsMetric) {
    auto metric = run({"material", "--rectangle", "6,5", "3.5m", "7,5cm", "--price", "40",
                       "--weight", "1500", "--units", "metric"});
    ASSERT_EQ(metric.code, 0) << metric.err;
    EXPECT_EQ(metric.out,
              "Material estimate\nArea: 22.750 m²\nVolume: 1.706 m³\n"
              "Estimated weight: 2559.4 kg\nEstimated material cost: $68.25\n\n"
              "Formula and steps:\n"
              "  Volume = 22.750 m² × 0.0750 m = 1.706 m³.\n"
              "  Weight = 1.706 m³ × 1500.00 kg/m³.\n"
              "  Cost = 1.706 m³ × 40.00 $/m³.\n\n"
              "Assumptions / limitations:\n"
              "  Weight is your field estimate per cubic meter, not a measured density or "
              "material-type lookup. Cost excludes taxes, delivery, waste/overage, compaction and "
              "bag yields.\n");

    // The JSON keeps the US members and adds metric ones; the US run of the same bed agrees.
    auto json = run({"material", "--rectangle", "6.096", "3.048", "76.2", "--price", "40",
                     "--units", "metric", "--json"});
    ASSERT_EQ(json.code, 0) << json.err;
    const auto object = nlohmann::json::parse(json.out);
    auto usJson = run({"material", "--rectangle", "20ft", "10", "3", "--price",
                       "30.58219431936", "--json"});
    const auto us = nlohmann::json::parse(usJson.out);
    EXPECT_NEAR(object["volumeCubicYards"].get<double>(), us["volumeCubicYards"].get<double>(),
                1e-12);
    EXPECT_NEAR(object["volumeCubicMeters"].get<double>(), 20 * 10 * 0.25 * 0.028316846592,
                1e-12);
    EXPECT_NEAR(object["areaSquareMeters"].get<double>(), 18.580608, 1e-12);
    EXPECT_NEAR(object["depthMillimeters"].get<double>(), 76.2, 1e-12);
    EXPECT_NEAR(object["pricePerCubicMeter"].get<double>(), 40, 1e-12);
    EXPECT_NEAR(object["cost"].get<double>(), us["cost"].get<double>(), 1e-9);
    EXPECT_EQ(object["units"], "metric");
    EXPECT_FALSE(us.contains("units"));

    // Package figures in litres and kg: 2 yd³ in 56.633693184 L (2 ft³) bags of 18 kg.
    auto bags = run({"material", "--volume", "2yd3", "--package-volume", "56.633693184",
                     "--package-weight", "18", "--units", "metric"});
    ASSERT_EQ(bags.code, 0) << bags.err;
    EXPECT_NE(bags.out.find("Volume: 1.529 m³\nPackages: 27; weight: 486.0 kg; cost: unknown USD\n"),
              std::string::npos)
        << bags.out;

    // US customary takes feet and inches together; a unit of the wrong kind names the figure.
    auto feetInches = run({"material", "--rectangle", "12ft6in", "10", "3"});
    EXPECT_NE(feetInches.out.find("Area: 125.00 ft²"), std::string::npos) << feetInches.err;
    auto wrong = run({"material", "--rectangle", "3kg", "3", "75", "--units", "metric"});
    EXPECT_EQ(wrong.code, 64);
    EXPECT_NE(wrong.err.find("length: “3kg” is a mass; enter a length."), std::string::npos)
        << wrong.err;
}

}  // namespace
}  // namespace plotwright::cli
