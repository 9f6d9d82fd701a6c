/*
 * Holds evaluate() to exact results: tables pair an expression text with either one double, bit
 * for bit, or one exception type and its message. Small builders make the rows and expectOutcome
 * judges them, so adding a case means adding a row. The remaining tests leave the tables to look
 * inside an overflow error and to probe long or deeply nested text, where the nesting limit has to
 * answer with an error while long flat input still evaluates.
 */
#include "calculators/keypad_expression.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/errors.h"

namespace plotwright::calculators {
namespace {

using core::ArgumentError;
using core::FormatError;
using KeypadExpression::evaluate;

// The two error kinds stand for different exception types, so a row also fails when the right
// message arrives on the wrong type.
enum class Kind { value, format, argument };

// The three builders fill this aggregate by position, so reordering the members means changing
// them too.
struct Case {
    const char* expression;
    Kind kind;
    double value;         // for Kind::value, compared bit for bit
    const char* message;  // for errors
};

Case ok(const char* expression, double value) {
    return {expression, Kind::value, value, ""};
}
// The 0 is filler: the error branches of expectOutcome never read value.
Case formatError(const char* expression, const char* message) {
    return {expression, Kind::format, 0, message};
}
Case argumentError(const char* expression, const char* message) {
    return {expression, Kind::argument, 0, message};
}

// Runs one row and records what happened before judging it, so a mismatch can show the message
// that came instead. An exception of another type is not caught here and fails the test by itself.
void expectOutcome(const Case& c) {
    SCOPED_TRACE(std::string("expression: \"") + c.expression + "\"");
    // Stays empty when evaluate throws, which is how the checks below tell a thrown error from a
    // returned number.
    std::optional<double> value;
    std::string formatMessage;
    std::string argumentMessage;
    try {
        value = evaluate(c.expression);
    } catch (const FormatError& e) {
        formatMessage = e.message();
    } catch (const ArgumentError& e) {
        argumentMessage = e.message();
    }
    switch (c.kind) {
        case Kind::value:
            // Must stop here on failure, because the next check dereferences the optional. Both
            // messages are streamed; whichever was caught explains the missing value.
            ASSERT_TRUE(value.has_value()) << formatMessage << argumentMessage;
            // Comparing bits separates -0.0 from 0.0, which == treats as equal; the rows "-0" and
            // "abs(-0)" depend on that. It also leaves no tolerance for a last-digit change.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(c.value))
                << "got " << *value;
            break;
        case Kind::format:
            EXPECT_FALSE(value.has_value());
            // An ArgumentError would leave formatMessage empty, so this comparison catches a wrong
            // type even though no value was returned.
            EXPECT_EQ(formatMessage, c.message);
            break;
        case Kind::argument:
            EXPECT_FALSE(value.has_value());
            EXPECT_EQ(argumentMessage, c.message);
            break;
    }
}

constexpr const char* notFinite = "Result is not finite";
constexpr const char* needNumber = "Enter a number or complete the expression";
constexpr const char* unexpected = "Unexpected input";
constexpr const char* missingParen = "Missing closing parenthesis";

TEST(KeypadExpression, DocumentedEdgeCases) {
    // 2^3^2 groups as 2^(3^2) = 2^9 = 512, and -2^2 as -(2^2) = -4. In 10%^2 the percent applies
    // first, giving 0.1 squared.
    const Case cases[] = {
        ok("2+3*4", 14),
        ok("2 + 3", 5),
        ok("10-4-3", 3),
        ok("-2^2", -4),
        ok("(-2)^2", 4),
        ok("2^3^2", 512),
        ok("2^-1", 0.5),
        ok("--2", 2),
        ok("50%", 0.5),
        ok("200+10%", 200.1),
        ok("10%%", 0.001),
        ok("10%^2", 0.010000000000000002),
        ok(".5", 0.5),
        ok("5.", 5),
        ok("1E+3", 1000),
        ok("pi", 3.141592653589793),
        ok("sin(30)", 0.49999999999999994),
        ok("cos(90)", 6.123233995736766e-17),
        ok("tan(45)", 0.9999999999999999),
        formatError("tan(90)", "Undefined tangent"),
        formatError("tan(270)", "Undefined tangent"),
        formatError("tan(-90)", "Undefined tangent"),
        ok("log(100)", 2),
        ok("log(1000)", 2.9999999999999996),
        formatError("ln(0)", notFinite),
        argumentError("ln(0)+1", "Inputs must be finite"),
        argumentError("sqrt(-4)", "Square root requires a finite, nonnegative number"),
        argumentError("1/0", "Cannot divide by zero"),
        argumentError("1e308*10", "Must be finite"),
        formatError("1e999", notFinite),
        argumentError("(-8)^0.5", "Power is not a finite real number"),
        formatError("", needNumber),
        formatError("2*", needNumber),
        formatError("2**3", needNumber),
        formatError("sqrt9", needNumber),
        formatError("(2+3", missingParen),
        formatError("sin(30", missingParen),
        formatError("2(3)", unexpected),
        formatError("2pi", unexpected),
        formatError("1.2.3", unexpected),
        ok("-0", -0.0),
    };
    for (const auto& c : cases) {
        expectOutcome(c);
    }
}

// Covers how signs, powers, percent and spaces combine. 2^-2^2 reads as 2^(-(2^2)) = 2^-4 =
// 0.0625, and 4^50% as 4^0.5 = 2.
TEST(KeypadExpression, GrammarDetails) {
    const Case cases[] = {
        // Signs after any operator; "^" right-associative and tighter than a leading sign.
        ok("2*-3", -6),
        ok("5--3", 8),
        ok("2^-2^2", 0.0625),
        ok("-2^-2", -0.25),
        ok("+-+2", -2),
        ok("4^50%", 2),  // "%" belongs to the exponent's own operand
        ok("(1+2)%", 0.03),
        ok("sqrt (9)", 3),  // spaces anywhere, even inside a name
        ok("s q r t(16)", 4),
        ok("abs(-0)", 0.0),  // positive zero
        ok("abs(-3.5)", 3.5),
        ok("ln(1)", 0),
        ok("1e-400", 0),
        ok("0.1+0.2", 0.30000000000000004),
        ok("1/3", 0.3333333333333333),
        ok("((((2))))", 2),
        ok("tan(90.00000000000001)", std::tan((90.00000000000001 * 3.141592653589793) / 180)),
        ok("tan(-45)", -0.9999999999999999),
        ok("cos(0)", 1),
        ok("2^0.5", std::sqrt(2.0)),
        ok("0^0", 1),
    };
    for (const auto& c : cases) {
        expectOutcome(c);
    }
    // The tangent rows are 90 degrees plus whole half turns: 450 = 90 + 2 × 180 and -630 = 90 - 4
    // × 180. The check must stay exact, since tan(90.00000000000001) above still has to return a
    // number. 1e999-1e999 must fail on its infinite inputs instead of yielding NaN.
    const Case errors[] = {
        formatError("1e2e3", unexpected),
        formatError("1e", unexpected),  // "1" is the number, "e" is left over
        formatError("tan(450)", "Undefined tangent"),
        formatError("tan(-630)", "Undefined tangent"),
        formatError("Sin(30)", needNumber),  // names are case-sensitive
        formatError("PI", needNumber),
        formatError("2\t+3", unexpected),  // only U+0020 is removed
        formatError("2×3", unexpected),    // display symbols are not expression text
        formatError(".", needNumber),
        formatError(")", needNumber),
        formatError("1)", unexpected),
        formatError("%5", needNumber),
        formatError("(", needNumber),
        formatError("(2+3x", missingParen),
        formatError("sin(", needNumber),
        formatError("log(0)", notFinite),
        formatError("ln(-1)", notFinite),
        formatError("sin(1e999)", notFinite),
        // Left to right: the division fails before the dangling operator is reached.
        argumentError("0/0+", "Cannot divide by zero"),
        argumentError("0/0", "Cannot divide by zero"),
        argumentError("5/-0", "Cannot divide by zero"),
        argumentError("1e999-1e999", "Inputs must be finite"),
        argumentError("ln(0)^2", "Inputs must be finite"),
        argumentError("0^-1", "Power is not a finite real number"),
        argumentError("10^400", "Power is not a finite real number"),
        argumentError("-1e308-1e308", "Must be finite"),
    };
    for (const auto& c : errors) {
        expectOutcome(c);
    }
}

// Both operands are finite and their sum overflows to infinity, so the error comes from the result
// and has to carry that infinity along with the name "value".
TEST(KeypadExpression, FiniteResultErrorCarriesTheQuantityDetails) {
    try {
        evaluate("1e308+1e308");
        FAIL() << "expected an argument error";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.message(), "Must be finite");
        EXPECT_EQ(e.name(), std::optional<std::string>("value"));
        // Guards the dereference below; std::get<double> would in turn throw if the stored value
        // were of another type.
        ASSERT_TRUE(e.invalidValue().has_value());
        EXPECT_TRUE(std::isinf(std::get<double>(*e.invalidValue())));
    }
}

TEST(KeypadExpression, LongestKeypadTextsStillEvaluate) {
    // The keypad writes up to 259 characters; every nesting level there must be accepted.
    EXPECT_EQ(evaluate(std::string(258, '-') + "7"), 7);
    EXPECT_EQ(evaluate(std::string(129, '(') + "7" + std::string(129, ')')), 7);
    std::string powers = "1";
    // Starts at one character and grows by two, so it ends at exactly 259 characters with 129
    // right-nested powers.
    while (powers.size() + 2 <= 259) {
        powers += "^1";
    }
    EXPECT_EQ(evaluate(powers), 1);
    std::string roots;
    // The square root of 1 is exactly 1, so fifty nested calls leave no rounding to allow for.
    for (int i = 0; i < 50; ++i) {
        roots += "sqrt(";
    }
    EXPECT_EQ(evaluate(roots + "1" + std::string(50, ')')), 1);
}

// Recursion can be driven by signs, parentheses, function calls or right-associative powers, and
// the inputs below drive it through each of these. Without a depth limit, such texts could exhaust
// the stack.
TEST(KeypadExpression, PathologicalNestingIsAFormatErrorNotACrash) {
    const std::string tooDeep = "Expression is nested too deeply";
    const int limit = KeypadExpression::maxNesting;
    // At the limit: limit - 1 signs plus the unary level of the number itself.
    EXPECT_EQ(evaluate(std::string(limit - 1, '-') + "2"), 2 * ((limit - 1) % 2 ? -1 : 1));
    // The first text has one sign more than the accepted case above. The unclosed parentheses must
    // report depth, not a missing parenthesis, because the limit is reached long before the text
    // ends.
    for (const std::string& text : {
             std::string(limit, '-') + "2",
             std::string(100000, '-') + "2",
             std::string(100000, '('),
             std::string(100000, '(') + "1" + std::string(100000, ')'),
             [] {
                 std::string s;
                 for (int i = 0; i < 20000; ++i) {
                     s += "abs(";
                 }
                 return s;
             }(),
             [] {
                 // Each "^" nests its right operand one level deeper, so the limit must stop the
                 // descent before any power is computed and can overflow.
                 std::string s = "2";
                 for (int i = 0; i < 20000; ++i) {
                     s += "^2";
                 }
                 return s;
             }(),
         }) {
        // Prints a prefix and the length, as the longest text here has 200001 characters.
        SCOPED_TRACE(text.substr(0, 12) + "… (" + std::to_string(text.size()) + " chars)");
        try {
            evaluate(text);
            FAIL() << "expected a format error";
        } catch (const FormatError& e) {
            EXPECT_EQ(e.message(), tooDeep);
        }
    }
    // A long flat expression is not nesting.
    std::string flat = "1";
    // Whole numbers of this size add exactly in a double, so 1 + 20000 × 1 can be compared without
    // tolerance.
    for (int i = 0; i < 20000; ++i) {
        flat += "+1";
    }
    EXPECT_EQ(evaluate(flat), 20001);
}

}  // namespace
}  // namespace plotwright::calculators
