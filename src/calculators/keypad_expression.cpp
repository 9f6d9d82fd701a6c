#include "calculators/keypad_expression.h"

#include <cmath>
#include <limits>
#include <string>

#include "calculators/basic_math.h"
#include "core/errors.h"
#include "core/number_text.h"

namespace plotwright::calculators::KeypadExpression {
namespace {

using core::FormatError;

constexpr double pi = 3.141592653589793;
constexpr double ln10 = 2.302585092994046;

#ifdef _WIN32
// MinGW's sin and cos are the x87 instructions, whose own argument reduction uses a short pi:
// cos(90°) came out as 6.12303e-17 instead of 6.12323e-17. The reduction by pi/2 is therefore
// done here with pi/2 in four parts (exact for |x| below about 1.6e6 radians) and the instructions
// only see |r| <= pi/4, where they are accurate. Elsewhere the C library is used as it is.
struct Reduced {
    double r;
    int quadrant;
};

bool reduce(double x, Reduced& out) {
    constexpr double twoOverPi = 6.36619772367581382433e-01;
    constexpr double pio2Part1 = 1.57079632673412561417e+00;  // first 33 bits of pi/2
    constexpr double pio2Part2 = 6.07710050630396597660e-11;  // next 33 bits
    constexpr double pio2Part3 = 2.02226624871116645580e-21;  // next 33 bits
    constexpr double pio2Tail = 8.47842766036889956997e-32;   // the rest
    if (!(std::fabs(x) < 1.5e6)) {
        return false;
    }
    const double n = std::nearbyint(x * twoOverPi);
    // The first two products are exact and x - n * pio2Part1 is exact; the small parts are summed
    // before they meet r, so r is rounded once.
    out.r = ((x - n * pio2Part1) - n * pio2Part2) - (n * pio2Part3 + n * pio2Tail);
    out.quadrant = static_cast<int>(static_cast<long long>(n) & 3);
    return true;
}

double sine(double x) {
    Reduced d{};
    if (!reduce(x, d)) {
        return std::sin(x);
    }
    switch (d.quadrant) {
        case 0:
            return std::sin(d.r);
        case 1:
            return std::cos(d.r);
        case 2:
            return -std::sin(d.r);
        default:
            return -std::cos(d.r);
    }
}

double cosine(double x) {
    Reduced d{};
    if (!reduce(x, d)) {
        return std::cos(x);
    }
    switch (d.quadrant) {
        case 0:
            return std::cos(d.r);
        case 1:
            return -std::sin(d.r);
        case 2:
            return -std::cos(d.r);
        default:
            return std::sin(d.r);
    }
}

double tangent(double x) {
    Reduced d{};
    if (!reduce(x, d)) {
        return std::tan(x);
    }
    return (d.quadrant & 1) == 0 ? std::tan(d.r) : -1 / std::tan(d.r);
}
#else
double sine(double x) {
    return std::sin(x);
}
double cosine(double x) {
    return std::cos(x);
}
double tangent(double x) {
    return std::tan(x);
}
#endif

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads one expression while parsing it: no token list, no tree. Every two-operand step, power
// and square root goes through BasicMath so the keypad reports that family's errors.
class Parser {
public:
    explicit Parser(std::string text) : text_(std::move(text)) {}

    double sum() {
        double value = product();
        while (position_ < text_.size()) {
            const char c = text_[position_];
            if (c != '+' && c != '-') {
                break;
            }
            ++position_;
            const double operand = product();
            value = arithmetic(c == '+' ? BasicOperation::add : BasicOperation::subtract, value,
                               operand);
        }
        return value;
    }

    bool atEnd() const { return position_ == text_.size(); }

private:
    // Counts the active levels of `unary`, which every recursive path passes through.
    class Depth {
    public:
        explicit Depth(int& depth) : depth_(depth) {
            if (++depth_ > maxNesting) {
                throw FormatError("Expression is nested too deeply");
            }
        }
        ~Depth() { --depth_; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;

    private:
        int& depth_;
    };

    // Out of line so the CalculationResult lives in a leaf frame and not in every level of the
    // recursion: a level then takes about 120 bytes of stack at -O2.
    [[gnu::noinline]] static double arithmetic(BasicOperation operation, double a, double b) {
        return BasicMath::calculate(operation, a, b).quantity.value();
    }
    [[gnu::noinline]] static double power(double base, double exponent) {
        return BasicMath::power(base, exponent).quantity.value();
    }
    [[gnu::noinline]] static double squareRoot(double x) {
        return BasicMath::squareRoot(x).quantity.value();
    }

    bool take(std::string_view token) {
        if (std::string_view(text_).substr(position_, token.size()) != token) {
            return false;
        }
        position_ += token.size();
        return true;
    }

    double product() {
        double value = unary();
        while (position_ < text_.size()) {
            const char c = text_[position_];
            if (c != '*' && c != '/') {
                break;
            }
            ++position_;
            const double operand = unary();
            value = arithmetic(c == '*' ? BasicOperation::multiply : BasicOperation::divide, value,
                               operand);
        }
        return value;
    }

    double unary() {
        const Depth depth(depth_);
        if (take("-")) {
            return -unary();
        }
        if (take("+")) {
            return unary();
        }
        const double base = postfix();
        if (take("^")) {
            const double exponent = unary();
            return power(base, exponent);
        }
        return base;
    }

    double postfix() {
        double value = atom();
        while (take("%")) {
            value = value / 100;
        }
        return value;
    }

    void closeBracket() {
        if (!take(")")) {
            throw FormatError("Missing closing parenthesis");
        }
    }

    double atom() {
        if (take("(")) {
            const double value = sum();
            closeBracket();
            return value;
        }
        if (take("pi")) {
            return pi;
        }
        if (take("sqrt(")) {
            return squareRoot(argument());
        }
        if (take("sin(")) {
            return sine(radians(argument()));
        }
        if (take("cos(")) {
            return cosine(radians(argument()));
        }
        if (take("tan(")) {
            const double x = argument();
            // |x| is never negative, so fmod is the floored remainder, and it is exact.
            if (std::fmod(std::fabs(x), 180.0) == 90.0) {
                throw FormatError("Undefined tangent");
            }
            return tangent(radians(x));
        }
        if (take("log(")) {
            return std::log(argument()) / ln10;
        }
        if (take("ln(")) {
            return std::log(argument());
        }
        if (take("abs(")) {
            return std::fabs(argument());
        }
        return number();
    }

    double argument() {
        const double x = sum();
        closeBracket();
        return x;
    }

    static double radians(double degrees) { return (degrees * pi) / 180; }

    // (?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)? from the current position.
    double number() {
        const size_t start = position_;
        size_t i = position_;
        const size_t n = text_.size();
        size_t digits = 0;
        for (; i < n && isDigit(text_[i]); ++i) {
            ++digits;
        }
        if (i < n && text_[i] == '.') {
            size_t j = i + 1;
            size_t fraction = 0;
            for (; j < n && isDigit(text_[j]); ++j) {
                ++fraction;
            }
            if (digits > 0 || fraction > 0) {
                digits += fraction;
                i = j;
            }
        }
        if (digits == 0) {
            throw FormatError("Enter a number or complete the expression");
        }
        if (i < n && (text_[i] == 'e' || text_[i] == 'E')) {
            size_t j = i + 1;
            if (j < n && (text_[j] == '+' || text_[j] == '-')) {
                ++j;
            }
            if (j < n && isDigit(text_[j])) {
                while (j < n && isDigit(text_[j])) {
                    ++j;
                }
                i = j;
            }
        }
        position_ = i;
        // The matched text is a decimal literal, so the field reader refuses it only when it
        // overflows; the expression then carries infinity on to its own checks.
        const auto value = core::readNumber(std::string_view(text_).substr(start, i - start));
        return value ? *value : std::numeric_limits<double>::infinity();
    }

    const std::string text_;
    size_t position_ = 0;
    int depth_ = 0;
};

}  // namespace

double evaluate(std::string_view expression) {
    std::string text;
    text.reserve(expression.size());
    for (char c : expression) {
        if (c != ' ') {
            text.push_back(c);
        }
    }
    Parser parser(std::move(text));
    const double value = parser.sum();
    if (!parser.atEnd()) {
        throw FormatError("Unexpected input");
    }
    if (!std::isfinite(value)) {
        throw FormatError("Result is not finite");
    }
    return value;
}

}  // namespace plotwright::calculators::KeypadExpression
