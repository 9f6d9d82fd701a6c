/*
 * Checks how values kept in US units are shown in either unit system. shownUnit picks the unit, a
 * figure carries its quantity until a system is chosen, and a Line strings text and figures
 * together so that one calculation step can be written both ways. CalculationResult builds on
 * these for its value and its steps. The tests follow that path from single units up to a complete
 * result.
 */
#include <gtest/gtest.h>

#include "core/calculation_result.h"
#include "core/display_policy.h"
#include "core/errors.h"

namespace plotwright::core {
namespace {

TEST(DisplayPolicy, MetricCounterpartsUseTheExactDefinitions) {
    // Pairs a US unit with its metric counterpart and the size of one US unit in it. For pounds
    // per thousand square feet, 1000 ft² are 92.90304 m², so a rate per 100 m² is 0.45359237 × 100
    // / 92.90304.
    struct Row {
        Unit us;
        Unit metric;
        double oneUsInMetric;
    };
    const Row rows[] = {
        {Unit::foot, Unit::meter, 0.3048},
        {Unit::inch, Unit::millimeter, 25.4},
        {Unit::squareFoot, Unit::squareMeter, 0.09290304},
        {Unit::cubicYard, Unit::cubicMeter, 0.764554857984},
        {Unit::usGallon, Unit::liter, 3.785411784},
        {Unit::pound, Unit::kilogram, 0.45359237},
        {Unit::psi, Unit::kilopascal, 6.894757293168},
        {Unit::gallonPerMinute, Unit::literPerMinute, 3.785411784},
        {Unit::footPerSecond, Unit::meterPerSecond, 0.3048},
        {Unit::inchPerHour, Unit::millimeterPerHour, 25.4},
        {Unit::poundPerCubicYard, Unit::kilogramPerCubicMeter, 0.45359237 / 0.764554857984},
        {Unit::poundPerThousandSquareFeet, Unit::kilogramPerHundredSquareMeters,
         45.359237 / 92.90304},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(nameOf(row.us)));
        EXPECT_EQ(shownUnit(row.us, UnitSystem::metric), row.metric);
        EXPECT_EQ(shownUnit(row.us, UnitSystem::usCustomary), row.us);
        // The tolerance scales with the expected value, so small and large factors are held to the
        // same relative precision.
        EXPECT_NEAR(Quantity(1, row.us).to(row.metric).value(), row.oneUsInMetric,
                    row.oneUsInMetric * 1e-15);
    }
    // Already metric, or no unit: shown as they are.
    for (Unit unit : {Unit::liter, Unit::gram, Unit::milligramPerLiter, Unit::minute, Unit::percent,
                      Unit::one, Unit::squareMeter}) {
        EXPECT_EQ(shownUnit(unit, UnitSystem::metric), unit);
    }
    // A preferred metric unit is used if it measures the same kind of quantity. Bar can't express
    // a length, so the inch falls back to millimeters.
    EXPECT_EQ(shownUnit(Unit::psi, UnitSystem::metric, Unit::bar), Unit::bar);
    EXPECT_EQ(shownUnit(Unit::inch, UnitSystem::metric, Unit::centimeter), Unit::centimeter);
    EXPECT_EQ(shownUnit(Unit::inch, UnitSystem::metric, Unit::bar), Unit::millimeter);
    EXPECT_EQ(symbolOf(Unit::kilogramPerHundredSquareMeters), "kg/100 m²");
    // One litre is 0.001 m³ and a minute 60 s. The comparison is exact, so the factor must come
    // out as the same double.
    EXPECT_EQ(factorOf(Unit::literPerMinute), 0.001 / 60);
}

TEST(DisplayPolicy, FiguresKeepUsTextsAndCarryPrecisionIntoMetric) {
    const Quantity depth(3, Unit::inch);
    // glued leaves out the space before the symbol, and bare leaves out the symbol, which the text
    // here supplies itself.
    const Line line = "Depth = " + figureIn(depth, Unit::inch, 3) + ", grade " +
                      figureOf(Quantity(2.5, Unit::percent), 1).glued() + ", " +
                      figureIn(Quantity(20, Unit::foot), Unit::foot, 2).bare() + " ft";
    EXPECT_EQ(line.text(UnitSystem::usCustomary), "Depth = 3.000 in, grade 2.5%, 20.00 ft");
    // 3 × 25.4 = 76.2 is shown with one decimal and not the three asked for in inches; the number
    // of places is adapted to the metric unit.
    EXPECT_EQ(figureIn(depth, Unit::inch, 3).text(UnitSystem::metric), "76.2 mm");
    EXPECT_EQ(figureIn(depth, Unit::inch, 3).metricIn(Unit::centimeter).text(UnitSystem::metric),
              "7.62 cm");
    EXPECT_EQ(figureOf(Quantity(50, Unit::psi), 2).metricIn(Unit::bar).text(UnitSystem::metric),
              "3.45 bar");
    EXPECT_EQ(plainFigureOf(Quantity(50, Unit::pound)).text(UnitSystem::usCustomary), "50.0 lb");
    // 50 × 0.45359237 = 22.6796185, shown here as 22.6796.
    EXPECT_EQ(plainFigureOf(Quantity(50, Unit::pound)).text(UnitSystem::metric), "22.6796 kg");
}

TEST(DisplayPolicy, ResultsFormatInTheChosenSystem) {
    const CalculationResult result =
        resultOf("Area", Quantity(1000, Unit::squareFoot), "A",
                 {"Area = " + figureOf(Quantity(1000, Unit::squareFoot), 1)}, {});
    // The steps field holds the US texts; stepTexts renders the same step again for the metric
    // system.
    EXPECT_EQ(result.steps, std::vector<std::string>{"Area = 1000.0 ft²"});
    EXPECT_EQ(result.formatted(2, UnitSystem::usCustomary), "1000.00 ft²");
    EXPECT_EQ(result.formatted(2, UnitSystem::metric), "92.90 m²");
    EXPECT_EQ(result.stepTexts(UnitSystem::metric), std::vector<std::string>{"Area = 92.90 m²"});
    // 13 decimals are beyond the accepted range, and the request has to throw instead of being cut
    // down.
    EXPECT_THROW((void)result.formatted(13, UnitSystem::metric), RangeError);
    // A result built from texts alone shows them in either system.
    const CalculationResult plain{"Sum", Quantity(3, Unit::one), "a + b", {"1 + 2 = 3"}, {}};
    EXPECT_EQ(plain.stepTexts(UnitSystem::metric), plain.steps);
}

}  // namespace
}  // namespace plotwright::core
