/*
 * Checks how a typed field text becomes a number in the unit of its field. Three outcomes are told
 * apart: a value, no value for text that is not a usable number, and an ArgumentError for text
 * that can be read but does not fit the field or the grammar. Tables of rows are fed to
 * readNumberEntry with fields built by fieldIn, under US customary or metric rules. Accepted
 * values are compared exactly, so the expected ones follow the same order of multiplying, dividing
 * and rounding as the conversion.
 */
#include "calculators/number_entry.h"

#include <cmath>
#include <variant>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/number_text.h"

namespace plotwright::calculators {
namespace {

using core::Unit;
using core::UnitSystem;

constexpr auto us = UnitSystem::usCustomary;
constexpr auto metric = UnitSystem::metric;

// Every test field carries the same label and key; the label opens the expected messages as
// "Depth:", and the key is what the error reports as its name.
NumberEntryField fieldIn(Unit unit) {
    return {"Depth", unit, "depth"};
}

// (value × from) ÷ to, the order Quantity::to converts in, to 15 significant digits.
double converted(double value, double from, double to) {
    // Order and rounding both matter, because the results are compared for equality. For 3.5 m in
    // a foot field, 3.5 × 1 ÷ 0.3048 is kept as 11.4829396325459; dividing the factors first could
    // change the last digit.
    return *core::readNumber(core::precisionText((value * from) / to, 15));
}

// One entry that must be read. The system decides how commas are understood, and expected is in
// the unit of the field, whatever unit was typed.
struct Accepted {
    const char* text;
    Unit unit;
    UnitSystem system;
    double expected;
};

TEST(NumberEntry, ReadsMeasurementsSumsAndDecimalCommas) {
    const double ft = 0.3048;
    const double in = 0.0254;
    const double lb = 0.45359237;
    const double psi = core::factorOf(Unit::psi);
    const double gpm = core::factorOf(Unit::gallonPerMinute);
    // "12 ft 6 in" is 12.5 in a foot field and 150 in an inch field, which is why each row names
    // the field's unit. In "5'6" the bare number after the foot mark counts as inches, 5 + 6 ÷ 12.
    // "1,250" shows why the system is part of a row, being 1250 in US customary and 1.25 in
    // metric.
    const Accepted cases[] = {
        // Bare decimals are read as they always were, in either system.
        {" 7 ", Unit::inch, us, 7},
        {"-2.5e1", Unit::foot, metric, -25},
        {".5", Unit::one, us, 0.5},
        // Feet and inches in every common spelling.
        {"12 ft 6 in", Unit::foot, us, 12.5},
        {"12ft6in", Unit::foot, us, 12.5},
        {"12'6\"", Unit::foot, us, 12.5},
        {"12' 6\"", Unit::foot, us, 12.5},
        {"12′ 6″", Unit::foot, us, 12.5},
        {"5'6", Unit::foot, us, 5.5},
        {"12 feet 6 inches", Unit::foot, us, 12.5},
        {"12 ft 6 in", Unit::inch, us, 150},
        {"12 ft", Unit::foot, us, 12},
        {"3 in", Unit::inch, us, 3},
        {"-2 ft", Unit::foot, us, -2},
        // Other units of the field's kind, converted with their exact factors.
        {"3.5 m", Unit::foot, us, converted(3.5, 1, ft)},
        {"3.5M", Unit::foot, us, converted(3.5, 1, ft)},
        {"150 mm", Unit::inch, us, converted(150, 0.001, in)},
        {"25mm", Unit::inch, us, converted(25, 0.001, in)},
        {"2 yd", Unit::foot, us, converted(2, 0.9144, ft)},
        {"20 m²", Unit::squareFoot, us, converted(20, 1, 0.09290304)},
        {"20 m2", Unit::squareFoot, us, converted(20, 1, 0.09290304)},
        {"1.5 m³", Unit::cubicYard, us, converted(1.5, 1, 0.764554857984)},
        {"27 cu ft", Unit::cubicYard, us, converted(27, ft * ft * ft, 0.764554857984)},
        {"1 gal", Unit::liter, us, converted(1, 0.003785411784, 0.001)},
        {"276 kPa", Unit::psi, us, converted(276, 1000, psi)},
        {"3 bar", Unit::psi, us, converted(3, 100000, psi)},
        {"50 L/min", Unit::gallonPerMinute, us, converted(50, 0.001 / 60, gpm)},
        {"12 gpm", Unit::gallonPerMinute, us, 12},
        {"2 kg", Unit::pound, us, converted(2, 1, lb)},
        {"16 oz", Unit::pound, us, converted(16, lb / 16, lb)},
        {"500 g", Unit::pound, us, converted(500, 0.001, lb)},
        {"1 lb", Unit::gram, us, converted(1, lb, 0.001)},
        {"1200 kg/m³", Unit::poundPerCubicYard, us, converted(1200, 1, 0.5932764212577829)},
        {"1 h", Unit::minute, us, 60},
        {"15%", Unit::percent, us, 15},
        // Sums in the keypad's grammar.
        {"20+4", Unit::one, us, 24},
        {"3*12.5", Unit::foot, us, 37.5},
        {"(12+8)/2", Unit::inch, us, 10},
        {"3 × 4 − 2 ÷ 4", Unit::one, us, 11.5},
        {"-(2+3)", Unit::foot, us, -5},
        // Units on the terms of a sum, each term one measurement times or over plain numbers.
        {"12 ft + 6 in", Unit::foot, us, 12.5},
        {"12 ft − 6 in", Unit::foot, us, 11.5},
        {"3 × 2 yd", Unit::foot, us, 3 * converted(2, 0.9144, ft)},
        {"10 ft / 4", Unit::foot, us, 2.5},
        {"-2 ft + 8 in", Unit::inch, us, -16},
        {"1e3 ft", Unit::foot, us, 1000},
        // US customary: commas group thousands.
        {"1,250.5", Unit::foot, us, 1250.5},
        {"1,250", Unit::foot, us, 1250},
        {"12,345,678", Unit::one, us, 12345678},
        // Metric: a single comma without a point is the decimal separator.
        {"1,5", Unit::foot, metric, 1.5},
        {"1,250", Unit::foot, metric, 1.25},
        {"1,5 m", Unit::foot, metric, converted(1.5, 1, ft)},
        {"1,5 + 2,5", Unit::one, metric, 4},
        {"1.5", Unit::one, metric, 1.5},
        {"2,5e2", Unit::one, metric, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.system == metric ? " (metric)" : " (US)"));
        const auto value = readNumberEntry(c.text, fieldIn(c.unit), c.system);
        ASSERT_TRUE(value);
        // Plain equality, not a tolerance, so a change in the order of arithmetic or in the
        // rounding of conversions shows up here.
        EXPECT_EQ(*value, c.expected);
    }
    // The field's own unit is taken as it is, without a round trip through SI, and exact
    // conversions come out exact.
    EXPECT_EQ(readNumberEntry("0.1 ft", fieldIn(Unit::foot)), 0.1);
    EXPECT_EQ(readNumberEntry("7 in", fieldIn(Unit::inch)), 7.0);
    EXPECT_EQ(readNumberEntry("1 ft", fieldIn(Unit::inch)), 12.0);
    EXPECT_EQ(readNumberEntry("2 yd", fieldIn(Unit::foot)), 6.0);
    // 1 ÷ 0.0254 is 39.37007874015748…, and the expected value is that quotient at 15 significant
    // digits.
    EXPECT_EQ(readNumberEntry("1 m", fieldIn(Unit::inch)), 39.3700787401575);
}

// An empty result, not an exception, is required for these texts in both systems. They fail for
// different reasons: "1e999" is itself beyond the range of a double, while "1e308*10" has two
// readable numbers and overflows in the product. Powers and functions such as "2^3" and "sqrt(4)"
// are no part of a field's grammar.
TEST(NumberEntry, GivesNoNumberForTextThatIsNoNumber) {
    // The screens then show their own "Enter a valid number…" messages.
    const char* texts[] = {"",         "  ",       "abc",    "12 abc",   "ft",     "ft 12",
                           "Infinity", "NaN",      "-",      "+",        ".",      "1e",
                           "e3",       "1e999",    "0x10",   "½",        "(1+2",   "2^3",
                           "sqrt(4)",  "1e999 ft", "12 inx", "1e308*10", "5 ft ft"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(readNumberEntry(text, fieldIn(Unit::foot), us), std::nullopt);
        EXPECT_EQ(readNumberEntry(text, fieldIn(Unit::foot), metric), std::nullopt);
    }
}

// One entry that must be refused, with the full message. The text is given without outer spaces;
// the test adds them.
struct Refused {
    const char* text;
    Unit unit;
    UnitSystem system;
    const char* message;
};

TEST(NumberEntry, RefusesReadableMistakesWithAMessageNamingTheField) {
    // The messages quote the whole text even where one part is at fault: in "12 ft 3 lb" the feet
    // would fit, yet the text is called a mass. A US customary comma needs one to three digits
    // before the first group and exactly three in each group after it, so "1,5", "12,3456" and
    // "1250,500.5" all fail.
    const Refused cases[] = {
        {"3 kg", Unit::inch, us, "Depth: “3 kg” is a mass; enter a length."},
        {"3 kg", Unit::inch, metric, "Depth: “3 kg” is a mass; enter a length."},
        {"12 ft 3 lb", Unit::foot, us, "Depth: “12 ft 3 lb” is a mass; enter a length."},
        {"20 ft²", Unit::foot, us, "Depth: “20 ft²” is an area; enter a length."},
        {"2 L", Unit::squareFoot, us, "Depth: “2 L” is a volume; enter an area."},
        {"40 psi", Unit::gallonPerMinute, us, "Depth: “40 psi” is a pressure; enter a flow rate."},
        {"12 GPM", Unit::psi, us, "Depth: “12 GPM” is a flow rate; enter a pressure."},
        {"12 ft", Unit::one, us, "Depth: “12 ft” has a unit; enter a plain number."},
        {"12 ft", Unit::percent, us, "Depth: “12 ft” has a unit; enter a plain number."},
        {"15%", Unit::one, us, "Depth: “15%” has a unit; enter a plain number."},
        {"15%", Unit::foot, us, "Depth: “15%” has a unit; enter a length."},
        {"1,5", Unit::foot, us,
         "Depth: in “1,5” a comma can only separate thousands, as in 1,250.5; use a point for "
         "decimals."},
        {"12,3456", Unit::foot, us,
         "Depth: in “12,3456” a comma can only separate thousands, as in 1,250.5; use a point "
         "for decimals."},
        {"1250,500.5", Unit::foot, us,
         "Depth: in “1250,500.5” a comma can only separate thousands, as in 1,250.5; use a "
         "point for decimals."},
        {"1.250,5", Unit::foot, metric,
         "Depth: “1.250,5” has more than one decimal separator; in metric write 1,5 or 1.5."},
        {"1,250,5", Unit::foot, metric,
         "Depth: “1,250,5” has more than one decimal separator; in metric write 1,5 or 1.5."},
        {"5/0", Unit::foot, us, "Depth: “5/0” divides by zero."},
        {"12 ft / 0", Unit::foot, us, "Depth: “12 ft / 0” divides by zero."},
        {"12 ft + 6", Unit::foot, us,
         "Depth: in “12 ft + 6” give every term of the sum a unit, or none of them."},
        {"(12 ft + 6 in)/2", Unit::foot, us,
         "Depth: “(12 ft + 6 in)/2” has units inside brackets; write a sum of measurements such "
         "as 12 ft + 6 in."},
        {"2 ft * 3 ft", Unit::foot, us,
         "Depth: “2 ft * 3 ft” multiplies measurements; a measurement may only be multiplied or "
         "divided by a plain number."},
        {"24 / 2 ft", Unit::foot, us,
         "Depth: “24 / 2 ft” divides by a measurement; write a sum of measurements such as "
         "12 ft + 6 in."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // The added spaces prove that both the message and the reported value use the trimmed
            // text.
            readNumberEntry(std::string("  ") + c.text + " ", fieldIn(c.unit), c.system);
            // Reached when nothing was thrown; an accepted entry would otherwise pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const core::ArgumentError& error) {
            EXPECT_EQ(error.message(), c.message);
            EXPECT_EQ(error.name(), std::optional<std::string>("depth"));
            // The value is optional and holds a variant, so its presence is checked before it is
            // opened as a string.
            ASSERT_TRUE(error.invalidValue());
            EXPECT_EQ(std::get<std::string>(*error.invalidValue()), c.text) << "trimmed text";
        }
    }
}

TEST(NumberEntry, NamesEveryKindOfQuantity) {
    for (const auto& info : core::allUnits()) {
        const std::string kind = quantityKindText(info.dimension);
        EXPECT_TRUE(kind.starts_with("a ") || kind.starts_with("an ")) << info.name;
        // "a quantity" would satisfy the prefix check above, so it is ruled out separately; each
        // dimension in the unit table needs a more specific wording.
        EXPECT_NE(kind, "a quantity") << info.name;
    }
}

}  // namespace
}  // namespace plotwright::calculators
