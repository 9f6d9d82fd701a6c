/*
 * Checks how a finished calculation becomes the plain texts that are kept of it. The first test
 * takes a catalog entry through readFields and compute, then gives formRecord the same typed texts
 * and the result; the second gives keypadRecord an expression and its answer.
 */
#include "storage/recorded_calculation.h"

#include <gtest/gtest.h>

#include "calculators/catalog.h"
#include "calculators/form_reading.h"

namespace plotwright::storage {
namespace {

TEST(FormRecord, RecordsTheEntryItsSectionTheTypedInputsAndTheFormattedResult) {
    const auto found = calculators::findCalculator("Landscape/Material volume");
    ASSERT_TRUE(found);
    const calculators::CalculatorSection& section = *found->section;
    const calculators::CalculatorDefinition& entry = *found->calculator;
    // One text for each field, in the order of the entry's fields. The blanks around 1000 must be
    // gone from the recorded input.
    const std::vector<std::string> texts{" 1000 ", "3"};
    const core::CalculationResult result = entry.compute(calculators::readFields(entry, texts));

    const RecordedCalculation record = formRecord(section, entry, texts, result, 2);
    EXPECT_EQ(record.section, "Landscape Design");  // the long title, not "Landscape"
    EXPECT_EQ(record.calculator, "Material volume");
    EXPECT_EQ(record.inputs, (std::vector<std::string>{"Area: 1000 ft²", "Depth: 3 in"}));
    // 3 in is 0.25 ft, so 1000 ft² × 0.25 ft = 250 ft³, and 250 ÷ 27 = 9.259 yd³, shown with two
    // decimals.
    EXPECT_EQ(record.result, "9.26 yd³");
    EXPECT_EQ(record.result, result.formatted(2));
    EXPECT_EQ(record.formula, "V = area × uniform depth");
    EXPECT_EQ(record.steps, result.steps);
    EXPECT_FALSE(record.steps.empty());
    // The last argument sets the decimals of the result.
    EXPECT_EQ(formRecord(section, entry, texts, result, 0).result, result.formatted(0));
}

TEST(KeypadRecord, RecordsTheShownExpressionAsInputFormulaAndStep) {
    const RecordedCalculation record = keypadRecord("2×(3−1)", "4");
    EXPECT_EQ(record.section, "Basic Calculator");
    EXPECT_EQ(record.calculator, "Expression");
    EXPECT_EQ(record.inputs, std::vector<std::string>{"2×(3−1)"});
    EXPECT_EQ(record.formula, "2×(3−1)");
    EXPECT_EQ(record.result, "4");
    EXPECT_EQ(record.steps, std::vector<std::string>{"2×(3−1) = 4"});
}

}  // namespace
}  // namespace plotwright::storage
