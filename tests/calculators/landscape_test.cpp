/*
 * Exercises the landscape calculators mainly through their catalog entries, running an entry with
 * its default inputs or with a few replaced by name. The tests compare the formatted figure, the
 * explanatory steps, exact values at the edges and the failure messages. Dimension errors are
 * provoked by calling the calculator functions directly with quantities of the wrong kind.
 */
#include "calculators/landscape.h"

#include <gtest/gtest.h>

#include "calculators/catalog.h"
#include "core/errors.h"
#include "entry_runner.h"

namespace plotwright::calculators {
namespace {

using core::Quantity;
using core::Unit;
using testing::errorOf;
namespace L = LandscapeCalculators;

// Adds the "Landscape/" prefix, so tests pass just the entry's title. A key in overrides must
// match an input name of that entry, such as "width".
core::CalculationResult runDefault(const std::string& title,
                                   const std::map<std::string, double>& overrides = {}) {
    return testing::runEntry("Landscape/" + title, overrides);
}

// The defaults can be followed by hand: 1000 ft² at 3 in is 250 ft³, and 250 / 27 = 9.259 yd³; a
// rise of 1 ft over 20 ft is 5%.
TEST(Landscape, DefaultsGiveTheirFigures) {
    struct Case {
        const char* title;
        const char* formatted;
    } cases[] = {
        {"Rectangle area", "180.000 ft²"}, {"Circle area", "314.159 ft²"},
        {"Material volume", "9.259 yd³"},  {"Material weight estimate", "7200.000 lb"},
        {"Slope / grade", "5.000 %"},
    };
    for (const auto& c : cases) {
        // The 3 is the number of decimals in the headline figure. The steps choose their own
        // precision, as in 9.2593 for the same volume.
        EXPECT_EQ(runDefault(c.title).formatted(3), c.formatted) << c.title;
    }
    EXPECT_EQ(runDefault("Material volume").steps,
              (std::vector<std::string>{"Area = 1000.000 ft²", "Depth = 3.000 in",
                                        "Volume = 9.2593 yd³"}));
    auto slope = runDefault("Slope / grade");
    EXPECT_EQ(slope.steps, (std::vector<std::string>{
                               "Rise: 1.0000 ft", "Horizontal run: 20.0000 ft", "Grade: 5.000%"}));
    // The result's title is worded differently from the catalog title used to find the entry.
    EXPECT_EQ(slope.title, "Slope or grade");
    EXPECT_EQ(slope.assumptions,
              std::vector<std::string>{"Run must be the horizontal distance, not slope length."});
    auto rectangle = runDefault("Rectangle area");
    EXPECT_EQ(rectangle.steps,
              (std::vector<std::string>{"20.0000 ft × 9.0000 ft", "Area = 180.0000 ft²"}));
    EXPECT_TRUE(rectangle.assumptions.empty());
    auto weight = runDefault("Material weight estimate");
    EXPECT_EQ(weight.steps,
              (std::vector<std::string>{"Volume = 3.0000 yd³", "Bulk density = 2400.00 lb/yd³",
                                        "Estimated weight = 7200.000 lb"}));
    EXPECT_EQ(weight.assumptions.size(), 2u);
    EXPECT_EQ(runDefault("Circle area").steps,
              (std::vector<std::string>{"Radius = 10.0000 ft", "Area = 314.1593 ft²"}));
}

TEST(Landscape, ValuesAndEdges) {
    // 20 × 9.5 would be 190; the expected value pins the rounding left by the calculation, so this
    // is an exact comparison.
    EXPECT_EQ(runDefault("Rectangle area", {{"width", 9.5}}).quantity.value(), 189.99999999999997);
    // A negative rise is a valid downhill grade: -1 / 20 = -5%. Run, by contrast, has to be
    // positive.
    EXPECT_EQ(runDefault("Slope / grade", {{"rise", -1}}).quantity.value(), -5);
    EXPECT_EQ(runDefault("Slope / grade", {{"rise", 0}}).quantity.value(), 0);
    EXPECT_EQ(runDefault("Circle area", {{"radius", 0}}).quantity.value(), 0);
    // Negative zero is not below zero, so it passes the sign check. EXPECT_EQ treats both zeros as
    // equal and says nothing about the sign of the result.
    EXPECT_EQ(runDefault("Rectangle area", {{"width", -0.0}}).quantity.value(), 0);
}

TEST(Landscape, Failures) {
    // Storing a callable delays the failing call until errorOf runs it, so building the table does
    // not throw.
    struct Case {
        std::function<void()> f;
        const char* message;
    } cases[] = {
        {[] {
             // Run is the divisor of the grade, so zero is refused along with negative lengths.
             runDefault("Slope / grade", {{"run", 0}});
         },
         "Horizontal run must be positive"},
        {[] {
             runDefault("Slope / grade", {{"run", -20}});
         },
         "Horizontal run must be positive"},
        {[] {
             runDefault("Circle area", {{"radius", -1}});
         },
         "Radius must not be negative"},
        {[] {
             runDefault("Material volume", {{"depth", -3}});
         },
         "Area and depth must not be negative"},
        {[] {
             runDefault("Material weight estimate", {{"density", -1}});
         },
         "Volume and density must not be negative"},
        {[] {
             runDefault("Rectangle area", {{"length", -1}});
         },
         "Length and width must not be negative"},
        {[] {
             // Both sides are finite, but their product of 1e400 is beyond the largest double,
             // about 1.8e308.
             runDefault("Rectangle area", {{"length", 1e200}, {"width", 1e200}});
         },
         "Must be finite"},
        {[] { L::slope(Quantity(1, Unit::squareFoot), Quantity(1, Unit::foot)); },
         "Expected Dimension.length, received Dimension.area"},
        {[] { L::materialWeight(Quantity(1, Unit::cubicYard), Quantity(1, Unit::pound)); },
         "Expected Dimension.massPerVolume, received Dimension.mass"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.f), c.message);
    }
    try {
        // The rise is valid here, so the error has to name the second parameter, which received a
        // volume.
        L::slope(Quantity(1, Unit::foot), Quantity(1, Unit::liter));
        FAIL();
    } catch (const core::ArgumentError& e) {
        EXPECT_EQ(e.name(), "horizontalRun");
    }
}

}  // namespace
}  // namespace plotwright::calculators
