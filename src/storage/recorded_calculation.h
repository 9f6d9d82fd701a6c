#pragma once

#include <string>
#include <vector>

#include "calculators/catalog.h"
#include "core/calculation_result.h"

namespace plotwright::storage {

// What a screen records after a successful calculation.
struct RecordedCalculation {
    std::string section;
    std::string calculator;
    std::string result;
    std::string formula;
    std::vector<std::string> inputs;
    std::vector<std::string> steps;
};

// What a form calculation records: calculator = entry title, section = section long title,
// inputs = calculators::inputLines, result = result.formatted(decimals), formula, steps.
RecordedCalculation formRecord(const calculators::CalculatorSection& section,
                               const calculators::CalculatorDefinition& entry,
                               const std::vector<std::string>& texts,
                               const core::CalculationResult& result, int decimals);
// The same for a form typed and shown in `units`: the input lines carry the units the fields
// showed, the result and steps are in that system.
RecordedCalculation formRecord(const calculators::CalculatorSection& section,
                               const calculators::CalculatorDefinition& entry,
                               const std::vector<std::string>& texts,
                               const core::CalculationResult& result, int decimals,
                               core::UnitSystem units);

// What an evaluated keypad expression records: calculator "Expression" in section "Basic
// Calculator"; the expression as shown is the input line and the formula, its result the result,
// and the one step "{shown} = {result}".
RecordedCalculation keypadRecord(const std::string& shownExpression, const std::string& result);

}  // namespace plotwright::storage
