// Every form calculator, every input, in both unit systems: a metric answer is the US customary
// answer converted, US customary texts are what they always were, and no metric line carries a
// US customary unit.

#include <cmath>
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calculators/catalog.h"
#include "calculators/form_reading.h"
#include "core/calculation_result.h"
#include "core/display_policy.h"
#include "core/number_text.h"

namespace plotwright::calculators {
namespace {

using core::UnitSystem;

// One calculator run: which calculator, and one text per input in the order of its inputs. The
// calculator is borrowed from the catalog that sections() hands out, so a case is usable only
// while that catalog stays in place.
struct Case {
    std::string id;
    const CalculatorDefinition* entry;
    std::vector<std::string> usTexts;
};

// The defaults, and then each input in turn scaled, so every input moves the answer once.
std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const auto& section : sections()) {
        for (const auto& entry : section.calculators) {
            if (!entry.isForm() || section.key == "basic") {
                continue;
            }
            std::vector<std::string> defaults;
            for (const auto& input : entry.inputs) {
                defaults.push_back(input.defaultText);
            }
            const std::string id = calculatorId(section, entry);
            // A calculator with n inputs yields n + 1 cases, so two inputs give three: the
            // defaults, then one case per input with the others left at their defaults. The input
            // key in the id tells which one moved when a check fails.
            cases.push_back({id + " defaults", &entry, defaults});
            for (std::size_t i = 0; i < entry.inputs.size(); ++i) {
                std::vector<std::string> texts = defaults;
                // Reading the default must succeed, since the result is dereferenced without a
                // check.
                const double value = *core::readNumber(defaults[i]);
                // Scaling would leave a zero where it was, so a zero default becomes 1.75 instead;
                // a default of 20 becomes about 27.4.
                texts[i] = core::plainNumberText(value == 0 ? 1.75 : value * 1.37);
                cases.push_back({id + " " + entry.inputs[i].key, &entry, texts});
            }
        }
    }
    return cases;
}

// The US customary texts typed again as a metric user would, in the units the fields show.
std::vector<std::string> metricTexts(const Case& c) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < c.usTexts.size(); ++i) {
        const double us = *core::readNumber(c.usTexts[i]);
        texts.push_back(
            core::plainNumberText(toShownUnit(c.entry->inputs[i], us, UnitSystem::metric)));
    }
    return texts;
}

// The numbers of a text, and the text with each number replaced by "#".
struct Numbers {
    // For "Depth = 76.2 mm" found holds "76.2" and shape is "Depth = # mm", so words and units can
    // be compared exactly while the figures get a tolerance.
    std::vector<std::string> found;
    std::string shape;
};

Numbers numbersOf(const std::string& text) {
    Numbers out;
    for (std::size_t i = 0; i < text.size();) {
        // A hyphen belongs to the number when a digit follows it directly, so "-2.5" is one
        // number; otherwise it stays in the shape. The casts matter because the bytes of "²" or
        // "³" may be negative as char, which isdigit does not allow.
        const bool sign = text[i] == '-' && i + 1 < text.size() &&
                          std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (sign || std::isdigit(static_cast<unsigned char>(text[i]))) {
            std::size_t end = i + (sign ? 1 : 0);
            // A comma or an exponent letter ends the number, so "1,250" gives "1" and "250".
            while (end < text.size() &&
                   (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) {
                ++end;
            }
            out.found.push_back(text.substr(i, end - i));
            out.shape += '#';
            i = end;
        } else {
            out.shape += text[i++];
        }
    }
    return out;
}

// Equal to the last printed digit; a figure that lands on a rounding tie in one system and a
// hair beside it in the other may differ by one in that digit, never more.
void expectSameFigures(const std::string& metric, const std::string& converted,
                       const std::string& where) {
    if (metric == converted) {
        return;
    }
    const Numbers a = numbersOf(metric);
    const Numbers b = numbersOf(converted);
    // ASSERT_EQ leaves this helper on a mismatch, which keeps the index loop below within both
    // lists; the calling test goes on with its next comparison.
    ASSERT_EQ(a.found.size(), b.found.size()) << where << "\n" << metric << "\n" << converted;
    EXPECT_EQ(a.shape, b.shape) << where;
    for (std::size_t i = 0; i < a.found.size(); ++i) {
        const auto point = a.found[i].find('.');
        // One step in the last printed digit: "7.079" has three digits after the point, giving
        // 0.001, and a number without a point gives 1.
        const double unit =
            point == std::string::npos
                ? 1
                : std::pow(10.0, -static_cast<int>(a.found[i].size() - point - 1));
        // The small factor absorbs binary rounding in the subtraction: 1.1 - 1.0 comes out a hair
        // above 0.1 and would fail against the bare unit.
        EXPECT_LE(std::abs(std::stod(a.found[i]) - std::stod(b.found[i])), unit * 1.0001)
            << where << "\n" << metric << "\n" << converted;
    }
}

// Whether a US customary unit stands in the text as a unit (after a number or a space).
bool carriesUsUnit(const std::string& text) {
    for (const std::string unit : {"ft", "in", "yd", "lb", "psi", "GPM", "US gal"}) {
        // The search resumes one byte after each hit, because an early hit inside a word must not
        // hide a real unit later in the text.
        for (auto at = text.find(unit); at != std::string::npos; at = text.find(unit, at + 1)) {
            const bool before =
                at == 0 || text[at - 1] == ' ' || std::isdigit(static_cast<unsigned char>(text[at - 1]));
            const std::size_t end = at + unit.size();
            // Checking both sides is what lets "internal" pass although it begins with "in". The
            // superscripts are compared as two bytes, their length in UTF-8. A separate word "in"
            // between spaces counts as a unit too, so metric texts have to do without it.
            const bool after = end == text.size() ||
                               std::string(" /.,;)").find(text[end]) != std::string::npos ||
                               text.compare(end, 2, "²") == 0 || text.compare(end, 2, "³") == 0;
            if (before && after) {
                return true;
            }
        }
    }
    return false;
}

TEST(MetricTable, MetricAnswersAreTheUsAnswersConverted) {
    const auto cases = allCases();
    // Guards against a catalog that yields few or no cases, with which the loop would pass without
    // checking much.
    ASSERT_GT(cases.size(), 60u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto usResult =
            c.entry->compute(readFields(*c.entry, c.usTexts, UnitSystem::usCustomary));
        const auto metricResult =
            c.entry->compute(readFields(*c.entry, metricTexts(c), UnitSystem::metric));
        for (int decimals : {0, 2, 3, 4, 6}) {
            // Both results are printed in metric: the US one has to be converted for display,
            // while the metric run started from converted field texts. Agreement ties the two
            // paths together.
            expectSameFigures(metricResult.formatted(decimals, UnitSystem::metric),
                              usResult.formatted(decimals, UnitSystem::metric), c.id);
        }
        const auto metricSteps = metricResult.stepTexts(UnitSystem::metric);
        const auto convertedSteps = usResult.stepTexts(UnitSystem::metric);
        ASSERT_EQ(metricSteps.size(), convertedSteps.size());
        for (std::size_t i = 0; i < metricSteps.size(); ++i) {
            expectSameFigures(metricSteps[i], convertedSteps[i], c.id);
        }
    }
}

TEST(MetricTable, UsTextsAreTheRecordedOnesAndMetricTextsCarryNoUsUnit) {
    // The detector is tried on known texts first, since the loop below would also pass if it never
    // found anything.
    ASSERT_TRUE(carriesUsUnit("Area = 900.00 ft²") && carriesUsUnit("12.0000 GPM") &&
                carriesUsUnit("Depth = 3.000 in"));
    ASSERT_FALSE(carriesUsUnit("Actual internal diameter: 25.40 mm") || carriesUsUnit("Elemental K"));
    for (const Case& c : allCases()) {
        SCOPED_TRACE(c.id);
        const auto result =
            c.entry->compute(readFields(*c.entry, c.usTexts, UnitSystem::usCustomary));
        // Asking for US customary must hand back the stored steps unchanged, and formatted without
        // a system must mean the same as with US customary.
        EXPECT_EQ(result.stepTexts(UnitSystem::usCustomary), result.steps);
        EXPECT_EQ(result.formatted(3, UnitSystem::usCustomary), result.formatted(3));
        EXPECT_FALSE(result.lines.empty());
        std::vector<std::string> shown = result.stepTexts(UnitSystem::metric);
        shown.push_back(result.formatted(3, UnitSystem::metric));
        for (const auto& input : c.entry->inputs) {
            shown.push_back(shownUnitLabel(input, UnitSystem::metric));
        }
        for (const auto& text : shown) {
            EXPECT_FALSE(carriesUsUnit(text)) << text;
        }
    }
}

TEST(MetricTable, FieldsShowMetricUnitsAndDefaults) {
    struct Row {
        const char* id;
        const char* key;
        const char* label;
        const char* defaultText;
    };
    // The figures are defaults converted to at most four decimals without trailing zeros: 3 in ×
    // 25.4 is 76.2 mm, and 50 lb × 0.45359237 is 22.6796185, shown as 22.6796. Minutes and percent
    // keep their unit in metric.
    const Row rows[] = {
        {"Landscape/Rectangle area", "length", "m", "6.096"},
        {"Landscape/Material volume", "area", "m²", "92.903"},
        {"Landscape/Material volume", "depth", "mm", "76.2"},
        {"Landscape/Material weight estimate", "volume", "m³", "2.2937"},
        {"Landscape/Material weight estimate", "density", "kg/m³", "1423.8634"},
        {"Irrigation/Pressure and elevation", "pressure", "bar", "3.7921"},
        {"Irrigation/Pipe water velocity", "flow", "L/min", "45.4249"},
        {"Irrigation/Water usage", "minutes", "minutes", "20"},
        {"Irrigation/Hazen–Williams friction loss", "c", "", "150"},
        {"Fertilizer/Label nitrogen (N) mass", "mass", "kg", "22.6796"},
        {"Fertilizer/Label nitrogen (N) mass", "percent", "%", "10"},
        {"Fertilizer/Dissolved concentration", "volume", "L", "10"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.id) + " " + row.key);
        const auto entry = findCalculator(row.id);
        ASSERT_TRUE(entry);
        // Stays null when no input has the key, and the ASSERT below then ends the test before the
        // pointer is used.
        const NumberInput* input = nullptr;
        for (const auto& candidate : entry->calculator->inputs) {
            if (candidate.key == row.key) {
                input = &candidate;
            }
        }
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(shownUnitLabel(*input, UnitSystem::metric), row.label);
        EXPECT_EQ(shownDefaultText(*input, UnitSystem::metric), row.defaultText);
        EXPECT_EQ(shownUnitLabel(*input, UnitSystem::usCustomary), input->unitLabel);
        EXPECT_EQ(shownDefaultText(*input, UnitSystem::usCustomary), input->defaultText);
    }
}

TEST(MetricTable, MetricStepsOfTheDefaults) {
    auto steps = [](const char* id) {
        const auto entry = findCalculator(id);
        std::vector<std::string> texts;
        for (const auto& input : entry->calculator->inputs) {
            texts.push_back(input.defaultText);
        }
        const auto result = entry->calculator->compute(
            readFields(*entry->calculator, texts, UnitSystem::usCustomary));
        auto lines = result.stepTexts(UnitSystem::metric);
        // The answer at three decimals goes in front of the steps, so each expected list below
        // starts with it: "7.079 m³" first, then the steps at their own precision, ending in
        // "7.0792 m³".
        lines.insert(lines.begin(), result.formatted(3, UnitSystem::metric));
        return lines;
    };
    EXPECT_EQ(steps("Landscape/Material volume"),
              (std::vector<std::string>{"7.079 m³", "Area = 92.9030 m²", "Depth = 76.2 mm",
                                        "Volume = 7.0792 m³"}));
    EXPECT_EQ(steps("Irrigation/Pressure and elevation"),
              (std::vector<std::string>{"3.553 bar", "Starting pressure: 3.7921 bar",
                                        "Elevation gain: 2.4384 m (negative is downhill)",
                                        "Elevation pressure change: 0.2387 bar",
                                        "Result: 3.5534 bar"}));
    // 45.4249 L/min is about 0.00075708 m³/s, and over 0.0005067 m² that is 1.4941 m/s.
    EXPECT_EQ(steps("Irrigation/Pipe water velocity"),
              (std::vector<std::string>{
                  "1.494 m/s", "Flow: 45.4249 L/min", "Actual internal diameter: 25.40 mm",
                  "Pipe cross-sectional area: 0.0005067 m²", "Velocity: 1.4941 m/s"}));
}

}  // namespace
}  // namespace plotwright::calculators
