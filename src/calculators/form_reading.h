#pragma once

// The one rule for reading a calculator form, shared by the workbench screen and plotwright-calc:
// a field's text is read by readNumberEntry in the field's unit (a bare decimal, a measurement,
// a sum); the first field in display order that is not a number names itself by its label.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculators/catalog.h"
#include "core/unit_system.h"

namespace plotwright::calculators {

// "Enter a valid number for “{label}”."
std::string invalidNumberMessage(const std::string& label);

// The number a field text stands for, in the field's unit; raises
// core::ArgumentError(invalidNumberMessage(label), name = input.key, invalidValue = the text as
// typed) when it is no number, or readNumberEntry's message (a unit of the wrong kind…).
double readField(const NumberInput& input, std::string_view text,
                 core::UnitSystem system = core::UnitSystem::usCustomary);

// Every field in display order (texts[i] belongs to entry.inputs[i]); the first invalid one raises
// as readField does. Raises core::ArgumentError when texts.size() differs from the inputs.
ComputeInputs readFields(const CalculatorDefinition& entry, const std::vector<std::string>& texts,
                         core::UnitSystem system = core::UnitSystem::usCustomary);

// The recorded input lines: "{label}: {trimmed text} {unitLabel}", the whole line trimmed (so a
// line without unit ends with the number). Raises core::ArgumentError when texts.size() differs
// from the inputs.
std::vector<std::string> inputLines(const CalculatorDefinition& entry,
                                    const std::vector<std::string>& texts);

// The field texts recorded input lines give back, one per input in display order: the text of
// the line "{label}: {text} {unitLabel}" of that input, or none when no line has its label (the
// calculator changed since the line was recorded).
std::vector<std::optional<std::string>> textsFromInputLines(const CalculatorDefinition& entry,
                                                            const std::vector<std::string>& lines);

}  // namespace plotwright::calculators
