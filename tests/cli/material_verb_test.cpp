/*
 * Checks how the material verb combines a stored preset with its command-line options. saveRedLava
 * writes one custom preset into a temporary data folder, and run then estimates beds that refer to
 * it by key. Options given on the command line take precedence over stored values, and what they
 * leave open comes from the preset. The expected package counts, weights and costs can all be
 * worked out from the five numbers of that preset.
 */
#include <stdlib.h>

#include <gtest/gtest.h>

#include "cli/cli.h"
#include "cli/cli_run.h"
#include "storage/local_store.h"
#include "storage/storage_test_support.h"

namespace plotwright::storage {
namespace {

using namespace testing;

// `material --material KEY` takes the stored preset of that material, read-only.
class MaterialVerbWithStoredPreset : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_DATA_HOME", root.path().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }

    static cli::testing::Run run(std::vector<std::string> args) {
        args.insert(args.begin(), "material");
        return cli::testing::run(args);
    }

    void saveRedLava() {
        // One package holds 2 ft³, covers 8 ft², weighs 40 lb and costs 6.50; loose material costs
        // 30 per cubic yard. The tests below rely on these numbers.
        MaterialPreset lava;
        lava.pricePerCubicYard = 30;
        lava.packageWeight = 40;
        lava.packageVolume = 2;
        lava.packageCoverage = 8;
        lava.packagePrice = 6.5;
        LocalStore(folder(), platformFileSystem(), systemNow)
            .save(LocalData().copyWith(
                {.materialPresets = LocalData::MaterialPresets().with("custom:Red lava", lava)}));
    }

    fs::path folder() const { return root.path() / "plotwright" / "plotwright"; }
    TempDir root;
};

TEST_F(MaterialVerbWithStoredPreset, CountsPackagesAsTheScreenDoes) {
    saveRedLava();
    // Compared again at the end, since no estimate may write to the stored data.
    const auto before = folderContents(folder());
    // The 20 × 10 ft bed, 3 in deep, is 50 ft³: 25 packages of 2 ft³, as the screen counts.
    const std::string summary = "Packages: 25; weight: 1000.0 lb; cost: 162.50 USD\n";
    // Both ways of asking for packages must agree. The second gives the volume itself, but weight
    // and cost still come from the preset: 25 × 40 = 1000 lb and 25 × 6.50 = 162.50.
    for (const auto& extra :
         std::vector<std::vector<std::string>>{{"--whole-packages"}, {"--package-volume", "2"}}) {
        std::vector<std::string> args{"--rectangle", "20",         "10",
                                      "3",           "--material", "custom:Red lava"};
        args.insert(args.end(), extra.begin(), extra.end());
        auto r = run(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Red lava estimate");
        EXPECT_NE(r.out.find(summary), std::string::npos) << r.out;
    }
    // 200 ft² over 8 ft² a package.
    auto coverage = run({"--area", "200", "3", "--material", "custom:Red lava", "--whole-packages",
                         "--use-coverage"});
    EXPECT_NE(coverage.out.find("Packages: 25;"), std::string::npos) << coverage.err;
    // Without packages the stored price stands in for --price; a given one wins.
    auto priced = run({"--volume", "2", "--material", "custom:Red lava"});
    // 2 yd³ at the stored 30 make 60.00; with --price 10 they make 20.00.
    EXPECT_NE(priced.out.find("Estimated material cost: $60.00\n"), std::string::npos);
    auto given = run({"--volume", "2", "--material", "custom:Red lava", "--price", "10"});
    EXPECT_NE(given.out.find("Estimated material cost: $20.00\n"), std::string::npos);
    EXPECT_EQ(folderContents(folder()), before);
}

TEST_F(MaterialVerbWithStoredPreset, MissingMaterialOrPackageSize) {
    saveRedLava();
    // Gravel is a known material, but no package volume is stored for it. Asking for whole
    // packages therefore fails in the calculation, while the plain estimate further down still
    // works.
    auto gravel = run({"--volume", "2", "--material", "gravel", "--whole-packages"});
    EXPECT_EQ(gravel.code, cli::exitCalculationError);
    EXPECT_EQ(gravel.err, "Set positive package volume in Settings.\n");
    // Sixteen characters are the heading and its line break, so the heading has to end there.
    EXPECT_EQ(run({"--volume", "2", "--material", "gravel"}).out.substr(0, 16),
              "Gravel estimate\n");
    // A key that names no material counts as wrong usage, not as a failed calculation.
    auto unknown = run({"--volume", "2", "--material", "custom:Basalt"});
    EXPECT_EQ(unknown.code, cli::exitUsage);
    EXPECT_NE(unknown.err.find("no material \"custom:Basalt\""), std::string::npos);
    // Whole packages need a material or a package volume to work from, and --use-coverage is
    // refused here without --whole-packages.
    EXPECT_EQ(run({"--volume", "2", "--whole-packages"}).code, cli::exitUsage);
    EXPECT_EQ(run({"--volume", "2", "--material", "gravel", "--use-coverage"}).code,
              cli::exitUsage);
}

// A bed whose volume divides exactly by the package volume needs exactly that many packages, from
// the stored preset or the command line alike.
TEST_F(MaterialVerbWithStoredPreset, ExactDivisionsNeedNoExtraPackage) {
    saveRedLava();  // 2 ft³ packages
    // 12 × 6 ft at 3 in is 18 ft³: 9 packages of 2, 12 of 1.5, and 7.2 of 2.5, which rounds up to
    // 8. The 2 in bed is the delicate one: 2/12 ft has no exact binary value, so rounding up a
    // quotient slightly above 2 would give 3. The semicolon in the expected text ends the number.
    // With only a volume given, weight and cost are unknown.
    struct Case {
        std::vector<std::string> args;
        const char* summary;
    } cases[] = {
        {{"--rectangle", "12", "6", "3", "--material", "custom:Red lava", "--whole-packages"},
         "Packages: 9; weight: 360.0 lb; cost: 58.50 USD\n"},
        {{"--rectangle", "12", "6", "3", "--package-volume", "2"},
         "Packages: 9; weight: unknown lb; cost: unknown USD\n"},
        {{"--rectangle", "6", "6", "2", "--package-volume", "3"}, "Packages: 2;"},
        {{"--rectangle", "12", "6", "3", "--package-volume", "1.5"}, "Packages: 12;"},
        {{"--rectangle", "12", "6", "3", "--package-volume", "2.5"}, "Packages: 8;"},
    };
    for (const auto& c : cases) {
        auto r = run(c.args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find(c.summary), std::string::npos) << r.out;
    }
    auto json = run({"--rectangle", "12", "6", "3", "--package-volume", "2", "--json"});
    // The comma right after the 9 requires a whole number in the JSON, not 9.0.
    EXPECT_NE(json.out.find("\"packages\":9,"), std::string::npos) << json.out;
}

}  // namespace
}  // namespace plotwright::storage
