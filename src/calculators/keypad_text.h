#pragma once

#include <string>
#include <string_view>

namespace plotwright::calculators::KeypadText {

// The keypad's result text: 15 significant digits as toPrecision(15) writes them, trailing zeros
// of the mantissa dropped ("0.3", "1e+15", "6.12323399573677e-17"); zero of either sign is "0".
std::string format(double value);

// The display form of an expression text: "*" "/" "-" "pi" shown as "×" "÷" "−" "π".
std::string pretty(std::string_view text);

}  // namespace plotwright::calculators::KeypadText
