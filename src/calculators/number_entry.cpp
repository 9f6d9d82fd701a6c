/*
 * Turns what a user types into a number field, such as "12 ft 6 in" or "(12+8)/2", into one double
 * in the field's unit. The text is first tried as a bare decimal; failing that, Reader splits it
 * into tokens, which are rewritten as plain arithmetic for KeypadExpression to evaluate.
 * Measurements are converted before they enter that arithmetic, so the evaluator sees numbers,
 * operators and brackets but no units. Failures take two routes: NotANumber is caught here and
 * becomes an empty result, while Reader::fail raises core::ArgumentError, which passes through to
 * the caller with a message to show. The unit table is built once and shared, and tokens point
 * into it.
 */
#include "calculators/number_entry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calculators/keypad_expression.h"
#include "core/errors.h"
#include "core/number_text.h"

namespace plotwright::calculators {

using core::Dimension;
using core::Unit;

namespace {

// One spelling of a unit. Only the typed text is lowered before the comparison, so the ASCII
// letters of an alias must be lower case here or it would not match anything.
struct TypedUnit {
    std::string_view alias;  // matched without regard to ASCII letter case
    Dimension dimension;
    double factor;  // to the SI base of the dimension, exact by definition
};

// These build the factors that the table does not take from core/units: a yard is 3 × 0.3048 =
// 0.9144 m and an ounce is 0.45359237 / 16 = 0.028349523125 kg.
constexpr double foot = 0.3048;
constexpr double pound = 0.45359237;

// Every unit a field accepts. Where core/units has the unit its factor is used, so a typed unit
// converts exactly as the calculators convert.
const std::vector<TypedUnit>& typedUnits() {
    // Built on the first call and not changed afterwards, so the TypedUnit pointers held by tokens
    // and the reference in inchUnit stay valid for the life of the program.
    static const std::vector<TypedUnit> units = [] {
        const auto f = [](Unit unit) { return core::factorOf(unit); };
        // Factors lead to the SI base of each dimension, with mass in kilograms: g/l is 0.001 kg
        // over 0.001 m³, hence 1.0, and kg/100 m² is 0.01. A space inside an alias is matched
        // literally, so "sq ft" needs exactly one.
        std::vector<TypedUnit> all = {
            // length
            {"m", Dimension::length, 1.0},
            {"metre", Dimension::length, 1.0},
            {"metres", Dimension::length, 1.0},
            {"meter", Dimension::length, 1.0},
            {"meters", Dimension::length, 1.0},
            {"cm", Dimension::length, 0.01},
            {"mm", Dimension::length, 0.001},
            {"km", Dimension::length, 1000.0},
            {"ft", Dimension::length, f(Unit::foot)},
            {"foot", Dimension::length, f(Unit::foot)},
            {"feet", Dimension::length, f(Unit::foot)},
            {"'", Dimension::length, f(Unit::foot)},
            {"′", Dimension::length, f(Unit::foot)},
            {"’", Dimension::length, f(Unit::foot)},
            {"in", Dimension::length, f(Unit::inch)},
            {"inch", Dimension::length, f(Unit::inch)},
            {"inches", Dimension::length, f(Unit::inch)},
            {"\"", Dimension::length, f(Unit::inch)},
            {"″", Dimension::length, f(Unit::inch)},
            {"”", Dimension::length, f(Unit::inch)},
            {"yd", Dimension::length, 3 * foot},
            {"yard", Dimension::length, 3 * foot},
            {"yards", Dimension::length, 3 * foot},
            // area
            {"m²", Dimension::area, f(Unit::squareMeter)},
            {"m2", Dimension::area, f(Unit::squareMeter)},
            {"sq m", Dimension::area, f(Unit::squareMeter)},
            {"ft²", Dimension::area, f(Unit::squareFoot)},
            {"ft2", Dimension::area, f(Unit::squareFoot)},
            {"sq ft", Dimension::area, f(Unit::squareFoot)},
            {"sqft", Dimension::area, f(Unit::squareFoot)},
            {"yd²", Dimension::area, 9 * (foot * foot)},
            {"yd2", Dimension::area, 9 * (foot * foot)},
            {"sq yd", Dimension::area, 9 * (foot * foot)},
            {"acre", Dimension::area, 4046.8564224},
            {"acres", Dimension::area, 4046.8564224},
            {"ha", Dimension::area, 10000.0},
            // volume
            {"m³", Dimension::volume, f(Unit::cubicMeter)},
            {"m3", Dimension::volume, f(Unit::cubicMeter)},
            {"yd³", Dimension::volume, f(Unit::cubicYard)},
            {"yd3", Dimension::volume, f(Unit::cubicYard)},
            {"cu yd", Dimension::volume, f(Unit::cubicYard)},
            {"ft³", Dimension::volume, foot * foot * foot},
            {"ft3", Dimension::volume, foot * foot * foot},
            {"cu ft", Dimension::volume, foot * foot * foot},
            {"l", Dimension::volume, f(Unit::liter)},
            {"liter", Dimension::volume, f(Unit::liter)},
            {"liters", Dimension::volume, f(Unit::liter)},
            {"litre", Dimension::volume, f(Unit::liter)},
            {"litres", Dimension::volume, f(Unit::liter)},
            {"ml", Dimension::volume, 0.000001},
            {"gal", Dimension::volume, f(Unit::usGallon)},
            {"gallon", Dimension::volume, f(Unit::usGallon)},
            {"gallons", Dimension::volume, f(Unit::usGallon)},
            // mass
            {"kg", Dimension::mass, f(Unit::kilogram)},
            {"g", Dimension::mass, f(Unit::gram)},
            {"mg", Dimension::mass, f(Unit::milligram)},
            {"lb", Dimension::mass, f(Unit::pound)},
            {"lbs", Dimension::mass, f(Unit::pound)},
            {"pound", Dimension::mass, f(Unit::pound)},
            {"pounds", Dimension::mass, f(Unit::pound)},
            {"oz", Dimension::mass, pound / 16},
            // time
            {"min", Dimension::time, f(Unit::minute)},
            {"minute", Dimension::time, f(Unit::minute)},
            {"minutes", Dimension::time, f(Unit::minute)},
            {"s", Dimension::time, 1.0},
            {"h", Dimension::time, 3600.0},
            {"hr", Dimension::time, 3600.0},
            {"hour", Dimension::time, 3600.0},
            {"hours", Dimension::time, 3600.0},
            // pressure
            {"psi", Dimension::pressure, f(Unit::psi)},
            {"pa", Dimension::pressure, f(Unit::pascal)},
            {"kpa", Dimension::pressure, 1000.0},
            {"bar", Dimension::pressure, 100000.0},
            // flow
            {"gpm", Dimension::flow, f(Unit::gallonPerMinute)},
            {"gal/min", Dimension::flow, f(Unit::gallonPerMinute)},
            {"l/min", Dimension::flow, 0.001 / 60},
            {"lpm", Dimension::flow, 0.001 / 60},
            {"l/s", Dimension::flow, 0.001},
            {"m³/h", Dimension::flow, 1.0 / 3600},
            {"m3/h", Dimension::flow, 1.0 / 3600},
            // velocity
            {"ft/s", Dimension::velocity, f(Unit::footPerSecond)},
            {"m/s", Dimension::velocity, f(Unit::meterPerSecond)},
            // precipitation rate
            {"in/hr", Dimension::precipitationRate, f(Unit::inchPerHour)},
            {"in/h", Dimension::precipitationRate, f(Unit::inchPerHour)},
            {"mm/h", Dimension::precipitationRate, 0.001 / 3600},
            {"mm/hr", Dimension::precipitationRate, 0.001 / 3600},
            // mass per volume
            {"mg/l", Dimension::massPerVolume, f(Unit::milligramPerLiter)},
            {"g/l", Dimension::massPerVolume, 1.0},
            {"kg/m³", Dimension::massPerVolume, f(Unit::kilogramPerCubicMeter)},
            {"kg/m3", Dimension::massPerVolume, f(Unit::kilogramPerCubicMeter)},
            {"lb/yd³", Dimension::massPerVolume, f(Unit::poundPerCubicYard)},
            {"lb/yd3", Dimension::massPerVolume, f(Unit::poundPerCubicYard)},
            // mass per area
            {"lb/1000 ft²", Dimension::massPerArea, f(Unit::poundPerThousandSquareFeet)},
            {"lb/1000ft²", Dimension::massPerArea, f(Unit::poundPerThousandSquareFeet)},
            {"lb/1000 ft2", Dimension::massPerArea, f(Unit::poundPerThousandSquareFeet)},
            {"lb/1000ft2", Dimension::massPerArea, f(Unit::poundPerThousandSquareFeet)},
            {"kg/m²", Dimension::massPerArea, f(Unit::kilogramPerSquareMeter)},
            {"kg/m2", Dimension::massPerArea, f(Unit::kilogramPerSquareMeter)},
            {"g/m²", Dimension::massPerArea, 0.001},
            {"g/m2", Dimension::massPerArea, 0.001},
            {"kg/100 m²", Dimension::massPerArea, 0.01},
            {"kg/100m²", Dimension::massPerArea, 0.01},
            {"kg/100 m2", Dimension::massPerArea, 0.01},
            {"kg/100m2", Dimension::massPerArea, 0.01},
            // a percentage field's own sign
            {"%", Dimension::dimensionless, 1.0},
        };
        // Longest first, so "mm" wins over "m" and "m/s" over "m".
        std::stable_sort(all.begin(), all.end(), [](const TypedUnit& a, const TypedUnit& b) {
            // Sizes count bytes, not characters, which is enough here: an alias that begins
            // another one is shorter in bytes too, so it is tried later.
            return a.alias.size() > b.alias.size();
        });
        return all;
    }();
    return units;
}

// Changes ASCII letters only, whatever the locale, so the bytes of signs such as ² or ′ pass
// through unchanged and can be compared one by one.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Works on a plain char, including the negative values that bytes of non-ASCII signs can have, for
// which std::isdigit would be undefined.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only these marks let a final number without a unit count as inches; "ft" and "foot" do not,
// although they have the same factor.
bool isFootMark(const TypedUnit& unit) {
    return unit.alias == "'" || unit.alias == "′" || unit.alias == "’";
}

// Looked up once in the shared table. The search result is dereferenced unchecked, so the "in"
// alias has to stay in typedUnits.
const TypedUnit& inchUnit() {
    static const TypedUnit& inch =
        *std::find_if(typedUnits().begin(), typedUnits().end(),
                      [](const TypedUnit& u) { return u.alias == "in"; });
    return inch;
}

// The kind decides which other member has meaning; the rest keep their defaults. A number token is
// not negative, because a minus is read as an operation of its own.
struct Token {
    enum Kind { number, unit, operation, open, close } kind;
    double value = 0;                  // number
    const TypedUnit* typed = nullptr;  // unit
    char op = 0;                       // '+', '-', '*', '/'
};

// Raised inside the reader when the text is not a number at all; readNumberEntry returns none.
struct NotANumber {};

// Splits one entry into tokens and words the errors about it. It applies the comma rules of the
// unit system while reading numbers, but leaves the grammar of sums and units to readNumberEntry.
class Reader {
public:
    Reader(std::string_view text, const NumberEntryField& field, core::UnitSystem system)
        : text_(text), field_(field), system_(system) {}

    // Reads from left to right. Anything that is not a blank, number, operator, bracket or known
    // unit ends the reading with NotANumber, so "12 apples" gives no value rather than 12.
    std::vector<Token> tokens() {
        std::vector<Token> out;
        std::size_t i = 0;
        while (i < text_.size()) {
            const char c = text_[i];
            if (c == ' ' || c == '\t') {
                ++i;
            } else if (isDigit(c) || (c == '.' && i + 1 < text_.size() && isDigit(text_[i + 1]))) {
                // number() takes i by reference and leaves it just past the digits, so it must not
                // be advanced again here; unitAt() below does the same.
                out.push_back({Token::number, number(i)});
            } else if (const auto op = operatorAt(i)) {
                out.push_back({Token::operation, 0, nullptr, op->first});
                i += op->second;
            } else if (c == '(') {
                out.push_back({Token::open});
                ++i;
            } else if (c == ')') {
                out.push_back({Token::close});
                ++i;
            } else if (const TypedUnit* unit = unitAt(i)) {
                out.push_back({Token::unit, 0, unit});
            } else {
                throw NotANumber{};
            }
        }
        return out;
    }

    // For text that is understood but not acceptable. The error carries the field's key and the
    // trimmed text, and the label opens the message. It is not a NotANumber, so the catch in
    // readNumberEntry lets it through.
    [[noreturn]] void fail(const std::string& message) const {
        throw core::ArgumentError(field_.label + ": " + message, field_.key,
                                  core::InvalidValue(std::string(text_)));
    }

    std::string quoted() const { return "“" + std::string(text_) + "”"; }

private:
    // Returns the operator as one of + - * / together with the byte length of the sign, since −, ×
    // and ÷ take several bytes and the caller has to skip all of them.
    std::optional<std::pair<char, std::size_t>> operatorAt(std::size_t i) const {
        static const std::pair<std::string_view, char> ops[] = {
            {"+", '+'}, {"-", '-'}, {"−", '-'}, {"*", '*'}, {"×", '*'}, {"/", '/'}, {"÷", '/'}};
        for (const auto& [sign, op] : ops) {
            if (text_.substr(i, sign.size()) == sign) {
                return std::pair{op, sign.size()};
            }
        }
        return std::nullopt;
    }

    // Returns the first alias that matches at i and moves i past it; on no match i is left alone.
    // Since longer aliases come first, "kg/m³" is taken whole and its slash is not read as a
    // division.
    const TypedUnit* unitAt(std::size_t& i) const {
        for (const TypedUnit& unit : typedUnits()) {
            const std::string_view alias = unit.alias;
            // Without this test the comparison below would read past the end of the text.
            if (i + alias.size() > text_.size()) {
                continue;
            }
            bool same = true;
            for (std::size_t k = 0; k < alias.size() && same; ++k) {
                same = lower(text_[i + k]) == alias[k];
            }
            // A word unit ends where the letters end: "in" is not the start of "inx".
            const std::size_t end = i + alias.size();
            // Applies only to aliases ending in a letter, so the 6 may follow directly in 12ft6in.
            // For "5 mins", "min" is refused because of the s and "m" because of the i, which
            // leaves no unit at all.
            if (same && !(isLetter(alias.back()) && end < text_.size() && isLetter(text_[end]))) {
                i = end;
                return &unit;
            }
        }
        return nullptr;
    }

    // Digits with points and commas, then an optional exponent; commas by the unit system.
    double number(std::size_t& i) {
        // The scan does not count points, so "1.2.3" is gathered whole and left for
        // core::readNumber to judge. A comma is taken only when a digit follows; a trailing one
        // stays behind and makes tokens() give up.
        const std::size_t start = i;
        while (i < text_.size() &&
               (isDigit(text_[i]) || text_[i] == '.' ||
                (text_[i] == ',' && i + 1 < text_.size() && isDigit(text_[i + 1])))) {
            ++i;
        }
        std::string mantissa(text_.substr(start, i - start));
        if (i + 1 < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
            // Looks ahead with j and moves i only once a digit is found, so an e without digits
            // after it is not swallowed as an exponent.
            std::size_t j = i + 1;
            if (j < text_.size() && (text_[j] == '+' || text_[j] == '-')) {
                ++j;
            }
            if (j < text_.size() && isDigit(text_[j])) {
                while (j < text_.size() && isDigit(text_[j])) {
                    ++j;
                }
                i = j;
            }
        }
        // Uses the length of the mantissa as typed, so it relies on withoutCommas working on a
        // copy. In US customary "1,250.5e2" is split into "1,250.5" and "e2" and read as 1250.5e2.
        const std::string exponent(
            text_.substr(start + mantissa.size(), i - start - mantissa.size()));
        const auto value = core::readNumber(withoutCommas(mantissa) + exponent);
        if (!value) {
            throw NotANumber{};
        }
        return *value;
    }

    // Gives the mantissa in the form core::readNumber is handed, with a point as the only
    // separator, or fails with a message when the commas do not fit the unit system.
    std::string withoutCommas(std::string mantissa) const {
        const auto commas = std::count(mantissa.begin(), mantissa.end(), ',');
        if (commas == 0) {
            return mantissa;
        }
        const auto point = mantissa.find('.');
        // The same text can mean different numbers: "1,250" is 1.25 in metric but 1250 in US
        // customary. Metric refuses "1,250.5" instead of guessing which sign is the decimal one.
        if (system_ == core::UnitSystem::metric) {
            if (commas > 1 || point != std::string::npos) {
                fail(quoted() +
                     " has more than one decimal separator; in metric write 1,5 or 1.5.");
            }
            std::replace(mantissa.begin(), mantissa.end(), ',', '.');
            return mantissa;
        }
        // Thousands: one to three digits, then groups of exactly three, all before the point.
        if (!core::isThousandsGrouped(std::string_view(mantissa).substr(0, point))) {
            fail("in " + quoted() +
                 " a comma can only separate thousands, as in 1,250.5; use a point for decimals.");
        }
        // The grouping has been checked, so the commas carry no more information: "1,250.5"
        // becomes "1250.5".
        mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), ','), mantissa.end());
        return mantissa;
    }

    // A view and, below, a reference: the text and the field must both outlive the Reader. It is a
    // local of readNumberEntry, whose arguments last for the whole call.
    std::string_view text_;
    const NumberEntryField& field_;
    core::UnitSystem system_;
};

// True for fields such as counts and percentages, where no measurement can be converted to the
// field's unit.
bool unitless(Unit unit) {
    return core::dimensionOf(unit) == Dimension::dimensionless;
}

// The keypad's evaluator with its errors turned into this reader's outcomes.
double evaluated(const std::string& expression, const Reader& reader) {
    try {
        return KeypadExpression::evaluate(expression);
    } catch (const core::FormatError&) {
        throw NotANumber{};
    } catch (const core::ArgumentError& error) {
        // Division by zero is recognised by the evaluator's exact wording. If that message changes
        // there, the user would get the generic "not a number" outcome instead of this one.
        if (error.message() == "Cannot divide by zero") {
            reader.fail(reader.quoted() + " divides by zero.");
        }
        throw NotANumber{};
    }
}

// A + or − right at the start or after another operator is a sign, not the start of a term.
bool isSign(const std::vector<Token>& tokens, std::size_t i) {
    // An opening bracket before the sign needs no case: the loop that calls this refuses brackets
    // before it could reach the sign.
    return i == 0 || tokens[i - 1].kind == Token::operation;
}

std::string numberText(double value) {
    // Shortest round-trip text in brackets, so a negative value stays one operand.
    return "(" + core::plainNumberText(value) + ")";
}

}  // namespace

// The article is part of the text because the messages put it straight after "is" or "enter", as
// in "is an area; enter a length."
std::string quantityKindText(Dimension dimension) {
    switch (dimension) {
        case Dimension::dimensionless:
            return "a plain number";
        case Dimension::length:
            return "a length";
        case Dimension::area:
            return "an area";
        case Dimension::volume:
            return "a volume";
        case Dimension::mass:
            return "a mass";
        case Dimension::time:
            return "a time";
        case Dimension::pressure:
            return "a pressure";
        case Dimension::flow:
            return "a flow rate";
        case Dimension::velocity:
            return "a speed";
        case Dimension::precipitationRate:
            return "a precipitation rate";
        case Dimension::massPerVolume:
            return "a mass per volume";
        case Dimension::massPerArea:
            return "a mass per area";
    }
    // Reached only by a value that is none of the listed dimensions. With no default label in the
    // switch, compilers can warn when a new dimension is left out.
    return "a quantity";
}

std::optional<double> readNumberEntry(std::string_view text, const NumberEntryField& field,
                                      core::UnitSystem system) {
    const std::string_view trimmed = core::trimWhiteSpace(text);
    // Bare decimals read exactly as they always have.
    if (const auto plain = core::readNumber(trimmed)) {
        return plain;
    }
    // Holds the trimmed view, so quoted messages and the error's invalid value leave out
    // surrounding blanks.
    Reader reader(trimmed, field, system);
    try {
        const std::vector<Token> tokens = reader.tokens();
        if (tokens.empty()) {
            return std::nullopt;
        }
        const bool hasUnits = std::any_of(tokens.begin(), tokens.end(),
                                          [](const Token& t) { return t.kind == Token::unit; });
        std::string expression;
        // Rebuilding the text from tokens removes the commas and the × ÷ − signs before the
        // evaluator sees it: metric "1,5 × 2" becomes "(1.5)*(2)". The result counts as being in
        // the field's unit, just like a bare number.
        if (!hasUnits) {
            for (const Token& t : tokens) {
                expression += t.kind == Token::number      ? numberText(t.value)
                              : t.kind == Token::operation ? std::string(1, t.op)
                              : t.kind == Token::open      ? "("
                                                           : ")";
            }
            return evaluated(expression, reader);
        }

        const Dimension wanted = core::dimensionOf(field.unit);
        const double targetFactor = core::factorOf(field.unit);
        // One value in the field's unit; the same unit is taken as it is, so 12 ft stays 12.
        const auto convert = [&](double value, const TypedUnit& typed) {
            // The percent sign is the only dimensionless alias. In a percentage field "25%" is
            // simply 25; in every other field it is reported as a unit that does not belong.
            if (typed.dimension == Dimension::dimensionless) {
                if (field.unit != Unit::percent) {
                    reader.fail(reader.quoted() + " has a unit; enter " + quantityKindText(wanted) +
                                ".");
                }
                return value;
            }
            // Tested before the kinds are compared, so a count field answers "6 in" with a request
            // for a plain number and not with a remark about lengths.
            if (unitless(field.unit)) {
                reader.fail(reader.quoted() + " has a unit; enter a plain number.");
            }
            if (typed.dimension != wanted) {
                reader.fail(reader.quoted() + " is " + quantityKindText(typed.dimension) +
                            "; enter " + quantityKindText(wanted) + ".");
            }
            // An exact comparison of doubles is intended: where the table asks core::factorOf for
            // the field's own unit, both sides are the same value, and the entry skips the
            // conversion and its rounding.
            if (typed.factor == targetFactor) {
                return value;
            }
            // The factors are binary approximations of exact decimal definitions, so 1 ft came
            // out as 12.000000000000002 in. A typed measurement has nowhere near 15 significant
            // digits, so rounding to 15 drops that noise and nothing the user wrote.
            const double raw = (value * typed.factor) / targetFactor;
            // Infinity and zero gain nothing from rounding to 15 digits. An infinite value is
            // caught by the caller's finite check.
            if (!std::isfinite(raw) || raw == 0) {
                return raw;
            }
            return core::readNumber(core::precisionText(raw, 15)).value_or(raw);
        };

        // term := sign* item (op item)*, item := number | measurement; one measurement a term,
        // never in a divisor, never in brackets.
        std::size_t i = 0;
        // These flags describe the term being read and are reset by endTerm, except termsWithout,
        // which stays set once any term has ended without a measurement.
        bool termHasMeasurement = false;
        bool termHasAny = false;
        bool afterDivide = false;
        bool termsWithout = false;
        const auto endTerm = [&] {
            // A term with nothing in it, as after the plus in "4 ft +", is not counted as lacking
            // a unit; the broken sum is left for the evaluator to judge.
            if (termHasAny && !termHasMeasurement) {
                termsWithout = true;
            }
            termHasMeasurement = false;
            termHasAny = false;
        };
        while (i < tokens.size()) {
            const Token& t = tokens[i];
            if (t.kind == Token::open || t.kind == Token::close) {
                reader.fail(reader.quoted() +
                            " has units inside brackets; write a sum of measurements such as "
                            "12 ft + 6 in.");
            }
            if (t.kind == Token::unit) {
                throw NotANumber{};  // a unit with no number before it
            }
            if (t.kind == Token::operation) {
                // Only a binary plus or minus ends a term. If the minus in "3 × -2 ft" did so too,
                // the 3 would be taken for a term without a unit and the entry refused.
                if ((t.op == '+' || t.op == '-') && !isSign(tokens, i)) {
                    endTerm();
                }
                afterDivide = t.op == '/';
                expression += t.op;
                ++i;
                continue;
            }
            // A number, perhaps the start of a measurement.
            if (i + 1 >= tokens.size() || tokens[i + 1].kind != Token::unit) {
                // This may be a factor, like the 3 in "3 × 2 yd", or a term that lacks its unit.
                // Which one is known only when the term ends, so it is just recorded here.
                expression += numberText(t.value);
                termHasAny = true;
                afterDivide = false;
                ++i;
                continue;
            }
            // Measurements written side by side, as in "12 ft 6 in", are gathered by the loop
            // below and count as one, so they do not trip this test.
            if (termHasMeasurement) {
                reader.fail(reader.quoted() +
                            " multiplies measurements; a measurement may only be multiplied or "
                            "divided by a plain number.");
            }
            if (afterDivide) {
                reader.fail(reader.quoted() +
                            " divides by a measurement; write a sum of measurements such as "
                            "12 ft + 6 in.");
            }
            // Neighbouring measurements are added up before anything is written to the expression,
            // so a factor or sign applies to the whole: in a foot field "3 × 5 ft 6 in" becomes
            // "(3)*(5.5)" = 16.5, and "-5'6" becomes "-(5.5)".
            double value = 0;
            while (i + 1 < tokens.size() && tokens[i].kind == Token::number &&
                   tokens[i + 1].kind == Token::unit) {
                const TypedUnit& typed = *tokens[i + 1].typed;
                value += convert(tokens[i].value, typed);
                i += 2;
                // 5'6 is five feet six inches.
                if (isFootMark(typed) && i + 1 == tokens.size() &&
                    tokens[i].kind == Token::number) {
                    // Applies only when the bare number is the last token. In an inch field 5'6
                    // gives 60 + 6 = 66. With a closing inch mark, the 6 has its own unit and the
                    // loop handles it.
                    value += convert(tokens[i].value, inchUnit());
                    ++i;
                }
            }
            // A large entry can overflow while it is converted. It is dropped here, before
            // infinity could be written into the expression as text.
            if (!std::isfinite(value)) {
                return std::nullopt;
            }
            expression += numberText(value);
            termHasMeasurement = true;
            termHasAny = true;
            afterDivide = false;
        }
        // The last term has no plus or minus after it to close it; without this call "4 ft + 20"
        // would pass with a bare 20.
        endTerm();
        if (termsWithout) {
            reader.fail("in " + reader.quoted() +
                        " give every term of the sum a unit, or none of them.");
        }
        // Every measurement is already in the field's unit, so the result needs no further
        // conversion: "12 ft + 6 in" in an inch field is "(144)+(6)" = 150.
        return evaluated(expression, reader);
    } catch (const NotANumber&) {
        return std::nullopt;
    }
}

}  // namespace plotwright::calculators
