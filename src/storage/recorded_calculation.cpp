/*
 * Turns a finished calculation into plain text fields, either from a form's definition, typed
 * texts and result or from a keypad expression; the form overload without a unit system passes US
 * customary units to the one that does the work.
 */
#include "storage/recorded_calculation.h"

#include "calculators/form_reading.h"

namespace plotwright::storage {

RecordedCalculation formRecord(const calculators::CalculatorSection& section,
                               const calculators::CalculatorDefinition& entry,
                               const std::vector<std::string>& texts,
                               const core::CalculationResult& result, int decimals) {
    return formRecord(section, entry, texts, result, decimals, core::UnitSystem::usCustomary);
}

RecordedCalculation formRecord(const calculators::CalculatorSection& section,
                               const calculators::CalculatorDefinition& entry,
                               const std::vector<std::string>& texts,
                               const core::CalculationResult& result, int decimals,
                               core::UnitSystem units) {
    RecordedCalculation record;
    record.section = section.title;
    record.calculator = entry.title;
    // The same unit system goes to the result, the input lines and the steps, so the numbers in
    // one record agree with each other.
    record.result = result.formatted(decimals, units);
    record.formula = result.formula;
    record.inputs = calculators::inputLines(entry, texts, units);
    record.steps = result.stepTexts(units);
    return record;
}

RecordedCalculation keypadRecord(const std::string& shownExpression, const std::string& result) {
    RecordedCalculation record;
    record.section = "Basic Calculator";
    record.calculator = "Expression";
    record.result = result;
    record.formula = shownExpression;
    record.inputs = {shownExpression};
    // With "1+2" and "3" the step is "1+2 = 3". Both strings are used exactly as given, so the
    // caller formats them beforehand.
    record.steps = {shownExpression + " = " + result};
    return record;
}

}  // namespace plotwright::storage
