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
#include "core/units.h"

namespace plotwright::calculators {

// A field's text as a recorded line holds it: trimmed, followed by the field's unit label unless
// the text carries a unit of its own ("3 bar" stays "3 bar", never "3 bar psi").
std::string recordedText(std::string_view text, const std::string& unitLabel,
                         core::UnitSystem system = core::UnitSystem::usCustomary);

// "Enter a valid number for “{label}”."
std::string invalidNumberMessage(const std::string& label);

// The number a field text stands for, typed in the unit the field shows under `system`, in the
// calculator's unit (so the compute operation and its answer are the same in either system); raises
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

// How a field's number relates to units: the unit the calculator reads it in, and the metric
// unit a trade types it in where that is not the usual counterpart (bar for supply pressure).
struct FieldUnit {
    core::Unit unit;
    std::optional<core::Unit> metricChoice;
};

// The unit of a field, from its unit label; none for plain numbers, percentages and C.
std::optional<FieldUnit> fieldUnit(const NumberInput& input);

// The unit label the field shows under `system` ("ft" or "m"; "%" and "" stay).
std::string shownUnitLabel(const NumberInput& input, core::UnitSystem system);

// A number typed in the unit the field shows under `system`, in the calculator's unit.
double fromShownUnit(const NumberInput& input, double typed, core::UnitSystem system);
// A number in the calculator's unit as the field shows it under `system`.
double toShownUnit(const NumberInput& input, double value, core::UnitSystem system);

// The default text of a field under `system`: as written in US customary, the default converted
// to the shown unit (four decimals at most) in metric.
std::string shownDefaultText(const NumberInput& input, core::UnitSystem system);

// A converted number as a field shows it: at most four decimals, no trailing zeros.
std::string convertedFieldText(double value);

// A stored figure, kept in `stored`, as a field or a list shows it in `shown`: the stored number
// as it is written when the units are the same, otherwise converted (convertedFieldText). Empty
// when there is no figure.
std::string storedFigureText(const std::optional<double>& value, core::Unit stored,
                             core::Unit shown);

// A field's text typed in unit `from`, typed in unit `to` (same dimension); a text that is not a
// number, or the same unit, is kept as it is.
std::string textInUnit(const std::string& text, core::Unit from, core::Unit to);

// A field's text typed under `from`, as the same length (or mass, …) is typed under `to`; a text
// that is not a number, or a field whose unit does not change, is kept as it is.
std::string textInUnits(const NumberInput& input, const std::string& text, core::UnitSystem from,
                        core::UnitSystem to);

// inputLines with the unit labels `system` shows.
std::vector<std::string> inputLines(const CalculatorDefinition& entry,
                                    const std::vector<std::string>& texts, core::UnitSystem system);

// textsFromInputLines for a form typed in `system`: a line recorded with the other system's unit
// gives its number converted, so a calculation reopens with the same quantities.
std::vector<std::optional<std::string>> textsFromInputLines(const CalculatorDefinition& entry,
                                                            const std::vector<std::string>& lines,
                                                            core::UnitSystem system);

}  // namespace plotwright::calculators
