#include "calculators/irrigation.h"

#include <limits>

#include <gtest/gtest.h>

#include "entry_runner.h"

namespace plotwright::calculators {
namespace {

using core::Quantity;
using core::Unit;
using testing::errorOf;
using testing::runEntry;
using Steps = std::vector<std::string>;
namespace I = IrrigationCalculators;

// The map is keyed by input key, such as "flow" or "diameter". Inputs left out keep their
// defaults, so a test names just the values it changes.
core::CalculationResult irr(const std::string& title, std::map<std::string, double> o = {}) {
    return runEntry("Irrigation/" + title, o);
}

TEST(Irrigation, DefaultsGiveTheirFigures) {
    // 8 ft of water at about 0.43275 psi per foot is 3.4620 psi, and 55 less that leaves 51.5380
    // psi.
    auto pressure = irr("Pressure and elevation");
    EXPECT_EQ(pressure.title, "Pressure after elevation change");
    EXPECT_EQ(
        pressure.steps,
        (Steps{"Starting pressure: 55.0000 psi", "Elevation gain: 8.0000 ft (negative is downhill)",
               "Elevation pressure change: 3.4620 psi", "Result: 51.5380 psi"}));
    EXPECT_EQ(pressure.formula, "P₂ = P₁ − ρgΔh");

    // 12 GPM is about 0.000757 m³/s. Divided by the area of 0.0005067 m² this gives about 1.494
    // m/s, or 4.9020 ft/s.
    auto velocity = irr("Pipe water velocity");
    EXPECT_EQ(velocity.steps,
              (Steps{"Flow: 12.0000 GPM", "Actual internal diameter: 1.0000 in",
                     "Pipe cross-sectional area: 0.0005067 m²", "Velocity: 4.9020 ft/s"}));

    auto friction = irr("Hazen–Williams friction loss");
    EXPECT_EQ(friction.title, "Hazen–Williams friction loss");
    EXPECT_EQ(friction.formatted(4), "4.2122 psi");
    EXPECT_EQ(friction.steps,
              (Steps{"Pipe length: 100.000 ft", "Inside diameter: 1.000 in",
                     "Water flow: 12.000 GPM", "Hazen–Williams C: 150.0",
                     "Calculated head loss: 2.9668 m", "Friction pressure loss: 4.2122 psi"}));
    EXPECT_EQ(friction.assumptions.size(), 3u);

    auto water = irr("Water usage");
    EXPECT_EQ(water.steps, (Steps{"Flow rate: 12.0000 GPM", "Runtime: 20.0000 minutes",
                                  "Water used: 240.0000 US gal"}));
    EXPECT_TRUE(water.assumptions.empty());

    // 5 GPM is 300 gallons or 69,300 cubic inches an hour. Spread over 900 ft², which is 129,600
    // square inches, that is 0.5347 in/hr.
    auto precipitation = irr("Average precipitation");
    EXPECT_EQ(precipitation.steps, (Steps{"Total head flow: 5.0000 GPM", "Area: 900.00 ft²",
                                          "Average precipitation: 0.5347 in/hr"}));
    EXPECT_EQ(precipitation.quantity.unit(), Unit::inchPerHour);
}

TEST(Irrigation, ZeroFlowAndLengthGiveZero) {
    // Zero flow or length is a valid input with a result of exactly 0, unlike a zero diameter or
    // area, which Failures expects to be refused.
    EXPECT_EQ(irr("Hazen–Williams friction loss", {{"flow", 0}}).quantity.value(), 0);
    EXPECT_EQ(irr("Hazen–Williams friction loss", {{"length", 0}}).quantity.value(), 0);
    EXPECT_EQ(irr("Pipe water velocity", {{"flow", 0}}).quantity.value(), 0);
    EXPECT_EQ(irr("Water usage", {{"flow", 0}}).quantity.value(), 0);
    EXPECT_EQ(irr("Average precipitation", {{"flow", 0}}).quantity.value(), 0);
}

TEST(Irrigation, PressureAfterElevationSignsAndUnits) {
    // Climbing 100 ft costs about 43.3 psi, so the result is near -38.3 psi. A complete run
    // through IrrigationRunCalculators would refuse such a pressure.
    auto uphill = I::pressureAfterElevation(Quantity(5, Unit::psi), Quantity(100, Unit::foot));
    EXPECT_LT(uphill.quantity.value(), 0) << "no error for a negative result";
    auto downhill = I::pressureAfterElevation(Quantity(5, Unit::psi), Quantity(-10, Unit::foot));
    EXPECT_GT(downhill.quantity.value(), 5);
    auto pascals =
        I::pressureAfterElevation(Quantity(100000, Unit::pascal), Quantity(1, Unit::foot));
    // The result keeps the unit of the starting pressure, while the first step still shows that
    // pressure in psi.
    EXPECT_EQ(pascals.quantity.unit(), Unit::pascal);
    // 9788.99803 Pa is the pressure of one metre of water, so one foot, 0.3048 m, takes off about
    // 2983.69 Pa and leaves 97016.31 Pa.
    EXPECT_DOUBLE_EQ(pascals.quantity.value(), 100000 - 0.3048 * 9788.99803);
    EXPECT_EQ(pascals.steps[0], "Starting pressure: 14.5038 psi");
    EXPECT_EQ(pascals.steps[3], "Result: 97016.3134 Pa");
}

TEST(Irrigation, Failures) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto ft = Quantity(100, Unit::foot);
    const auto in1 = Quantity(1, Unit::inch);
    const auto gpm = Quantity(12, Unit::gallonPerMinute);
    // One message serves for a bad length, diameter, flow or C, and a C that is infinite or not a
    // number counts as bad too. A diameter of 1e-70 is positive and gets past this check, then
    // fails because the result isn't finite.
    const std::string hw = "Invalid Hazen–Williams input";
    struct Case {
        std::function<void()> f;
        std::string message;
    } cases[] = {
        {[] {
             irr("Hazen–Williams friction loss", {{"length", -1}});
         },
         hw},
        {[] {
             irr("Hazen–Williams friction loss", {{"diameter", 0}});
         },
         hw},
        {[] {
             irr("Hazen–Williams friction loss", {{"flow", -1}});
         },
         hw},
        {[] {
             irr("Hazen–Williams friction loss", {{"c", 0}});
         },
         hw},
        {[] {
             irr("Hazen–Williams friction loss", {{"c", -150}});
         },
         hw},
        {[&] { I::hazenWilliamsFrictionLoss(ft, in1, gpm, nan); }, hw},
        {[&] { I::hazenWilliamsFrictionLoss(ft, in1, gpm, inf); }, hw},
        {[] {
             irr("Hazen–Williams friction loss", {{"diameter", 1e-70}});
         },
         "Must be finite"},
        {[] {
             irr("Pipe water velocity", {{"diameter", 0}});
         },
         "Flow must be nonnegative and diameter positive"},
        {[] {
             irr("Pipe water velocity", {{"flow", -1}});
         },
         "Flow must be nonnegative and diameter positive"},
        {[] {
             irr("Average precipitation", {{"area", 0}});
         },
         "Flow must be nonnegative and area positive"},
        {[] {
             irr("Water usage", {{"minutes", -1}});
         },
         "Flow and run time must not be negative"},
        {[&] { I::pipeVelocity(gpm, Quantity(1, Unit::squareFoot)); },
         "Expected Dimension.length, received Dimension.area"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.f), c.message);
    }
    // A volume is given where a length belongs. The error must name the parameter, which the table
    // above can't check since it compares messages only.
    try {
        I::hazenWilliamsFrictionLoss(ft, Quantity(1, Unit::liter), gpm, 150);
        FAIL();
    } catch (const core::ArgumentError& e) {
        EXPECT_EQ(e.name(), "insideDiameter");
    }
}

}  // namespace
}  // namespace plotwright::calculators
