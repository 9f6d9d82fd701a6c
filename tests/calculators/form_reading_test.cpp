/*
 * Covers the way from the texts of a calculator form to numbers and back again. One group of tests
 * reads single fields and whole forms through readField and readFields, and another turns texts
 * into lines with inputLines and recovers them with textsFromInputLines. Calculators are found by
 * their "Section/Title" id, so the expected labels, keys and units are those of the catalog.
 * Failures go mostly through argumentErrorOf, which hands back the caught error so that its
 * message, name and invalid value can be compared separately. Tests that loop over sections() also
 * take in calculators added to the catalog later.
 */
#include "calculators/form_reading.h"

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "entry_runner.h"

namespace plotwright::calculators {
namespace {

using testing::entryById;

// The texts a freshly opened form shows: every field at its default.
std::vector<std::string> defaultTexts(const CalculatorDefinition& entry) {
    std::vector<std::string> texts;
    for (const auto& input : entry.inputs) {
        texts.push_back(input.defaultText);
    }
    return texts;
}

// The ArgumentError that f raises; fails the test when it raises none.
core::ArgumentError argumentErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const core::ArgumentError& e) {
        return e;
    }
    // ADD_FAILURE records the failure but does not leave the function, so a placeholder error is
    // still returned and the caller's comparisons run against it.
    ADD_FAILURE() << "no ArgumentError";
    return core::ArgumentError("<no error>");
}

TEST(FormReading, InvalidNumberMessageQuotesTheLabelTypographically) {
    EXPECT_EQ(invalidNumberMessage("Depth"), "Enter a valid number for “Depth”.");
    EXPECT_EQ(invalidNumberMessage(""), "Enter a valid number for “”.");
}

TEST(FormReading, ReadFieldAcceptsDecimalLiteralsAfterTrimming) {
    const NumberInput depth{"depth", "Depth", "3", "in"};
    const struct {
        const char* text;
        double expected;
    } accepted[] = {
        {"7", 7.0},   {"  7 ", 7.0}, {"\t7\n", 7.0},   {" 7\u00a0", 7.0},
        {".5", 0.5},  {"5.", 5.0},   {"1e3", 1000.0},  {"2.5E-2", 0.025},
        {"-3", -3.0}, {"+4", 4.0},   {"-0.75", -0.75}, {"0", 0.0},
    };
    // The comparison is exact: "2.5E-2" must give the very double that the literal 0.025 gives.
    // Tabs, newlines and the no-break space U+00A0 count as white space to trim.
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readField(depth, c.text), c.expected);
    }
}

TEST(FormReading, ReadFieldRejectsEverythingElseNamingTheField) {
    const NumberInput depth{"depth", "Depth", "3", "in", false, core::Unit::inch};
    // Near misses matter here: "1e" has no exponent digits, "e3" has no digits before the
    // exponent, and "1e999" is well formed but too large for a double, so it must be refused and
    // not become infinity.
    const char* rejected[] = {"12 abc", "Infinity", "-Infinity", "NaN", "",      "",     "   ", "-",
                              "+",      ".",        "1e",        "e3",  "1e999", "0x10", "½"};
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        const core::ArgumentError error = argumentErrorOf([&] { readField(depth, text); });
        EXPECT_EQ(error.message(), "Enter a valid number for “Depth”.");
        EXPECT_EQ(error.name(), std::optional<std::string>("depth"));
        // These two checks are fatal because the next line dereferences the optional and takes the
        // string out of the variant.
        ASSERT_TRUE(error.invalidValue());
        ASSERT_TRUE(std::holds_alternative<std::string>(*error.invalidValue()));
        // The error carries the raw text, so the entry of three spaces comes back as three spaces
        // even though reading trims it.
        EXPECT_EQ(std::get<std::string>(*error.invalidValue()), text) << "the text as typed";
    }
}

// Typed units, sums and grouping reach every form through readField; a unit of the wrong kind
// or a misplaced comma is named with the field.
TEST(FormReading, ReadFieldTakesUnitsSumsAndSeparatorsInTheFieldsUnit) {
    const CalculatorDefinition& volume = *entryById("Landscape/Material volume").calculator;
    const NumberInput& area = volume.inputs[0];
    const NumberInput& depth = volume.inputs[1];
    // The numbers expected below are inches and square feet, so a change of unit in the catalog
    // stops the test here and not in a series of puzzling mismatches.
    ASSERT_EQ(depth.unit, core::Unit::inch);
    ASSERT_EQ(area.unit, core::Unit::squareFoot);
    EXPECT_EQ(readField(depth, "3 in"), 3.0);
    // 75 mm is 0.075 m, and divided by 0.0254 m per inch that is about 2.9528 in. The conversion
    // rounds, hence the comparison with a small tolerance.
    EXPECT_DOUBLE_EQ(readField(depth, "75 mm"), (75 * 0.001) / 0.0254);
    EXPECT_EQ(readField(depth, "1 ft"), 12.0);
    // Multiplication binds before addition: 20*40 is 800, and 200 more makes 1000.
    EXPECT_EQ(readField(area, "20*40+200"), 1000.0);
    EXPECT_EQ(readField(area, "1,000"), 1000.0);
    // The unit system decides what a comma means. With metric "2,5" is 2.5, while the same text
    // read without that argument is refused further down.
    EXPECT_EQ(readField(depth, "2,5", core::UnitSystem::metric), 2.5);
    EXPECT_EQ(readFields(volume, {"10 * 100", "2,5"}, core::UnitSystem::metric),
              (ComputeInputs{{"area", 1000.0}, {"depth", 2.5}}));

    const core::ArgumentError mass = argumentErrorOf([&] { readField(depth, "3 kg"); });
    EXPECT_EQ(mass.message(), "Depth: “3 kg” is a mass; enter a length.");
    EXPECT_EQ(mass.name(), std::optional<std::string>("depth"));
    const core::ArgumentError comma = argumentErrorOf([&] { readField(depth, "2,5"); });
    EXPECT_EQ(comma.message(),
              "Depth: in “2,5” a comma can only separate thousands, as in 1,250.5; use a point "
              "for decimals.");
}

TEST(FormReading, ReadFieldsReadsEveryFieldByKey) {
    const CalculatorDefinition& entry = *entryById("Landscape/Material volume").calculator;
    EXPECT_EQ(readFields(entry, defaultTexts(entry)),
              (ComputeInputs{{"area", 1000.0}, {"depth", 3.0}}));
    // Reading does not judge the range: a depth of -2 comes through as a number, and refusing it
    // is left to the calculation.
    EXPECT_EQ(readFields(entry, {" 250.5 ", "-2"}),
              (ComputeInputs{{"area", 250.5}, {"depth", -2.0}}));
}

TEST(FormReading, ReadFieldsStopsAtTheFirstInvalidFieldInDisplayOrder) {
    // Display order is not key order here: "pressure" is shown before "elevation".
    const CalculatorDefinition& entry = *entryById("Irrigation/Pressure and elevation").calculator;
    ASSERT_EQ(entry.inputs.size(), 2u);
    ASSERT_EQ(entry.inputs[0].key, "pressure");
    ASSERT_EQ(entry.inputs[1].key, "elevation");

    // Both texts are invalid, so the error shows which field is read first. Going by sorted keys
    // would report "elevation".
    const core::ArgumentError both = argumentErrorOf([&] { readFields(entry, {"x", "1;5"}); });
    EXPECT_EQ(both.message(), invalidNumberMessage("Starting pressure"));
    EXPECT_EQ(both.name(), std::optional<std::string>("pressure"));
    EXPECT_EQ(std::get<std::string>(both.invalidValue().value()), "x");

    // With a valid first text the reading moves on, and the error names the second field and
    // carries its text.
    const core::ArgumentError second = argumentErrorOf([&] { readFields(entry, {"55", "1;5"}); });
    EXPECT_EQ(second.message(), invalidNumberMessage("Elevation gain (negative = downhill)"));
    EXPECT_EQ(second.name(), std::optional<std::string>("elevation"));
    EXPECT_EQ(std::get<std::string>(second.invalidValue().value()), "1;5");
}

TEST(FormReading, ReadFieldsAndInputLinesWantOneTextPerField) {
    const CalculatorDefinition& entry = *entryById("Landscape/Material volume").calculator;
    // Too few and too many texts are both refused, so a text can't silently go to the wrong field
    // or be dropped.
    EXPECT_THROW(readFields(entry, {"1000"}), core::ArgumentError);
    EXPECT_THROW(readFields(entry, {"1000", "3", "4"}), core::ArgumentError);
    EXPECT_THROW(inputLines(entry, {}), core::ArgumentError);
}

TEST(FormReading, InputLinesShowLabelTrimmedTextAndUnit) {
    const CalculatorDefinition& volume = *entryById("Landscape/Material volume").calculator;
    EXPECT_EQ(inputLines(volume, defaultTexts(volume)),
              (std::vector<std::string>{"Area: 1000 ft²", "Depth: 3 in"}));
    // The line keeps the notation of the entry: "1e3" is not rewritten as 1000, nor ".5" as 0.5.
    EXPECT_EQ(inputLines(volume, {"  1e3\t", " .5 "}),
              (std::vector<std::string>{"Area: 1e3 ft²", "Depth: .5 in"}))
        << "the text as typed, only trimmed";

    // Without a unit label the line ends with the number.
    const CalculatorDefinition& addition = *entryById("Basic/Addition").calculator;
    ASSERT_TRUE(addition.inputs[0].unitLabel.empty());
    EXPECT_EQ(inputLines(addition, {" 25 ", "7"}),
              (std::vector<std::string>{"First value: 25", "Second value: 7"}));
}

// Every form of the catalog gives its texts back from its own recorded lines; a line that no
// longer names an input leaves that input without a text.
TEST(FormReading, RecordedLinesGiveTheTextsBack) {
    for (const auto& section : sections()) {
        for (const auto& entry : section.calculators) {
            std::vector<std::string> texts;
            for (std::size_t i = 0; i < entry.inputs.size(); ++i) {
                // Neighbouring fields get different texts so that a swap would show, and the
                // padded one proves that the recorded line holds the trimmed text.
                texts.push_back(i % 2 == 0 ? "-1.5e3" : " 7 ");
            }
            std::vector<std::optional<std::string>> expected;
            for (const auto& text : texts) {
                expected.emplace_back(core::trimWhiteSpace(text));
            }
            EXPECT_EQ(textsFromInputLines(entry, inputLines(entry, texts)), expected)
                << entry.title;
        }
    }
    const CalculatorDefinition& volume = *entryById("Landscape/Material volume").calculator;
    // Lines are matched by label and not by position: the depth line comes first, yet its text
    // lands in the second slot. The unit is cut off, leaving "4".
    EXPECT_EQ(textsFromInputLines(volume, {"Depth: 4 in", "Area (old label): 9 ft²"}),
              (std::vector<std::optional<std::string>>{std::nullopt, "4"}));
    // The unit is removed only when it is the field's own label after a space, so "12 m²" and
    // "2in" both stay whole.
    EXPECT_EQ(textsFromInputLines(volume, {"Area: 12 m²", "Depth: 2in"}),
              (std::vector<std::optional<std::string>>{"12 m²", "2in"}))
        << "a changed unit stays in the text, which then fails to read as a number";
}

// Every field knows the unit its label shows, so its own unit typed after a number changes
// nothing, and a unit of another kind is refused naming the field.
TEST(FormReading, EveryFieldReadsItsOwnUnitLabel) {
    for (const auto& section : sections()) {
        for (const auto& entry : section.calculators) {
            for (const auto& input : entry.inputs) {
                SCOPED_TRACE(entry.title + " " + input.key);
                if (input.unitLabel.empty()) {
                    EXPECT_EQ(input.unit, core::Unit::one);
                    continue;
                }
                EXPECT_EQ(readField(input, "2.5 " + input.unitLabel), 2.5);
                // The unit may follow the number without a space and inside a product: 2.5 of the
                // unit times 2 reads as 5.
                EXPECT_EQ(readField(input, "2.5" + input.unitLabel + "*2"), 5.0);
                // The probe must be of another dimension than the field. Psi serves for all but
                // pressure fields, which get feet instead.
                const bool pressure = core::dimensionOf(input.unit) == core::Dimension::pressure;
                try {
                    readField(input, pressure ? "2 ft" : "2 psi");
                    ADD_FAILURE() << "a unit of another kind was taken";
                } catch (const core::ArgumentError& error) {
                    // Only the start is compared, because the rest of the message depends on the
                    // kinds of unit involved.
                    EXPECT_TRUE(error.message().starts_with(input.label + ": “2 "))
                        << error.message();
                }
            }
        }
    }
}

TEST(FormReading, SignControlsBelongToElevationAndRise) {
    std::vector<std::string> signedFields;
    for (const auto& section : sections()) {
        for (const auto& entry : section.calculators) {
            for (const auto& input : entry.inputs) {
                if (input.signButton) {
                    signedFields.push_back(calculatorId(section, entry) + " " + input.key);
                }
            }
        }
    }
    // The list is in catalog order, so it fails when a sign button is added, removed or moved to
    // another field, and also when these two calculators change places.
    EXPECT_EQ(signedFields, (std::vector<std::string>{"Irrigation/Pressure and elevation elevation",
                                                      "Landscape/Slope / grade rise"}));
}

}  // namespace
}  // namespace plotwright::calculators
