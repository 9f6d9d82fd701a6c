#include "core/number_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace plotwright::core {
namespace {

// A positive finite number as d1.d2d3... x 10^exponent, with no trailing zeros in digits.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Splits to_chars' scientific output ("d.ddde+XX") into digits and exponent.
Decimal parseScientific(const char* first, const char* last) {
    Decimal d;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.') {
            d.digits.push_back(*p);
        }
    }
    if (p != last) {
        d.exponent = std::atoi(p + 1);
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    return d;
}

// The exact decimal value of a double: every double has a finite decimal expansion of at most
// 767 significant digits, so asking for more than that loses nothing.
Decimal exactDecimal(double magnitude) {
    std::array<char, 1024> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                std::chars_format::scientific, 780);
    return parseScientific(buffer.data(), result.ptr);
}

// The shortest digits that read back as the same double.
Decimal shortestDecimal(double magnitude) {
    std::array<char, 64> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                std::chars_format::scientific);
    return parseScientific(buffer.data(), result.ptr);
}

// Keeps the first `keep` digits of d (padding with zeros), rounding half away from zero on the
// exact value. Returns the kept digits; a carry makes the text one digit longer.
std::string roundDigits(const Decimal& d, int keep) {
    std::string kept;
    if (keep <= 0) {
        // Only whether the value reaches half a unit of the last kept place matters.
        bool up = keep == 0 && d.digits[0] >= '5';
        return up ? "1" : "0";
    }
    kept = d.digits.substr(0, static_cast<size_t>(keep));
    if (kept.size() < static_cast<size_t>(keep)) {
        kept.append(static_cast<size_t>(keep) - kept.size(), '0');
    }
    bool up = static_cast<size_t>(keep) < d.digits.size() && d.digits[keep] >= '5';
    if (up) {
        int i = keep - 1;
        while (i >= 0 && kept[i] == '9') {
            kept[i] = '0';
            --i;
        }
        if (i < 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[i];
        }
    }
    return kept;
}

// Number of binary digits after the point in the exact value of a positive finite double.
int fractionalBits(double x) {
    int exponent = 0;
    double mantissa = std::frexp(x, &exponent);
    auto integer = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    int lowest = exponent - 53 + std::countr_zero(integer);
    return lowest < 0 ? -lowest : 0;
}

// Adds one unit in the last place of a positional decimal text, carrying through nines.
void roundUpLastDigit(std::string& text) {
    for (auto i = text.size(); i-- > 0;) {
        if (text[i] == '.') {
            continue;
        }
        if (text[i] != '9') {
            ++text[i];
            return;
        }
        text[i] = '0';
    }
    text.insert(text.begin(), '1');
}

std::string nonFiniteText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    return value < 0 ? "-Infinity" : "Infinity";
}

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Decodes one UTF-8 sequence at the start of text; returns its length, 0 when malformed.
size_t decodeFront(std::string_view text, char32_t& out) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char b0 = byte(0);
    size_t length = b0 < 0x80           ? 1
                    : (b0 >> 5) == 0x6  ? 2
                    : (b0 >> 4) == 0xE  ? 3
                    : (b0 >> 3) == 0x1E ? 4
                                        : 0;
    if (length == 0 || length > text.size()) {
        return 0;
    }
    char32_t c = length == 1   ? b0
                 : length == 2 ? (b0 & 0x1F)
                 : length == 3 ? (b0 & 0x0F)
                               : (b0 & 0x07);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (byte(i) & 0x3F);
    }
    out = c;
    return length;
}

// Length of the UTF-8 sequence that ends text, 0 when malformed.
size_t decodeBack(std::string_view text, char32_t& out) {
    size_t start = text.size();
    for (size_t n = 0; n < 4 && start > 0; ++n) {
        --start;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) {
            size_t length = decodeFront(text.substr(start), out);
            return length == text.size() - start ? length : 0;
        }
    }
    return 0;
}

}  // namespace

std::string fixedText(double value, int digits) {
    if (!std::isfinite(value)) {
        return nonFiniteText(value);
    }
    std::string sign;
    double x = value;
    if (x < 0) {
        sign = "-";
        x = -x;
    }
    if (x >= 1e21) {
        return sign + ecmaNumberText(x);
    }
    if (x == 0) {
        x = 0.0;  // -0 has no sign in toFixed
    }
    // to_chars rounds the exact binary value correctly but breaks exact ties to even, where
    // toFixed takes the larger magnitude. A tie needs the exact value to end within digits + 1
    // decimal places, which only a value with at most digits + 1 fractional bits can do; only then
    // is the text formed from one more, exact, digit.
    std::array<char, 400> buffer{};
    const bool tiePossible = x != 0 && fractionalBits(x) <= digits + 1;
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x,
                                std::chars_format::fixed, tiePossible ? digits + 1 : digits);
    std::string text(buffer.data(), result.ptr);
    if (tiePossible) {
        const char dropped = text.back();
        text.pop_back();
        if (digits == 0) {
            text.pop_back();  // the point
        }
        if (dropped >= '5') {
            roundUpLastDigit(text);
        }
    }
    return sign + text;
}

std::string ecmaNumberText(double value) {
    if (!std::isfinite(value)) {
        return nonFiniteText(value);
    }
    if (value == 0) {
        return "0";
    }
    if (value < 0) {
        std::string text = "-";
        text += ecmaNumberText(-value);
        return text;
    }
    Decimal d = shortestDecimal(value);
    const int k = static_cast<int>(d.digits.size());
    const int n = d.exponent + 1;
    if (k <= n && n <= 21) {
        return d.digits + std::string(static_cast<size_t>(n - k), '0');
    }
    if (0 < n && n <= 21) {
        return d.digits.substr(0, static_cast<size_t>(n)) + "." +
               d.digits.substr(static_cast<size_t>(n));
    }
    if (-6 < n && n <= 0) {
        std::string text = "0.";
        text.append(static_cast<size_t>(-n), '0');
        text += d.digits;
        return text;
    }
    std::string exponent = (n - 1 >= 0 ? "e+" : "e-") + std::to_string(std::abs(n - 1));
    if (k == 1) {
        return d.digits + exponent;
    }
    return d.digits.substr(0, 1) + "." + d.digits.substr(1) + exponent;
}

std::string plainNumberText(double value) {
    std::string text = ecmaNumberText(value);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string precisionText(double value, int precision) {
    if (!std::isfinite(value)) {
        return nonFiniteText(value);
    }
    const auto p = static_cast<size_t>(precision);
    if (value == 0) {
        std::string text = "0";
        if (p > 1) {
            text += '.';
            text.append(p - 1, '0');
        }
        return text;
    }
    std::string sign = value < 0 ? "-" : "";
    Decimal d = exactDecimal(std::fabs(value));
    std::string m = roundDigits(d, precision);
    int e = d.exponent;
    if (m.size() > p) {
        m.pop_back();
        ++e;
    }
    if (e < -6 || e >= precision) {
        std::string text = m.substr(0, 1);
        if (p > 1) {
            text += '.';
            text += m.substr(1);
        }
        return sign + text + (e >= 0 ? "e+" : "e-") + std::to_string(std::abs(e));
    }
    if (e == precision - 1) {
        return sign + m;
    }
    if (e >= 0) {
        return sign + m.substr(0, static_cast<size_t>(e) + 1) + "." +
               m.substr(static_cast<size_t>(e) + 1);
    }
    std::string text = sign + "0.";
    text.append(static_cast<size_t>(-(e + 1)), '0');
    text += m;
    return text;
}

std::string_view trimWhiteSpace(std::string_view text) {
    char32_t c = 0;
    while (!text.empty()) {
        size_t length = decodeFront(text, c);
        if (length == 0 || !isWhiteSpace(c)) {
            break;
        }
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        size_t length = decodeBack(text, c);
        if (length == 0 || !isWhiteSpace(c)) {
            break;
        }
        text.remove_suffix(length);
    }
    return text;
}

std::optional<double> readNumber(std::string_view text) {
    text = trimWhiteSpace(text);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t mantissaStart = i;
    size_t digitCount = 0;
    // Decimal position of the first nonzero digit, to tell overflow from underflow below.
    long long leadingPosition = 0;
    bool seenNonZero = false;
    bool seenPoint = false;
    long long integerDigits = 0;
    long long zerosAfterPoint = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            ++digitCount;
            if (!seenPoint) {
                ++integerDigits;
            }
            if (c != '0' && !seenNonZero) {
                seenNonZero = true;
                leadingPosition = seenPoint ? -(zerosAfterPoint + 1) : 0;
            } else if (c == '0' && !seenNonZero && seenPoint) {
                ++zerosAfterPoint;
            }
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (digitCount == 0) {
        return std::nullopt;
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        size_t exponentDigits = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++exponentDigits) {
            if (exponent < 100000000) {
                exponent = exponent * 10 + (text[i] - '0');
            }
        }
        if (exponentDigits == 0) {
            return std::nullopt;
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    double value = 0;
    std::string_view body = text.substr(mantissaStart);
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (!seenNonZero) {
            value = 0;
        } else {
            if (!seenPoint || leadingPosition == 0) {
                leadingPosition = integerDigits - 1;
            }
            // Too large overflows to infinity (not a number here); too small is zero.
            if (leadingPosition + exponent >= 0) {
                return std::nullopt;
            }
            value = 0;
        }
    } else if (ec != std::errc{} || ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    if (negative) {
        value = -value;
    }
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t c = 0;
        const size_t length = decodeFront(text, c);
        out += length == 0 ? char32_t{0xFFFD} : c;
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return out;
}

bool isThousandsGrouped(std::string_view whole) {
    const size_t first = whole.find(',');
    if (first == std::string_view::npos || first == 0 || first > 3) {
        return false;
    }
    for (size_t k = 0; k < whole.size(); ++k) {
        const bool separator = k >= first && (k - first) % 4 == 0;
        const bool digit = whole[k] >= '0' && whole[k] <= '9';
        if (separator ? whole[k] != ',' : !digit) {
            return false;
        }
    }
    return (whole.size() - first) % 4 == 0;
}

}  // namespace plotwright::core
