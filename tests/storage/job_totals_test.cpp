/*
 * Checks how jobTotals turns the lines of a job into groups, runs and one cost, and how the text
 * functions show them. Each test builds lines with the helpers below, computes the totals once and
 * compares the finished texts, so sums, rounding, units and omitted parts are checked together.
 * Absent amounts are empty optionals and differ from zero throughout.
 */
#include "storage/job_totals.h"

#include <gtest/gtest.h>

namespace plotwright::storage {
namespace {

JobLine line(std::string key, std::string label, JobLineSummary summary) {
    JobLine made;
    made.calculatorKey = std::move(key);
    made.label = std::move(label);
    made.summary = std::move(summary);
    return made;
}

// An empty optional stands for a figure that was not worked out or entered; the total's text then
// leaves that part out instead of showing 0.
JobLineSummary material(std::string name, double yards, std::optional<double> packages,
                        std::optional<double> pounds, std::optional<double> cost) {
    JobLineSummary s;
    s.material = std::move(name);
    s.quantity = yards;
    s.unit = "yd³";
    s.packages = packages;
    s.weightLb = pounds;
    s.costUsd = cost;
    return s;
}

// A result without a material, for which the group takes its name from the calculator.
JobLineSummary form(double value, std::string unit) {
    JobLineSummary s;
    s.quantity = value;
    s.unit = std::move(unit);
    return s;
}

TEST(JobTotals, AddsUpEachMaterialAndTheCostOfEveryLine) {
    Job job;
    job.lines = {
        line("landscape.material-estimate", "Bed 1", material("Mulch", 0.8, 11, 390, 46.5)),
        line("landscape.material-estimate", "Path", material("Gravel", 1.2, {}, 3240, 54)),
        line("landscape.material-estimate", "Bed 2", material("Mulch", 0.75, 10, 390, 46.5)),
        line("landscape.material-estimate", "Bed 3", material("Mulch", 0.8, 10, 390, 46.5)),
        line("fertilizer.application-per-1000", "Lawn", form(12.5, "lb")),
        line("landscape.slope", "Grade 1", form(6.25, "%")),
        line("landscape.slope", "Grade 2", form(2, "%")),
    };
    // The three Mulch lines make one group although Gravel stands between them: 0.8 + 0.75 + 0.8 =
    // 2.35 yd³, 11 + 10 + 10 = 31 packages, 3 × 390 = 1,170 lb and 3 × 46.5 = 139.50.
    const JobTotals totals = jobTotals(job);
    ASSERT_EQ(totals.groups.size(), 4u);
    EXPECT_EQ(totalGroupText(totals.groups[0]),
              "Mulch · 3 lines · 2.35 yd³ · 31 packages · 1,170 lb · $139.50");
    EXPECT_EQ(totalGroupText(totals.groups[1]), "Gravel · 1 line · 1.20 yd³ · 3,240 lb · $54.00");
    EXPECT_EQ(totalGroupText(totals.groups[2]),
              "Nutrient application per 1000 ft² · 1 line · 12.50 lb");
    // Grades do not add up: the lines are counted, no sum is made.
    EXPECT_EQ(totalGroupText(totals.groups[3]), "Slope / grade · 2 lines");
    ASSERT_TRUE(totals.costUsd);
    EXPECT_DOUBLE_EQ(*totals.costUsd, 193.5);
    // The total is 139.50 + 54. The lawn and slope lines have no cost either, but they are not
    // material lines and the text does not mention them.
    EXPECT_EQ(grandTotalText(totals), "Total cost: $193.50");
}

// Lines keep US customary figures; in metric the same totals are shown converted, the cost as it is.
TEST(JobTotals, MetricShowsTheSameFiguresInMetricUnits) {
    Job job;
    JobLineSummary run = form(50.788, "psi");
    run.endPressurePsi = 50.788;
    job.lines = {
        line("landscape.material-estimate", "Bed 1", material("Mulch", 0.8, 11, 390, 46.5)),
        line("landscape.material-estimate", "Bed 2", material("Mulch", 1.55, 20, 780, 93)),
        line("fertilizer.application-per-1000", "Lawn", form(12.5, "lb")),
        line("irrigation.run", "Drip run 1", run),
    };
    // The sums are made in US units and converted once for display: 0.8 + 1.55 = 2.35 yd³ is 1.797
    // m³, shown as 1.80, and 1,170 lb is 530.7 kg, shown as 531. The run's 50.788 psi is 3.502
    // bar.
    const JobTotals totals = jobTotals(job);
    ASSERT_EQ(totals.groups.size(), 2u);
    EXPECT_EQ(totalGroupText(totals.groups[0], core::UnitSystem::metric),
              "Mulch · 2 lines · 1.80 m³ · 31 packages · 531 kg · $139.50");
    EXPECT_EQ(totalGroupText(totals.groups[1], core::UnitSystem::metric),
              "Nutrient application per 1000 ft² · 1 line · 5.67 kg");
    ASSERT_EQ(totals.runs.size(), 1u);
    EXPECT_EQ(runFiguresText(totals.runs[0], core::UnitSystem::metric),
              "Drip run 1 · end pressure 3.50 bar");
    // Figures of a single line come as separate texts. The weight and its unit are apart, while
    // quantity and cost carry theirs. Without a unit system, as in the last check, the US units
    // are used.
    const JobLineFigures bed = jobLineFigures(job.lines[0].summary, core::UnitSystem::metric);
    EXPECT_EQ(bed.quantity, "0.61 m³");
    EXPECT_EQ(bed.weightLb, "177");
    EXPECT_EQ(bed.weightUnit, "kg");
    EXPECT_EQ(bed.costUsd, "$46.50");
    EXPECT_EQ(jobLineFigures(job.lines[0].summary).weightUnit, "lb");
}

TEST(JobTotals, NeverMixesUnitsOfOneMaterial) {
    Job job;
    JobLineSummary bagsByArea = material("Mulch", 150, {}, {}, 20);
    bagsByArea.unit = "ft²";
    job.lines = {
        line("landscape.material-estimate", "Bed 1", material("Mulch", 1, {}, {}, 40)),
        line("landscape.material-estimate", "Bed 2", bagsByArea),
        line("landscape.material-estimate", "Bed 3", material("Mulch", 0.5, {}, {}, {})),
    };
    const JobTotals totals = jobTotals(job);
    // The area line gets a group of its own although the material is the same. The other two add
    // up to 1 + 0.5 = 1.50 yd³ at $40, the cost of the one that has a price.
    ASSERT_EQ(totals.groups.size(), 2u);
    EXPECT_EQ(totalGroupText(totals.groups[0]), "Mulch · 2 lines · 1.50 yd³ · $40.00");
    EXPECT_EQ(totalGroupText(totals.groups[1]), "Mulch · 1 line · 150.00 ft² · $20.00");
    // The unpriced bed is said, so the grand total is not taken for the whole job's cost.
    EXPECT_EQ(grandTotalText(totals), "Total cost: $60.00 (1 line without a cost)");
}

TEST(JobTotals, ListsRunsWithTheirEndPressureInsteadOfAddingThem) {
    Job job;
    JobLineSummary run = form(50.788, "psi");
    run.endPressurePsi = 50.788;
    run.warning = "Part 1: velocity 7.350 ft/s is above 5 ft/s; consider a larger pipe.";
    job.lines = {line("irrigation.run", "Drip run 1", run)};
    const JobTotals totals = jobTotals(job);
    // The run has a quantity, 50.788 psi, yet it forms no group: pressures of different runs have
    // no meaningful sum.
    EXPECT_TRUE(totals.groups.empty());
    ASSERT_EQ(totals.runs.size(), 1u);
    EXPECT_EQ(runFiguresText(totals.runs[0]),
              "Drip run 1 · end pressure 50.79 psi · Part 1: velocity 7.350 ft/s is above 5 "
              "ft/s; consider a larger pipe.");
    // No line has a cost, and that is said in words, since $0.00 would read as a job that is free.
    EXPECT_EQ(grandTotalText(totals), "Total cost: none entered");
}

TEST(JobTotals, GroupsThousandsAsTheSheetShowsThem) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Rounding comes before grouping, so 999.995 becomes 1,000.00 and gains its separator. The
    // minus sign does not count as a digit, and 1e21 is shown in exponent form without separators.
    for (const Case& c : {Case{0, 2, "0.00"}, Case{999.995, 2, "1,000.00"}, Case{1170, 0, "1,170"},
                          Case{-1234567.5, 1, "-1,234,567.5"}, Case{123456, 0, "123,456"},
                          Case{1e21, 2, "1e+21"}}) {
        EXPECT_EQ(groupedNumberText(c.value, c.decimals), c.text) << c.value;
    }
}

// The same material in two units is two totals, in the order the lines first name them; a line
// without a material or quantity counts only towards the cost.
TEST(JobTotals, ByMaterialAndUnitInFirstSeenOrder) {
    const auto priced = [](const char* material, const char* unit, std::optional<double> quantity,
                           std::optional<double> packages, std::optional<double> costUsd) {
        JobLineSummary s;
        s.material = material;
        s.unit = unit;
        s.quantity = quantity;
        s.packages = packages;
        s.costUsd = costUsd;
        return line("landscape.material-estimate", "", s);
    };
    Job job;
    job.lines = {priced("Mulch", "yd³", 1.25, 17, 74.5),
                 priced("Gravel", "t", 12.5, std::nullopt, 1000.25),
                 priced("Mulch", "ft³", 10, std::nullopt, std::nullopt),
                 priced("Mulch", "yd³", 1.1, 14, 65),
                 priced("Sand", "yd³", std::nullopt, 3, 9)};  // no quantity
    const JobTotals totals = jobTotals(job);
    // Mulch in yd³ and in ft³ stay apart. Sand has no quantity, so its group shows just packages
    // and cost.
    ASSERT_EQ(totals.groups.size(), 4u);
    EXPECT_EQ(totalGroupText(totals.groups[0]), "Mulch · 2 lines · 2.35 yd³ · 31 packages · $139.50");
    // A material's quantity adds up in any unit, even one the program does not know.
    EXPECT_EQ(totalGroupText(totals.groups[1]), "Gravel · 1 line · 12.50 t · $1,000.25");
    EXPECT_EQ(totalGroupText(totals.groups[2]), "Mulch · 1 line · 10.00 ft³");
    EXPECT_EQ(totalGroupText(totals.groups[3]), "Sand · 1 line · 3 packages · $9.00");
    // The ft³ line has no price and adds nothing: the sum is 1148.75.
    EXPECT_DOUBLE_EQ(*totals.costUsd, 74.5 + 1000.25 + 65 + 9);
}

TEST(JobTotals, EmptyJobHasNothingToAdd) {
    const JobTotals totals = jobTotals(Job{});
    EXPECT_TRUE(totals.groups.empty());
    EXPECT_TRUE(totals.runs.empty());
    // No cost is an empty optional here, not a sum of 0.
    EXPECT_FALSE(totals.costUsd);
}

}  // namespace
}  // namespace plotwright::storage
