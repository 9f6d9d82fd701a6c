#include "storage/recorded_calculation.h"

#include "calculators/form_reading.h"

namespace plotwright::storage {

RecordedCalculation formRecord(const calculators::CalculatorSection& section,
                               const calculators::CalculatorDefinition& entry,
                               const std::vector<std::string>& texts,
                               const core::CalculationResult& result, int decimals) {
    RecordedCalculation record;
    record.section = section.title;
    record.calculator = entry.title;
    record.result = result.formatted(decimals);
    record.formula = result.formula;
    record.inputs = calculators::inputLines(entry, texts);
    record.steps = result.steps;
    return record;
}

}  // namespace plotwright::storage
