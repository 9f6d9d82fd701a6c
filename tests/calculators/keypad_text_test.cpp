/*
 * Checks the two text forms of the keypad: format turns a double into short expression text, and
 * pretty swaps ASCII operators and pi for display symbols.
 */
#include "calculators/keypad_text.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace plotwright::calculators {
namespace {

TEST(KeypadText, FormatWritesFifteenSignificantDigitsTrimmed) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {std::sqrt(2.0), "1.4142135623731"},  // 1.41421356237310 loses its last zero
        {0.49999999999999994, "0.5"},
        {2.9999999999999996, "3"},
        {6.123233995736766e-17, "6.12323399573677e-17"},
        {1e15, "1e+15"},
        {123456789012345, "123456789012345"},
        {1e-7, "1e-7"},
        {0.000001, "0.000001"},
        {1.234e-7, "1.234e-7"},
        {100, "100"},
        {-2.5, "-2.5"},
        {-1.5e21, "-1.5e+21"},
        {1000000000000005, "1.00000000000001e+15"},  // exact tie rounds up in magnitude
        {999999999999999.5, "1e+15"},                // rounding carries into a new exponent
        {0.1234567890123456, "0.123456789012346"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247e-324"},
        {std::numeric_limits<double>::max(), "1.79769313486232e+308"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeypadText::format(c.value), c.text) << "value " << c.value;
    }
}

// A minus is replaced inside an exponent as well. In "ppii" just the adjacent middle pair becomes
// π.
TEST(KeypadText, PrettyShowsDisplaySymbols) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"", ""},         {"2*3/4-1", "2×3÷4−1"},         {"-pi*2", "−π×2"},
        {"1e-7", "1e−7"}, {"sqrt(pi)^2", "sqrt(π)^2"},    {"ppii", "pπi"},
        {"p", "p"},       {"sin(30)+50%", "sin(30)+50%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeypadText::pretty(c.text), c.shown) << "text " << c.text;
    }
}

}  // namespace
}  // namespace plotwright::calculators
