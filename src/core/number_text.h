#pragma once

#include <optional>
#include <string>
#include <string_view>

// The one place that turns numbers into text and text into numbers. Every function writes
// exactly what ECMAScript's Number conversions write, so figures match to the last digit.
namespace plotwright::core {

// Number.prototype.toFixed(digits): exact ties round away from zero; 1e21 and above fall back to
// ecmaNumberText. digits must be 0..100.
std::string fixedText(double value, int digits);

// ECMAScript's Number-to-String: shortest round-trip digits, positional for 1e-7 <= |x| < 1e21.
std::string ecmaNumberText(double value);

// ecmaNumberText with ".0" appended when the text has neither a point nor an exponent (55 -> 55.0).
std::string plainNumberText(double value);

// Number.prototype.toPrecision(precision), precision 1..100, exact ties away from zero.
std::string precisionText(double value, int precision);

// Reads a text field: surrounding white space removed, then an optionally signed decimal literal
// with an optional exponent. Anything else, and anything infinite, is nullopt.
std::optional<double> readNumber(std::string_view text);

// Removes leading and trailing white space (ASCII and the Unicode space characters).
std::string_view trimWhiteSpace(std::string_view text);

// The code points of UTF-8 text; each byte of a malformed sequence becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

// Whether the digits before a decimal point are grouped in thousands: one to three digits, then
// one or more groups of exactly three, each after a comma ("1,234", "12,345,678").
bool isThousandsGrouped(std::string_view whole);

}  // namespace plotwright::core
