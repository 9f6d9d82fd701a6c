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
            return std::sin(radians(argument()));
        }
        if (take("cos(")) {
            return std::cos(radians(argument()));
        }
        if (take("tan(")) {
            const double x = argument();
            // |x| is never negative, so fmod is the floored remainder, and it is exact.
            if (std::fmod(std::fabs(x), 180.0) == 90.0) {
                throw FormatError("Undefined tangent");
            }
            return std::tan(radians(x));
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
