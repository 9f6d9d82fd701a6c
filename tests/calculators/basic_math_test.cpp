/*
 * Fixes the values, step texts and error messages of the basic arithmetic functions, comparing
 * doubles exactly. Calls expected to fail go through errorOf, which turns an ArgumentError into
 * its message so that a table can list it. The last test reaches the same functions through the
 * catalog, from the default texts of its entries.
 */
#include "calculators/basic_math.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "calculators/catalog.h"
#include "core/errors.h"
#include "entry_runner.h"

namespace plotwright::calculators {
namespace {

using B = BasicOperation;
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// An exception of another type passes through and fails the test; a call that raises nothing
// yields "<no error>", which equals no expected message.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const core::ArgumentError& e) {
        // Only the quantity's own finite check names its parameter.
        EXPECT_EQ(e.name().has_value(), std::string(e.what()) == "Must be finite");
        return e.what();
    }
    return "<no error>";
}

TEST(BasicMath, CalculateTextsAndValues) {
    auto r = BasicMath::calculate(B::subtract, 10, 2.5);
    EXPECT_EQ(r.title, "Basic arithmetic");
    EXPECT_EQ(r.formula, "a − b");
    EXPECT_EQ(r.steps, std::vector<std::string>{"10.0 − 2.5 = 7.5"});
    EXPECT_TRUE(r.assumptions.empty());
    EXPECT_EQ(r.quantity.unit(), core::Unit::one);
    EXPECT_EQ(BasicMath::calculate(B::divide, 1, 4).formula, "a ÷ b");
    EXPECT_EQ(BasicMath::calculate(B::multiply, 3, 4).steps[0], "3.0 × 4.0 = 12.0");
}

TEST(BasicMath, Failures) {
    // The rows also fix the order of the checks. Inputs come first, so nan ÷ 0 blames the inputs
    // and not the divisor, and power(nan, 0) fails although std::pow gives 1 for it. A divisor of
    // -0.0 counts as zero. An overflow such as 1e308 + 1e308 is caught last, by the quantity,
    // while power reports 10 ^ 400 in its own words.
    struct Case {
        std::function<void()> f;
        const char* message;
    } cases[] = {
        {[] { BasicMath::calculate(B::add, 1e308, 1e308); }, "Must be finite"},
        {[] { BasicMath::calculate(B::multiply, 1e308, 10); }, "Must be finite"},
        {[] { BasicMath::calculate(B::divide, 5, -0.0); }, "Cannot divide by zero"},
        {[] { BasicMath::calculate(B::divide, 0, 0); }, "Cannot divide by zero"},
        {[] { BasicMath::calculate(B::divide, nan, 0); }, "Inputs must be finite"},
        {[] { BasicMath::calculate(B::add, inf, 1); }, "Inputs must be finite"},
        {[] { BasicMath::power(-8, 1.0 / 3); }, "Power is not a finite real number"},
        {[] { BasicMath::power(0, -1); }, "Power is not a finite real number"},
        {[] { BasicMath::power(-4, 0.5); }, "Power is not a finite real number"},
        {[] { BasicMath::power(10, 400); }, "Power is not a finite real number"},
        {[] { BasicMath::power(nan, 0); }, "Inputs must be finite"},
        {[] { BasicMath::percentageOf(inf, 1); }, "Inputs must be finite"},
        {[] { BasicMath::percentageOf(1e308, 1e10); }, "Must be finite"},
        {[] { BasicMath::squareRoot(-1); }, "Square root requires a finite, nonnegative number"},
        {[] { BasicMath::squareRoot(inf); }, "Square root requires a finite, nonnegative number"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.f), c.message);
    }
}

TEST(BasicMath, PowerRulesInOrder) {
    struct Case {
        double base, exponent, result;
    } cases[] = {
        {0, 0, 1},     {5, 0, 1},           {7, 1, 7},
        {-2, 3, -8},   {1.1, 2, 1.1 * 1.1}, {1.1, 3, (1.1 * 1.1) * 1.1},
        {1, 1e300, 1}, {0, 0.5, 0},         {2, 0.5, std::sqrt(2.0)},
        {2, 8, 256},   {2, -1, 0.5},
    };
    // No tolerance: 1.1 cubed must round exactly as (1.1 * 1.1) * 1.1 does, which a general power
    // function need not match in the last bit.
    for (const auto& c : cases) {
        EXPECT_EQ(BasicMath::power(c.base, c.exponent).quantity.value(), c.result)
            << c.base << "^" << c.exponent;
    }
    auto r = BasicMath::power(2, 8);
    EXPECT_EQ(r.title, "Power");
    EXPECT_EQ(r.formula, "result = base ^ exponent");
}

TEST(BasicMath, PercentageAndSquareRoot) {
    EXPECT_EQ(BasicMath::percentageOf(250, -15).quantity.value(), -37.5);
    auto p = BasicMath::percentageOf(250, 15);
    EXPECT_EQ(p.title, "Percent of a number");
    EXPECT_EQ(p.quantity.unit(), core::Unit::one);
    auto s = BasicMath::squareRoot(0);
    EXPECT_EQ(s.steps[0], "√0.0 = 0.0");
    EXPECT_EQ(s.formula, "√x");
    // -0.0 equals 0.0 in a comparison, so only signbit shows that the sign survives the root.
    EXPECT_TRUE(std::signbit(BasicMath::squareRoot(-0.0).quantity.value()));
}

TEST(BasicMath, CatalogDefaultsGiveTheirSteps) {
    const struct {
        const char* id;
        const char* step;
    } entries[] = {
        {"Basic/Addition", "25.0 + 7.0 = 32.0"},
        {"Basic/Division", "100.0 ÷ 4.0 = 25.0"},
        {"Basic/Square root", "√144.0 = 12.0"},
        {"Basic/Percentage of a number", "250.0 × 15.0 / 100 = 37.5"},
        {"Basic/Exponent", "2.0 ^ 8.0 = 256.0"},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.id);
        // Comparing the whole vector also requires that the entry gives exactly one step.
        EXPECT_EQ(testing::runEntry(e.id).steps, std::vector<std::string>{e.step});
    }
}

}  // namespace
}  // namespace plotwright::calculators
