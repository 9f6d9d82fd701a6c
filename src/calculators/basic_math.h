#pragma once

#include <string_view>

#include "core/calculation_result.h"

namespace plotwright::calculators {

enum class BasicOperation { add, subtract, multiply, divide };

// "+", "−", "×", "÷".
std::string_view operatorSign(BasicOperation operation);

// Arithmetic on plain doubles; results are dimensionless (`one`). Shared with the keypad, so these
// checks and messages are also the keypad's.
namespace BasicMath {

core::CalculationResult calculate(BasicOperation operation, double a, double b);
core::CalculationResult power(double base, double exponent);
core::CalculationResult percentageOf(double amount, double percentage);
core::CalculationResult squareRoot(double x);

// The power rule alone (exponent 0, 1, 2, 3, base 1, exponent 0.5, then pow), unchecked.
double powerValue(double base, double exponent);

}  // namespace BasicMath

}  // namespace plotwright::calculators
