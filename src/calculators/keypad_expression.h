#pragma once

#include <string_view>

namespace plotwright::calculators::KeypadExpression {

// Deepest nesting of signs, exponents, brackets and function calls that evaluate accepts. The
// keypad writes at most 259 characters (256 plus a sign change), and every level costs at least
// one character, so only typed-in text (the command line) can reach it; it keeps the recursion
// well inside a 1 MiB thread stack.
inline constexpr int maxNesting = 1000;

// Reads the keypad's expression text ("2+3*4", "-2^2", "sqrt(2)", "50%", "sin(30)"; spaces are
// ignored) and returns its finite value. Arithmetic goes through BasicMath, so its argument errors
// pass through unchanged; malformed text raises core::FormatError with one of:
// "Unexpected input", "Result is not finite", "Missing closing parenthesis",
// "Enter a number or complete the expression", "Undefined tangent", or "Expression is nested too
// deeply" past maxNesting.
double evaluate(std::string_view expression);

}  // namespace plotwright::calculators::KeypadExpression
