#include "storage/job_totals.h"

#include <gtest/gtest.h>

namespace plotwright::storage {
namespace {

JobLine priced(const char* material, const char* unit, std::optional<double> quantity,
               std::optional<double> packages, std::optional<double> costUsd) {
    JobLine line;
    line.summary.material = material;
    line.summary.unit = unit;
    line.summary.quantity = quantity;
    line.summary.packages = packages;
    line.summary.costUsd = costUsd;
    return line;
}

// Totals never mix units: the same material in yd³ and in ft³ is two totals, in the order the
// lines first name them; lines without a material or quantity count only towards the cost.
TEST(JobTotals, ByMaterialAndUnitInFirstSeenOrder) {
    Job job;
    job.lines = {priced("Mulch", "yd³", 1.25, 17, 74.5),
                 priced("Gravel", "t", 12.5, std::nullopt, 1000.25),
                 priced("Mulch", "ft³", 10, std::nullopt, std::nullopt),
                 priced("Mulch", "yd³", 1.1, 14, 65),
                 priced("", "", std::nullopt, std::nullopt, 20),  // e.g. a priced run
                 priced("Sand", "yd³", std::nullopt, 3, 9)};      // no quantity
    const JobTotals totals = totalJob(job);
    ASSERT_EQ(totals.materials.size(), 3u);
    const MaterialTotal& mulch = totals.materials[0];
    EXPECT_EQ(mulch.material, "Mulch");
    EXPECT_EQ(mulch.unit, "yd³");
    EXPECT_EQ(mulch.lines, 2u);
    EXPECT_DOUBLE_EQ(mulch.quantity, 2.35);
    EXPECT_EQ(mulch.packages, 31.0);
    EXPECT_EQ(mulch.costUsd, 139.5);
    EXPECT_FALSE(mulch.weightLb);  // no line had a weight
    EXPECT_EQ(totals.materials[1].material, "Gravel");
    EXPECT_FALSE(totals.materials[1].packages);
    EXPECT_EQ(totals.materials[2].unit, "ft³");
    EXPECT_EQ(totals.materials[2].lines, 1u);
    EXPECT_FALSE(totals.materials[2].costUsd);
    EXPECT_DOUBLE_EQ(*totals.costUsd, 74.5 + 1000.25 + 65 + 20 + 9);

    EXPECT_FALSE(totalJob(Job{}).costUsd);
    EXPECT_TRUE(totalJob(Job{}).materials.empty());
}

}  // namespace
}  // namespace plotwright::storage
