#include "calculators/keypad_paste.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "core/number_text.h"

namespace plotwright::calculators::KeypadPaste {

namespace {

bool isSurroundingSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Spaces inside a copied expression or number ("1 + 1", "1 234"): the evaluator drops spaces
// anyway, and these are the ones used to group digits. Tabs and line breaks stay refused.
bool isInnerSpace(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x2007 || c == 0x2009 || c == 0x202F;
}

bool isCurrency(char32_t c) {
    return c == U'$' || c == 0xA2 || c == 0xA3 || c == 0xA5 || c == 0x20AC || c == 0x20B9;
}

bool isAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// What a unit's words are written with: letters (π excepted, it is the keypad's constant),
// superscripts, degree, feet and inch marks, micro, temperature and currency signs.
bool isUnitLetter(char32_t c) {
    if (isAsciiLetter(c) || isCurrency(c)) {
        return true;
    }
    switch (c) {
        case 0xB0:    // °
        case 0xB2:    // ²
        case 0xB3:    // ³
        case 0xB5:    // µ
        case U'\'':
        case U'"':
        case 0x2032:  // ′
        case 0x2033:  // ″
        case 0x2103:  // ℃
        case 0x2109:  // ℉
        case 0x2126:  // Ω
            return true;
        default:
            break;
    }
    const bool latin = c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;
    const bool greek = c >= 0x391 && c <= 0x3C9 && c != 0x3C0;
    return latin || greek;
}

// The names the keys type: a word that is one of them is part of the expression, not a unit.
bool isKeypadName(const std::u32string& word) {
    static const std::array<std::u32string_view, 8> names{U"pi",  U"sqrt", U"sin", U"cos",
                                                          U"tan", U"log",  U"ln",  U"abs"};
    return std::find(names.begin(), names.end(), word) != names.end();
}

// Whether text[from..] is a unit: words ("ft", "yd³", "ft2", "sq.") joined by spaces, "/" or
// "·" ("cu yd", "ft/s", "lb/ft³"), none of them a name the keys type.
bool isUnit(const std::u32string& text, std::size_t from) {
    std::size_t i = from;
    while (true) {
        std::u32string word;
        while (i < text.size()) {
            const char32_t c = text[i];
            if (isUnitLetter(c)) {
                word += c;
            } else if ((c == U'2' || c == U'3') && !word.empty() && isAsciiLetter(word.back())) {
                word += c;  // ft2, m3
            } else {
                break;
            }
            ++i;
        }
        if (word.empty() || isKeypadName(word)) {
            return false;
        }
        if (i < text.size() && text[i] == U'.') {
            ++i;  // "in.", "sq."
        }
        if (i == text.size()) {
            return true;
        }
        if (text[i] == U'/' || text[i] == 0xB7) {
            ++i;
        } else if (isInnerSpace(text[i])) {
            while (i < text.size() && isInnerSpace(text[i])) {
                ++i;
            }
        } else {
            return false;
        }
    }
}

// The text without a unit that follows its last number or bracket.
std::u32string withoutTrailingUnit(const std::u32string& text) {
    for (std::size_t p = 1; p < text.size(); ++p) {
        if (!isUnitLetter(text[p])) {
            continue;
        }
        std::size_t before = p;
        while (before > 0 && isInnerSpace(text[before - 1])) {
            --before;
        }
        if (before == 0) {
            continue;
        }
        const char32_t last = text[before - 1];
        if (!isDigit(last) && last != U'.' && last != U')') {
            continue;
        }
        // 1e5 and 2e are a number's exponent, not a unit.
        if (before == p && (text[p] == U'e' || text[p] == U'E') && last != U')') {
            continue;
        }
        if (isUnit(text, p)) {
            return text.substr(0, before);
        }
    }
    return text;
}

// \d{1,3}(,\d{3})+(\.\d*)?
bool isGrouped(std::string_view run) {
    const std::size_t point = std::min(run.find('.'), run.size());
    for (std::size_t k = point + 1; k < run.size(); ++k) {
        if (!isDigit(static_cast<unsigned char>(run[k]))) {
            return false;
        }
    }
    return core::isThousandsGrouped(run.substr(0, point));
}

// Thousands separators: a run of digits and points holding a comma must be grouped in threes
// ("1,234", "12,345,678.9"); the commas are then dropped. Any other comma refuses the paste.
std::optional<std::string> withoutThousandsSeparators(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto inRun = [&](std::size_t k) {
            return k < text.size() && (isDigit(static_cast<unsigned char>(text[k])) ||
                                       text[k] == '.' || text[k] == ',');
        };
        if (!inRun(i)) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (inRun(end)) {
            ++end;
        }
        const std::string run = text.substr(i, end - i);
        if (run.find(',') != std::string::npos) {
            if (!isGrouped(run)) {
                return std::nullopt;
            }
            for (char c : run) {
                if (c != ',') {
                    out += c;
                }
            }
        } else {
            out += run;
        }
        i = end;
    }
    return out;
}

// Only what the keys type: the characters of "0123456789.+-*/^%()", the names and an exponent's
// "e" or "E" (of a copied result).
bool isKeypadText(const std::string& text) {
    static const std::string_view characters = "0123456789.+-*/^%()";
    static const std::array<std::string_view, 10> names{"pi",  "sqrt", "sin", "cos", "tan",
                                                        "log", "ln",   "abs", "e",   "E"};
    for (std::size_t i = 0; i < text.size();) {
        if (characters.find(text[i]) != std::string_view::npos) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && isAsciiLetter(static_cast<unsigned char>(text[end]))) {
            ++end;
        }
        const std::string_view word = std::string_view(text).substr(i, end - i);
        if (end == i || std::find(names.begin(), names.end(), word) == names.end()) {
            return false;
        }
        i = end;
    }
    return true;
}

// Whether `text` is exactly a number as the keys type it: \d+(\.\d*)? or \.\d+, then an
// optional exponent [eE][+-]?\d+.
bool isNumber(std::string_view text) {
    const auto digit = [&](std::size_t k) {
        return k < text.size() && isDigit(static_cast<unsigned char>(text[k]));
    };
    std::size_t i = 0;
    const std::size_t whole = i;
    while (digit(i)) {
        ++i;
    }
    const bool hasWhole = i > whole;
    if (i < text.size() && text[i] == '.') {
        ++i;
        const std::size_t fraction = i;
        while (digit(i)) {
            ++i;
        }
        if (!hasWhole && i == fraction) {
            return false;
        }
    } else if (!hasWhole) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const std::size_t exponent = i;
        while (digit(i)) {
            ++i;
        }
        if (i == exponent) {
            return false;
        }
    }
    return i == text.size();
}

// Where the longest ending of an expression that is a complete number starts (as the sign
// change finds it), or npos.
std::size_t trailingNumber(std::string_view text) {
    for (std::size_t start = 0; start < text.size(); ++start) {
        if (isNumber(text.substr(start))) {
            return start;
        }
    }
    return std::string_view::npos;
}

bool isOneOf(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> clean(std::string_view text) {
    std::u32string s = core::decodeUtf8(text);
    const auto first = std::find_if_not(s.begin(), s.end(), isSurroundingSpace);
    const auto last = std::find_if_not(s.rbegin(), s.rend(), isSurroundingSpace).base();
    s = first < last ? std::u32string(first, last) : std::u32string();

    // A leading currency sign, after the number's own sign if it has one: "$12.50", "-€ 3".
    const std::size_t signLength = !s.empty() && (s[0] == U'-' || s[0] == U'+' || s[0] == 0x2212);
    if (s.size() > signLength && isCurrency(s[signLength])) {
        std::size_t next = signLength + 1;
        while (next < s.size() && isInnerSpace(s[next])) {
            ++next;
        }
        s = s.substr(0, signLength) + s.substr(next);
    }
    s = withoutTrailingUnit(s);

    std::string ascii;
    ascii.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char32_t c = s[i];
        if (isInnerSpace(c)) {
            continue;
        }
        switch (c) {
            case 0xD7:  // ×
                ascii += '*';
                break;
            case 0xF7:  // ÷
                ascii += '/';
                break;
            case 0x2212:  // −
                ascii += '-';
                break;
            case 0x3C0:  // π
                ascii += "pi";
                break;
            case 0x221A:  // √, with or without its bracket
                ascii += "sqrt(";
                if (i + 1 < s.size() && s[i + 1] == U'(') {
                    ++i;
                }
                break;
            default:
                if (c >= 0x80) {
                    return std::nullopt;
                }
                ascii += static_cast<char>(c);
        }
    }
    if (ascii.empty()) {
        return std::nullopt;
    }
    auto grouped = withoutThousandsSeparators(ascii);
    if (!grouped || !isKeypadText(*grouped)) {
        return std::nullopt;
    }
    return grouped;
}

std::string withOperand(std::string_view expression, std::string_view operand) {
    const std::string text(expression);
    const std::string given(operand);
    const bool single = isNumber(!given.empty() && given[0] == '-' ? operand.substr(1) : operand);
    const std::string piece = single || text.empty() ? given : "(" + given + ")";
    const std::size_t start = trailingNumber(text);
    if (start == std::string_view::npos) {
        return text + piece;
    }
    std::string before = text.substr(0, start);
    if (!before.empty() && before.back() == '-' &&
        (before.size() == 1 || isOneOf(before[before.size() - 2], "+-*/^("))) {
        before.pop_back();
    }
    // Standing alone after all, the expression needs no brackets.
    return before.empty() ? given : before + piece;
}

}  // namespace plotwright::calculators::KeypadPaste
