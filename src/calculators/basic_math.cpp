/*
 * Computes the basic arithmetic results and offers them as calculator entries. Each calculation
 * checks its inputs, throws ArgumentError for those it cannot use, and returns the value together
 * with a formula and one worked line of text. powerValue is the exception: it returns a bare
 * number, and power does the checking around it. basicEntries ties the calculations to input
 * fields by short keys, which each compute function uses to read its values back.
 */
#include "calculators/basic_math.h"

#include <cmath>
#include <string>

#include "calculators/catalog.h"
#include "core/errors.h"
#include "core/number_text.h"

namespace plotwright::calculators {

using core::ArgumentError;
using core::CalculationResult;
using core::plainNumberText;
using core::Quantity;
using core::Unit;

// The signs are the typographic ones, not ASCII: subtraction gives the minus sign, not a hyphen.
// The same sign goes into both the formula and the worked line of calculate.
std::string_view operatorSign(BasicOperation operation) {
    switch (operation) {
        case BasicOperation::add:
            return "+";
        case BasicOperation::subtract:
            return "−";
        case BasicOperation::multiply:
            return "×";
        case BasicOperation::divide:
            return "÷";
    }
    // Reached only for a value outside the four enumerators; without it the function would end
    // without a return value.
    return "";
}

namespace {

bool finite(double a, double b) {
    return std::isfinite(a) && std::isfinite(b);
}

}  // namespace

namespace BasicMath {

CalculationResult calculate(BasicOperation operation, double a, double b) {
    if (!finite(a, b)) {
        throw ArgumentError("Inputs must be finite");
    }
    // Comparing with == catches negative zero as well.
    if (operation == BasicOperation::divide && b == 0) {
        throw ArgumentError("Cannot divide by zero");
    }
    double result = 0;
    switch (operation) {
        case BasicOperation::add:
            result = a + b;
            break;
        case BasicOperation::subtract:
            result = a - b;
            break;
        case BasicOperation::multiply:
            result = a * b;
            break;
        case BasicOperation::divide:
            result = a / b;
            break;
    }
    Quantity quantity(result, Unit::one);
    // Copied into a string because a string_view cannot be joined to text with + here.
    const std::string sign(operatorSign(operation));
    return {"Basic arithmetic",
            quantity,
            "a " + sign + " b",
            {plainNumberText(a) + " " + sign + " " + plainNumberText(b) + " = " +
             plainNumberText(result)},
            {}};
}

// Does no checking: an overflow comes back as infinity and an undefined power as NaN, so a caller
// that needs a finite number has to test the result. The order of the cases matters, as exponent 0
// gives 1 for every base, including 0.
double powerValue(double base, double exponent) {
    if (exponent == 0) {
        return 1;
    }
    if (exponent == 1) {
        return base;
    }
    if (exponent == 2) {
        return base * base;
    }
    // Small whole exponents are plain products, so their rounding does not depend on the library's
    // pow.
    if (exponent == 3) {
        return (base * base) * base;
    }
    if (base == 1) {
        return 1;
    }
    if (exponent == 0.5) {
        // The test for zero turns negative zero into plain 0, which sqrt would return as negative
        // zero. A negative base gives NaN.
        return base == 0 ? 0 : std::sqrt(base);
    }
    return std::pow(base, exponent);
}

CalculationResult power(double base, double exponent) {
    if (!finite(base, exponent)) {
        throw ArgumentError("Inputs must be finite");
    }
    double result = powerValue(base, exponent);
    // Finite inputs can still fail here: 0 ^ -1 is infinite, 1e200 ^ 2 overflows, and -8 ^ 0.5 is
    // NaN.
    if (!std::isfinite(result)) {
        throw ArgumentError("Power is not a finite real number");
    }
    return {"Power",
            Quantity(result, Unit::one),
            "result = base ^ exponent",
            {plainNumberText(base) + " ^ " + plainNumberText(exponent) + " = " +
             plainNumberText(result)},
            {}};
}

CalculationResult percentageOf(double amount, double percentage) {
    if (!finite(amount, percentage)) {
        throw ArgumentError("Inputs must be finite");
    }
    // Multiplying first avoids rounding percentage / 100, which is often inexact in binary: 250 ×
    // 15 = 3750, then / 100 gives 37.5.
    double result = (amount * percentage) / 100;
    Quantity quantity(result, Unit::one);
    return {"Percent of a number",
            quantity,
            "result = amount × percentage / 100",
            {plainNumberText(amount) + " × " + plainNumberText(percentage) +
             " / 100 = " + plainNumberText(result)},
            {}};
}

CalculationResult squareRoot(double x) {
    // NaN is not less than 0, so the finite test has to catch it. The root of a finite,
    // nonnegative number is finite, so the result needs no check.
    if (!std::isfinite(x) || x < 0) {
        throw ArgumentError("Square root requires a finite, nonnegative number");
    }
    double result = std::sqrt(x);
    return {"Square root",
            Quantity(result, Unit::one),
            "√x",
            {"√" + plainNumberText(x) + " = " + plainNumberText(result)},
            {}};
}

}  // namespace BasicMath

std::vector<CalculatorDefinition> basicEntries() {
    // Returns a function that holds its own copy of operation, since the parameter is gone by the
    // time an entry is computed.
    auto binary = [](BasicOperation operation) {
        return [operation](const ComputeInputs& in) {
            return BasicMath::calculate(operation, inputValue(in, "a"), inputValue(in, "b"));
        };
    };
    // The first text of each field is its key and has to match the one passed to inputValue.
    return {
        {"Addition",
         {{"a", "First value", "25", ""}, {"b", "Second value", "7", ""}},
         binary(BasicOperation::add),
         {}},
        {"Division",
         {{"a", "Numerator", "100", ""}, {"b", "Denominator", "4", ""}},
         binary(BasicOperation::divide),
         {}},
        {"Square root",
         {{"a", "Value", "144", ""}},
         [](const ComputeInputs& in) { return BasicMath::squareRoot(inputValue(in, "a")); },
         {}},
        {"Percentage of a number",
         {{"p", "Percentage", "15", "%"}, {"a", "Amount", "250", ""}},
         [](const ComputeInputs& in) {
             // The form asks for the percentage first, but percentageOf takes the amount first.
             return BasicMath::percentageOf(inputValue(in, "a"), inputValue(in, "p"));
         },
         {}},
        {"Exponent",
         {{"a", "Base", "2", ""}, {"b", "Exponent", "8", ""}},
         [](const ComputeInputs& in) {
             // With the sample values 2 and 8 no special case in powerValue applies, and pow gives
             // 256.
             return BasicMath::power(inputValue(in, "a"), inputValue(in, "b"));
         },
         {}},
    };
}

}  // namespace plotwright::calculators
