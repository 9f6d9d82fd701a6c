// Any bytes through the keypad evaluator: a finite value or one of its documented errors, never
// a crash, a leak or a sanitizer report. A value's result text must read back to the same text,
// since the keypad continues calculating from it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "calculators/keypad_expression.h"
#include "calculators/keypad_text.h"
#include "core/errors.h"

namespace {

using plotwright::calculators::KeypadExpression::evaluate;
namespace KeypadText = plotwright::calculators::KeypadText;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "keypad_expression_fuzz: %s\n", what.c_str());
    std::abort();
}

void check(std::string_view text) {
    static const std::set<std::string> formatMessages = {
        "Unexpected input",
        "Result is not finite",
        "Missing closing parenthesis",
        "Enter a number or complete the expression",
        "Undefined tangent",
        "Expression is nested too deeply",
    };
    static const std::set<std::string> argumentMessages = {
        "Inputs must be finite",
        "Cannot divide by zero",
        "Power is not a finite real number",
        "Square root requires a finite, nonnegative number",
        "Must be finite",
    };
    double value = 0;
    try {
        value = evaluate(text);
    } catch (const plotwright::core::FormatError& e) {
        if (!formatMessages.contains(e.message())) {
            fail("unknown format error: " + e.message());
        }
        return;
    } catch (const plotwright::core::ArgumentError& e) {
        if (!argumentMessages.contains(e.message())) {
            fail("unknown argument error: " + e.message());
        }
        return;
    } catch (...) {
        fail("unexpected exception");
    }
    if (!std::isfinite(value)) {
        fail("non-finite value returned");
    }
    const std::string shown = KeypadText::format(value);
    (void)KeypadText::pretty(text);
    try {
        if (KeypadText::format(evaluate(shown)) != shown) {
            fail("result text does not read back: " + shown);
        }
    } catch (const plotwright::core::FormatError&) {
        // 15 digits of the largest doubles round past the range, as in 1.79769313486232e+308.
        if (std::fabs(value) < 1.7976931348623e308) {
            fail("result text does not evaluate: " + shown);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
