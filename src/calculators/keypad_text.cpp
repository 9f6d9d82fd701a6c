/*
 * Turns a double into the keypad's result text and swaps an expression's ASCII operators for their
 * display signs, with no state kept between calls.
 */
#include "calculators/keypad_text.h"

#include "core/number_text.h"

namespace plotwright::calculators::KeypadText {

std::string format(double value) {
    if (value == 0) {
        return "0";
    }
    const std::string text = core::precisionText(value, 15);
    const size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    // Zeros may go only when a point is present, or "100" would shrink to "1". With one,
    // "1.00000000000000" is cut to "1." and then loses the bare point.
    if (mantissa.find('.') != std::string::npos) {
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        if (mantissa.back() == '.') {
            mantissa.pop_back();
        }
    }
    return e == std::string::npos ? mantissa : mantissa + text.substr(e);
}

std::string pretty(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
            case '*':
                out += "×";
                break;
            case '/':
                out += "÷";
                break;
            case '-':
                out += "−";
                break;
            case 'p':
                // Both letters must match, and the extra step of i skips the "i"; a lone "p"
                // passes through.
                if (text.substr(i, 2) == "pi") {
                    out += "π";
                    ++i;
                    break;
                }
                out += 'p';
                break;
            default:
                out += text[i];
        }
    }
    return out;
}

}  // namespace plotwright::calculators::KeypadText
