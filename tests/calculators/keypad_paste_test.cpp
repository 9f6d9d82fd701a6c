/*
 * Checks the two steps that bring outside text into the keypad: clean turns pasted text into
 * expression text or refuses it with nullopt, and withOperand puts an operand into the expression
 * being typed. The tables compare exact strings, and nothing here evaluates the result.
 */
#include "calculators/keypad_paste.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace plotwright::calculators {
namespace {

// Accepted text need not be a complete expression: "2E" passes unchanged, and √9 becomes "sqrt(9"
// with its parenthesis left open, while √(4) reuses the one already there.
TEST(KeypadPaste, CleansWhatIsCopiedFromElsewhere) {
    const struct {
        const char* pasted;
        const char* expression;
    } cases[] = {
        {"1,234.5", "1234.5"},
        {"12,345,678.9", "12345678.9"},
        {"1,234+5,678", "1234+5678"},
        {"$12.50", "12.50"},
        {"€ 3", "3"},
        {"-$12.50", "-12.50"},
        {"−£3", "-3"},
        {"  42\n", "42"},
        {"\u00A042\u2009", "42"},
        {"1\u202F234\u00A0567", "1234567"},  // digits grouped with narrow and no-break spaces
        {"1 + 1", "1+1"},
        {"12.5 ft", "12.5"},
        {"12ft", "12"},
        {"3 yd³", "3"},
        {"10 m2", "10"},
        {"4 cu yd", "4"},
        {"12 in.", "12"},
        {"2.5 ft/s", "2.5"},
        {"30°", "30"},
        {"3 €", "3"},
        {"6 lb·ft", "6"},
        {"(2+3) ft", "(2+3)"},
        {"$1,250.00 USD", "1250.00"},
        {"40%", "40%"},  // the keypad's own operator: divide by 100
        {"50 %", "50%"},
        {" 2×π÷√(4)−√9\n", "2*pi/sqrt(4)-sqrt(9"},
        {"6.12323399573677e−17", "6.12323399573677e-17"},
        {"1e5", "1e5"},
        {"2E", "2E"},
        {"e", "e"},
        {"2pi", "2pi"},  // names the keys type are never a unit
        {"12 sin", "12sin"},
        {"+sin(30)", "+sin(30)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeypadPaste::clean(c.pasted), std::optional<std::string>(c.expression))
            << "pasted " << c.pasted;
    }
}

TEST(KeypadPaste, RefusesWhatIsStillNotAnExpression) {
    // Commas must set off groups of three digits, and a unit is dropped only at the end, so "12 ft
    // 6 in" is refused. "\xff" "1" is split because a hex escape would otherwise take the 1 as
    // another digit.
    const char* const cases[] = {
        "",          " \t\n",     "$",          "ft",        "1,5",       "1,23",
        "1,2345",    "12,34.5",   ",",          "1,234,5",   "12'6\"",    "12 ft 6 in",
        "exp(1)",    "2=",        "abc",        "ft 12",     "1\t2",      "12 ft^2",
        "3.5 lb/1000 ft²", "\xff" "1", "1\xe2\x88", "12 € 50", "x",      "3 pi ft",
    };
    for (const char* pasted : cases) {
        EXPECT_EQ(KeypadPaste::clean(pasted), std::nullopt) << "pasted " << pasted;
    }
}

// A minus after an operator belongs to the number and goes with it, so 3*-5 becomes 3*48; in 5-3
// it is the operator and stays. An operand such as 7*3 gains parentheses only when something
// remains before it.
TEST(KeypadPaste, OperandReplacesTheNumberBeingTyped) {
    const struct {
        const char* expression;
        const char* operand;
        const char* after;
    } cases[] = {
        {"", "48", "48"},
        {"3+", "48", "3+48"},
        {"12", "48", "48"},
        {"3+12", "48", "3+48"},
        {"3*-5", "48", "3*48"},  // the sign was the typed number's own
        {"5-3", "48", "5-48"},   // a subtraction stays
        {"-5", "48", "48"},
        {"3*", "-2", "3*-2"},
        {"2^", "1e-7", "2^1e-7"},
        {"1.5e+21", "2", "2"},
        {"(2+3)", "4", "(2+3)4"},  // no multiplication is inserted; "=" reports it
        {"", "7*3", "7*3"},
        {"48+", "7*3", "48+(7*3)"},
        {"3+12", "7*3", "3+(7*3)"},
        {"12", "7*3", "7*3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeypadPaste::withOperand(c.expression, c.operand), c.after)
            << c.expression << " with " << c.operand;
    }
}

}  // namespace
}  // namespace plotwright::calculators
