/*
 * Checks the material estimate from measurement to purchase: volume, weight and cost come from a
 * rectangle, an area or a known volume, and packageCount then turns an estimate into whole
 * packages. Missing prices, weights and package figures are empty optionals and stay distinct from
 * zero throughout. The failure tables also fix which check speaks first. Rounding up to whole
 * packages gets its own tests, because conversion noise must not add a package.
 */
#include "calculators/material_estimate.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "entry_runner.h"

namespace plotwright::calculators {
namespace {

using core::Quantity;
using core::Unit;
using testing::errorOf;
namespace M = MaterialEstimateCalculators;

// These four helpers keep the tables short. Passing the result of the wrong one is how the tests
// below provoke dimension errors.
Quantity ft(double v) {
    return Quantity(v, Unit::foot);
}
Quantity in(double v) {
    return Quantity(v, Unit::inch);
}
Quantity sqft(double v) {
    return Quantity(v, Unit::squareFoot);
}
Quantity yd3(double v) {
    return Quantity(v, Unit::cubicYard);
}

TEST(MaterialEstimate, RectangleAreaAndVolume) {
    // 20 ft × 10 ft × 3 in is 200 × 0.25 = 50 ft³, and 50 / 27 = 1.85185 yd³.
    auto bed = M::fromRectangle(ft(20), ft(10), in(3));
    ASSERT_TRUE(bed.area);
    EXPECT_EQ(*bed.area, sqft(200));
    EXPECT_EQ(bed.depth->unit(), Unit::inch);
    // Tolerates a few units in the last place, unlike the exact comparisons around it.
    EXPECT_DOUBLE_EQ(bed.depth->value(), 3);
    EXPECT_EQ(bed.volume, yd3(1.8518518518518519));
    EXPECT_EQ(M::fromArea(sqft(200), in(3)).volume, bed.volume);
    // With no price or density given, the dependent figures must be absent; a zero would read as a
    // real result.
    EXPECT_FALSE(bed.weight);
    EXPECT_FALSE(bed.cost);
    EXPECT_FALSE(bed.pricePerCubicYard);

    // The last two arguments are price and pounds per cubic yard: 1.85185 × 45 = 83.33 and 1.85185
    // × 1500 = 2777.78.
    auto priced = M::fromRectangle(ft(20), ft(10), in(3), 45, 1500);
    EXPECT_EQ(*priced.weight, Quantity(2777.777777777778, Unit::pound));
    EXPECT_EQ(*priced.cost, 83.33333333333333);
    EXPECT_EQ(priced.pricePerCubicYard, 45);
    EXPECT_EQ(priced.poundsPerCubicYard, 1500);

    auto known = M::fromVolume(yd3(2));
    EXPECT_EQ(known.volume, yd3(2));
    // A known volume says nothing about area, which is why counting by coverage refuses such an
    // estimate further down.
    EXPECT_FALSE(known.area || known.depth || known.weight || known.cost);

    // Zero depth is valid input, so weight and cost must be present and equal to zero.
    auto flat = M::fromArea(sqft(200), in(0), 45, 1500);
    EXPECT_EQ(flat.volume.value(), 0);
    EXPECT_EQ(flat.weight->value(), 0);
    EXPECT_EQ(flat.cost, 0.0);
    EXPECT_EQ(M::fromVolume(yd3(2), 0).cost, 0.0) << "a zero price is a price";
    EXPECT_EQ(M::fromVolume(yd3(2), -0.0).cost, 0.0) << "negative zero passes";

    auto kinds = std::string();
    // Joining the names into one string pins the order of materialKinds as well as the names and
    // labels.
    for (auto kind : materialKinds) {
        kinds += materialKindName(kind) + "=" + materialKindLabel(kind) + ";";
    }
    EXPECT_EQ(kinds,
              "rock=Rock;gravel=Gravel;soil=Soil;compost=Compost;mulch=Mulch;pineStraw=Pine "
              "straw;sand=Sand;other=Other;");
    EXPECT_EQ(materialKindFromName("pineStraw"), MaterialKind::pineStraw);
    // Lookup goes by the exact name, so the label "Gravel" does not match "gravel".
    EXPECT_FALSE(materialKindFromName("Gravel"));
    // The key is the stored preset key, so jobs and presets name a material alike.
    for (auto kind : materialKinds) {
        EXPECT_EQ(materialKindKey(kind), materialKindName(kind));
        EXPECT_EQ(materialKindFromKey(materialKindKey(kind)), kind);
    }
    EXPECT_FALSE(materialKindFromKey("custom:Red lava"));
}

// Some rows break two rules at once to fix the order of checks: a width of -1 with a depth of -3
// must report the rectangle, and so must a length of -1 with a price of -5.
TEST(MaterialEstimate, FailuresInCheckOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::string rect = "Rectangle length and width cannot be negative.";
    const std::string areaDepth = "Area and depth cannot be negative.";
    const std::string perYard = "Price and estimated weight must be nonnegative finite values.";
    struct Case {
        std::function<void()> f;
        std::string message;
    } cases[] = {
        {[] { M::fromRectangle(ft(-1), ft(10), in(3)); }, rect},
        {[] { M::fromRectangle(ft(20), ft(-1), in(-3)); }, rect},
        {[] { M::fromRectangle(ft(20), ft(10), in(-3)); }, areaDepth},
        {[] { M::fromRectangle(ft(-1), ft(10), in(3), -5); }, rect},
        {[] { M::fromArea(sqft(-1), in(3)); }, areaDepth},
        {[] { M::fromVolume(yd3(-1)); }, "Volume cannot be negative."},
        {[] { M::fromVolume(yd3(1), -1); }, perYard},
        {[&] { M::fromVolume(yd3(1), 1, nan); }, perYard},
        {[&] { M::fromVolume(yd3(1), inf); }, perYard},
        {[] { M::fromRectangle(ft(1e200), ft(1e200), in(3)); }, "Must be finite"},
        {[] { M::fromVolume(yd3(1e300), 1e300); }, "Must be finite"},
        {[] { M::fromVolume(yd3(1e300), std::nullopt, 1e300); }, "Must be finite"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.f), c.message);
    }
    // Gives one argument per row the wrong dimension and expects the error to name that parameter.
    struct Named {
        std::function<void()> f;
        const char* name;
    } named[] = {
        {[] { M::fromRectangle(sqft(1), ft(1), in(1)); }, "length"},
        {[] { M::fromRectangle(ft(1), sqft(1), in(1)); }, "width"},
        {[] { M::fromRectangle(ft(1), ft(1), sqft(1)); }, "depth"},
        {[] { M::fromArea(ft(1), in(1)); }, "area"},
        {[] { M::fromVolume(ft(1)); }, "volume"},
    };
    for (const auto& n : named) {
        try {
            n.f();
            // ADD_FAILURE records the miss without leaving the test, so the remaining rows still
            // run.
            ADD_FAILURE() << n.name;
        } catch (const core::ArgumentError& e) {
            EXPECT_EQ(e.name(), n.name);
        }
    }
}

TEST(MaterialEstimate, WholePackages) {
    auto bed = M::fromRectangle(ft(20), ft(10), in(3));
    // The members are, in order, weight in pounds, volume in ft³, coverage in ft² and price.
    PackageFigures bags{std::nullopt, 2, std::nullopt, std::nullopt};
    // The last argument picks the divisor: false counts by package volume, true by coverage.
    auto count = M::packageCount(bed, bags, false);
    EXPECT_EQ(count.packages, 25);  // 50 ft³ in 2 ft³ bags
    EXPECT_EQ(count.summary, "Packages: 25; weight: unknown lb; cost: unknown USD");

    // By volume, 50 / 2 = 25 packages weigh 25 × 40 = 1000 lb and cost 25 × 4.99 = 124.75. By
    // coverage, 200 / 100 = 2 packages.
    PackageFigures priced{40, 2, 100, 4.99};
    EXPECT_EQ(M::packageCount(bed, priced, false).summary,
              "Packages: 25; weight: 1000.0 lb; cost: 124.75 USD");
    EXPECT_EQ(M::packageCount(bed, priced, true).summary,
              "Packages: 2; weight: 80.0 lb; cost: 9.98 USD");

    // Exactly 3 stays 3; a hair over rounds up.
    auto area300 = M::fromArea(sqft(300), in(3));
    EXPECT_EQ(M::packageCount(area300, PackageFigures{{}, {}, 100, {}}, true).packages, 3);
    auto area300plus = M::fromArea(sqft(300.00001), in(3));
    EXPECT_EQ(M::packageCount(area300plus, PackageFigures{{}, {}, 100, {}}, true).packages, 4);

    // Beds whose volume divides exactly by the package volume, though the volume comes back
    // from SI units a few units in the last place off (12 × 6 ft × 3 in is 18.000000000000004
    // ft³).
    struct Exact {
        double length, width, depth, packageVolume, packages;
    } exact[] = {
        {12, 6, 3, 2, 9}, {6, 6, 2, 3, 2},      {12, 6, 3, 1.5, 12}, {20, 10, 3, 2, 25},
        {12, 6, 3, 3, 6}, {10, 10, 3, 0.5, 50}, {7, 3, 4, 1, 7},     {12, 6, 3, 2.5, 8},
    };
    // Plain rounding up would fail here: 18.000000000000004 / 2 lies just above 9 and would become
    // 10 packages.
    for (const auto& c : exact) {
        const auto estimate = M::fromRectangle(ft(c.length), ft(c.width), in(c.depth));
        EXPECT_EQ(
            M::packageCount(estimate, PackageFigures{{}, c.packageVolume, {}, {}}, false).packages,
            c.packages)
            << c.length << " x " << c.width << " ft at " << c.depth << " in, " << c.packageVolume
            << " ft³ packages";
    }
    // No area means no packages, which is an ordinary result and not an error.
    EXPECT_EQ(M::packageCount(M::fromArea(sqft(0), in(3)), priced, true).summary,
              "Packages: 0; weight: 0.0 lb; cost: 0.00 USD");

    // An absent preset, an absent figure and a zero figure share one message. The two large rows
    // differ in kind: 1e10 yd³ in packages of 1e-10 ft³ gives a finite 2.7e21, too big to count
    // exactly, while the last quotient overflows to infinity.
    struct Case {
        MaterialEstimate estimate;
        std::optional<PackageFigures> preset;
        bool coverage;
        const char* message;
    } cases[] = {
        {bed, std::nullopt, false, "Set positive package volume in Settings."},
        {bed, std::nullopt, true, "Set positive package coverage in Settings."},
        {bed, PackageFigures{{}, 0, {}, {}}, false, "Set positive package volume in Settings."},
        {bed, PackageFigures{{}, 2, {}, {}}, true, "Set positive package coverage in Settings."},
        {M::fromVolume(yd3(2)), priced, true, "Coverage requires an area measurement."},
        {M::fromVolume(yd3(1e10)), PackageFigures{{}, 1e-10, {}, {}}, false,
         "Package quantity is too large."},
        {M::fromVolume(yd3(1e300)), PackageFigures{{}, 1e-300, {}, {}}, false,
         "Package quantity is too large."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { M::packageCount(c.estimate, c.preset, c.coverage); }), c.message);
    }
    // 2^53 - 1 packages is still countable.
    EXPECT_EQ(M::packageCount(M::fromArea(sqft(9007199254740991.0), in(1)),
                              PackageFigures{{}, {}, 1, {}}, true)
                  .packages,
              9007199254740991.0);
}

// Noise is measured relative to the count: 3.000000001 is about 3.3e-10 over and stays 3, while
// 3.00000001 is about 3.3e-9 over and becomes 4. A tiny amount above zero must still give 1.
TEST(MaterialEstimate, WholePackagesRoundUpBeyondNoiseOnly) {
    struct Case {
        double quotient, packages;
    } cases[] = {
        {3, 3},
        {3.0000001, 4},
        {2.9999999, 3},
        {9.000000000000002, 9},
        {8.999999999999998, 9},
        {3.00000001, 4},   // a part of a package beyond the noise
        {3.000000001, 3},  // within a relative 1e-9
        {0, 0},
        {-0.0, 0},
        {1e-12, 1},  // a speck of material still takes a package
        {0.5, 1},
        {1e6 + 0.5, 1e6 + 1},
        {9007199254740991.0, 9007199254740991.0},
    };
    for (const auto& c : cases) {
        const double packages = wholePackages(c.quotient);
        EXPECT_EQ(packages, c.packages) << c.quotient;
        // The equality above accepts -0.0 as 0, so the sign needs its own check.
        EXPECT_FALSE(std::signbit(packages)) << c.quotient;
    }
}

// A cubic meter holds more than a cubic yard, so the price per unit rises: 45 / 0.764554857984 is
// about 58.86.
TEST(MaterialEstimate, MetricMoneyAndPackageFigures) {
    // 1 yd³ = 0.764554857984 m³ and 1 ft³ = 28.316846592 L, by definition.
    EXPECT_NEAR(pricePerCubicMeter(45), 45 / 0.764554857984, 1e-12);
    // Converting there and back rounds twice, hence a small tolerance in place of equality.
    EXPECT_NEAR(pricePerCubicYard(pricePerCubicMeter(45)), 45, 1e-12);
    EXPECT_NEAR(litersFromCubicFeet(2), 56.633693184, 1e-9);
    EXPECT_NEAR(cubicFeetFromLiters(litersFromCubicFeet(2)), 2, 1e-12);
}

}  // namespace
}  // namespace plotwright::calculators
