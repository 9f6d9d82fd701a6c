/*
 * Pins down the numeric and textual behaviour of quantities, their unit table and the formatting
 * of calculation results. Expected numbers are mostly compared with exact floating-point equality,
 * so a change in the order of arithmetic can fail a test even when the result looks the same.
 * Rejections go through two helpers that hand the raised error back to the test, which then checks
 * its message and the details it carries.
 */
#include "core/quantity.h"

#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "core/calculation_result.h"
#include "core/errors.h"

namespace plotwright::core {
namespace {

// Returns a copy of the error, or nullopt when f finishes normally. An exception of an unrelated
// type is not caught here and passes on to the test.
template <typename Error, typename F>
std::optional<Error> caught(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e;
    }
    return std::nullopt;
}

// Turns a missing error into a logic_error, which GoogleTest reports as a failure, so callers can
// read the returned error without checking for it first.
template <typename Error, typename F>
Error expectThrows(F&& f) {
    auto error = caught<Error>(std::forward<F>(f));
    if (!error) {
        throw std::logic_error("expected an error, none was raised");
    }
    return *error;
}

TEST(Units, TableHasTwentySevenMembersWithExactFactors) {
    EXPECT_EQ(allUnits().size(), 27u);
    // Each entry must sit at the index equal to its enum value; reordering only the table or only
    // the enum breaks this.
    for (std::size_t i = 0; i < allUnits().size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(allUnits()[i].unit), i);
    }
    EXPECT_EQ(factorOf(Unit::gallonPerMinute), 0.003785411784 / 60);
    EXPECT_EQ(factorOf(Unit::inchPerHour), 0.0254 / 3600);
    EXPECT_EQ(factorOf(Unit::poundPerCubicYard), 0.45359237 / 0.764554857984);
    EXPECT_EQ(factorOf(Unit::poundPerThousandSquareFeet), 0.45359237 / (1000 * 0.09290304));
    EXPECT_EQ(symbolOf(Unit::poundPerThousandSquareFeet), "lb/1000 ft²");
    EXPECT_EQ(dimensionOf(Unit::meterPerSecondPrecip), Dimension::precipitationRate);
}

TEST(Quantity, RejectsNonFiniteValuesAndKeepsNegativeZero) {
    for (double bad :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        auto e = expectThrows<ArgumentError>([&] { Quantity(bad, Unit::foot); });
        EXPECT_STREQ(e.what(), "Must be finite");
        EXPECT_EQ(e.name(), "value");
        // Only presence is checked, since NaN compares unequal even to itself.
        ASSERT_TRUE(e.invalidValue().has_value());
    }
    // -0.0 == 0.0 holds, so only the sign bit can show that the sign survived.
    EXPECT_TRUE(std::signbit(Quantity(-0.0, Unit::foot).value()));
}

TEST(Quantity, ConvertsMultiplyingThenDividing) {
    EXPECT_EQ(Quantity(1, Unit::inch).to(Unit::foot).value(), (1 * 0.0254) / 0.3048);
    EXPECT_EQ(Quantity(2400, Unit::poundPerCubicYard).to(Unit::kilogramPerCubicMeter).value(),
              2400 * 0.5932764212577829);
    // 20 ft by 9.5 ft is 190 ft² on paper; the expected value keeps the rounding left by going
    // through metres.
    double area =
        Quantity(20 * 0.3048 * (9.5 * 0.3048), Unit::squareMeter).to(Unit::squareFoot).value();
    EXPECT_EQ(area, 189.99999999999997);
    EXPECT_EQ(Quantity(5, Unit::percent).to(Unit::one).value(), 0.05);
}

TEST(Quantity, ErrorsCarryTheirMessages) {
    auto dimension = expectThrows<ArgumentError>(
        [] { Quantity(1, Unit::squareFoot).requireDimension(Dimension::length, "horizontalRun"); });
    EXPECT_STREQ(dimension.what(), "Expected Dimension.length, received Dimension.area");
    EXPECT_EQ(dimension.name(), "horizontalRun");
    EXPECT_EQ(std::get<std::string>(*dimension.invalidValue()), "ft²");

    auto convert = expectThrows<ArgumentError>([] { Quantity(1, Unit::foot).to(Unit::kilogram); });
    EXPECT_STREQ(convert.what(), "Cannot convert ft (Dimension.length) to kg (Dimension.mass)");
    EXPECT_FALSE(convert.name().has_value());

    // Both symbols read m/s, so only the dimension names tell the two units apart.
    auto sameSymbol = expectThrows<ArgumentError>(
        [] { Quantity(1, Unit::meterPerSecond).to(Unit::meterPerSecondPrecip); });
    EXPECT_STREQ(sameSymbol.what(),
                 "Cannot convert m/s (Dimension.velocity) to m/s (Dimension.precipitationRate)");

    // The input is finite, but a psi is thousands of pascals, so the converted value exceeds the
    // double range and is rejected.
    auto overflow =
        expectThrows<ArgumentError>([] { Quantity(1e308, Unit::psi).to(Unit::pascal); });
    EXPECT_STREQ(overflow.what(), "Must be finite");
}

TEST(Quantity, TextForm) {
    EXPECT_EQ(Quantity(12.5, Unit::one).toString(), "12.5");
    EXPECT_EQ(Quantity(5, Unit::percent).toString(), "5.0 %");
    EXPECT_EQ(Quantity(180, Unit::squareFoot).toString(), "180.0 ft²");
}

TEST(CalculationResult, FormattedWithinZeroToTwelveDecimals) {
    auto result = [](double v, Unit u) {
        return CalculationResult{"t", Quantity(v, u), "f", {"s"}, {}};
    };
    EXPECT_EQ(result(23.456789, Unit::squareFoot).formatted(3), "23.457 ft²");
    EXPECT_EQ(result(32, Unit::one).formatted(0), "32");
    EXPECT_EQ(result(5, Unit::percent).formatted(2), "5.00 %");
    EXPECT_EQ(result(0.5, Unit::one).formatted(3), "0.500");
    EXPECT_EQ(result(1, Unit::one).formatted(12), "1.000000000000");
    // The nearest integers outside the accepted range of 0 to 12.
    for (int bad : {-1, 13}) {
        auto e = expectThrows<RangeError>([&] { (void)result(1, Unit::one).formatted(bad); });
        EXPECT_EQ(e.name(), "decimals");
        EXPECT_EQ(e.value(), bad);
        EXPECT_EQ(e.minimum(), 0);
        EXPECT_EQ(e.maximum(), 12);
    }
}

}  // namespace
}  // namespace plotwright::core
