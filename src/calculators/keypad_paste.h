#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plotwright::calculators::KeypadPaste {

// Text copied from elsewhere (UTF-8) made into keypad expression text, or none when what is left
// is still not made of what the keys type. Cleaned: white space around it and spaces inside it,
// a leading currency sign ("$12.50", "-€ 3"), thousands separators in groups of three
// ("1,234.5"), a trailing unit after a number ("12.5 ft", "3 yd³", "4 cu yd", "30°", "3 €") and
// the display's signs (× ÷ − π √). "%" keeps the keypad's meaning (divide by 100); a comma that
// is not a thousands separator ("1,5") is refused rather than guessed at.
std::optional<std::string> clean(std::string_view text);

// `expression` with a recalled number or expression put in as one operand: a number being typed
// at the end (with a sign that is its own) is replaced by it, anything else is followed by it.
// An expression that is more than a number is bracketed unless it stands alone.
std::string withOperand(std::string_view expression, std::string_view operand);

}  // namespace plotwright::calculators::KeypadPaste
