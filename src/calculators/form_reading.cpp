/*
 * Turns the texts typed into a calculator form into the numbers its compute operation takes, and
 * into recorded lines that can later refill the form. Reading goes from readFields through
 * readField and readNumberEntry to fromShownUnit, which brings the number to the calculator's
 * unit. Recording goes through inputLines and recordedText, and textsFromInputLines undoes it.
 * Both directions find a field's unit with fieldUnit, so they agree on what a label means. Texts
 * pair with a definition's inputs by position, and nothing is kept between calls.
 */
#include "calculators/form_reading.h"

#include "calculators/number_entry.h"
#include "core/display_policy.h"
#include "core/errors.h"
#include "core/number_text.h"

namespace plotwright::calculators {

namespace {

// The callers index texts by the position of the input, so a short list would be read past its end
// and a long one would lose its extra texts without a word.
void requireOneTextPerInput(const CalculatorDefinition& entry,
                            const std::vector<std::string>& texts) {
    if (texts.size() != entry.inputs.size()) {
        throw core::ArgumentError("“" + entry.title + "” has " +
                                      std::to_string(entry.inputs.size()) + " fields, got " +
                                      std::to_string(texts.size()) + " texts.",
                                  "texts", static_cast<long long>(texts.size()));
    }
}

}  // namespace

std::string recordedText(std::string_view text, const std::string& unitLabel,
                         core::UnitSystem system) {
    const std::string trimmed(core::trimWhiteSpace(text));
    if (unitLabel.empty()) {
        return trimmed;
    }
    // A text with its own unit ("3 bar", "12'6\"") would read wrongly with the field's unit
    // after it; the reader refuses a unit in a field without one, which tells them apart.
    try {
        // Only whether this throws matters; the number is dropped. With an empty label and
        // Unit::one, "55" passes and gets its label, while "3 bar" throws and stays as typed. A
        // text that comes back as no number does not throw, so it gets the label too.
        readNumberEntry(trimmed, {std::string(), core::Unit::one}, system);
    } catch (const core::ArgumentError&) {
        return trimmed;
    }
    return trimmed + " " + unitLabel;
}

std::string invalidNumberMessage(const std::string& label) {
    return "Enter a valid number for “" + label + "”.";
}

double readField(const NumberInput& input, std::string_view text, core::UnitSystem system) {
    // A bare number is in the unit the field shows under the system; the calculator reads its own.
    const auto unit = fieldUnit(input);
    // The text must be read in the shown unit before the conversion below: under metric, "3" in a
    // psi field means 3 bar, and fromShownUnit then gives about 43.51 psi.
    const core::Unit shown =
        unit ? core::shownUnit(unit->unit, system, unit->metricChoice) : input.unit;
    const std::optional<double> number =
        readNumberEntry(text, {input.label, shown, input.key}, system);
    if (!number) {
        // Carries the text as typed, untrimmed, and the input's key, so a caller can tell which
        // field failed.
        throw core::ArgumentError(invalidNumberMessage(input.label), input.key,
                                  core::InvalidValue(std::string(text)));
    }
    return fromShownUnit(input, *number, system);
}

ComputeInputs readFields(const CalculatorDefinition& entry, const std::vector<std::string>& texts,
                         core::UnitSystem system) {
    requireOneTextPerInput(entry, texts);
    ComputeInputs values;
    for (std::size_t i = 0; i < entry.inputs.size(); ++i) {
        // Stored under the input's key, which the compute operation looks up. A throw here leaves
        // the loop at once, so no partly filled set is returned.
        values[entry.inputs[i].key] = readField(entry.inputs[i], texts[i], system);
    }
    return values;
}

std::vector<std::string> inputLines(const CalculatorDefinition& entry,
                                    const std::vector<std::string>& texts) {
    return inputLines(entry, texts, core::UnitSystem::usCustomary);
}

// Finds the unit by comparing the label with the symbols of all known units. A label that matches
// none gives no unit, and the conversions below then pass the number through unchanged.
std::optional<FieldUnit> fieldUnit(const NumberInput& input) {
    using core::Unit;
    // "minutes" is the label of the minute, whose symbol is "min"; it is metric already.
    if (input.unitLabel.empty() || input.unitLabel == "%" || input.unitLabel == "minutes") {
        return std::nullopt;
    }
    for (const auto& info : core::allUnits()) {
        if (info.symbol == input.unitLabel) {
            if (info.unit == Unit::psi) {
                return FieldUnit{info.unit, Unit::bar};  // supply pressure, as gauges read it
            }
            return FieldUnit{info.unit, std::nullopt};
        }
    }
    return std::nullopt;
}

std::string shownUnitLabel(const NumberInput& input, core::UnitSystem system) {
    const auto unit = fieldUnit(input);
    // US customary shows the label exactly as the definition writes it, so a label such as
    // "minutes", which is no unit symbol, survives in both systems.
    if (!unit || system == core::UnitSystem::usCustomary) {
        return input.unitLabel;
    }
    return core::shownSymbol(unit->unit, system, unit->metricChoice);
}

double fromShownUnit(const NumberInput& input, double typed, core::UnitSystem system) {
    const auto unit = fieldUnit(input);
    return unit ? core::valueFromShown(typed, unit->unit, system, unit->metricChoice) : typed;
}

double toShownUnit(const NumberInput& input, double value, core::UnitSystem system) {
    const auto unit = fieldUnit(input);
    return unit ? core::shownValue(value, unit->unit, system, unit->metricChoice) : value;
}

std::string convertedFieldText(double value) {
    std::string text = core::fixedText(value, 4);
    // Zeros are stripped only after a decimal point, so an integer text such as "100" would keep
    // its own. "12.5000" becomes "12.5", and "3.0000" becomes "3." and then "3".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    // A tiny negative such as -0.00001 rounds to "-0.0000" and is stripped to "-0"; the field
    // shows "0".
    return text == "-0" ? "0" : text;
}

std::string storedFigureText(const std::optional<double>& value, core::Unit stored,
                             core::Unit shown) {
    if (!value) {
        return {};
    }
    // Equal units skip convertedFieldText, so a figure is not cut to four decimals just by being
    // shown.
    return stored == shown
               ? core::plainNumberText(*value)
               : convertedFieldText(core::Quantity(*value, stored).to(shown).value());
}

std::string textInUnit(const std::string& text, core::Unit from, core::Unit to) {
    const auto value = core::readNumber(text);
    if (!value || from == to) {
        return text;
    }
    try {
        return convertedFieldText(core::Quantity(*value, from).to(to).value());
    } catch (const core::ArgumentError&) {
        return text;
    }
}

std::string shownDefaultText(const NumberInput& input, core::UnitSystem system) {
    return textInUnits(input, input.defaultText, core::UnitSystem::usCustomary, system);
}

// Converts in two legs through the calculator's unit. "55" in a psi field becomes "3.7921" in bar,
// and because of the four decimals the way back gives "54.9998", not "55". The early return for
// equal systems or an unchanged unit keeps such texts free of that rounding.
std::string textInUnits(const NumberInput& input, const std::string& text, core::UnitSystem from,
                        core::UnitSystem to) {
    const auto value = core::readNumber(text);
    const auto unit = fieldUnit(input);
    if (!value || !unit || from == to ||
        core::shownUnit(unit->unit, core::UnitSystem::metric, unit->metricChoice) == unit->unit) {
        return text;
    }
    try {
        return convertedFieldText(toShownUnit(input, fromShownUnit(input, *value, from), to));
    } catch (const core::ArgumentError&) {
        return text;  // overflows in the other unit: left for the reader to report
    }
}

std::vector<std::string> inputLines(const CalculatorDefinition& entry,
                                    const std::vector<std::string>& texts,
                                    core::UnitSystem system) {
    requireOneTextPerInput(entry, texts);
    std::vector<std::string> lines;
    lines.reserve(entry.inputs.size());
    for (std::size_t i = 0; i < entry.inputs.size(); ++i) {
        const NumberInput& input = entry.inputs[i];
        const std::string line =
            input.label + ": " + recordedText(texts[i], shownUnitLabel(input, system), system);
        lines.emplace_back(core::trimWhiteSpace(line));
    }
    return lines;
}

namespace {

// What follows "{label}: " in the first line recorded for `input`; none when no line has it.
std::optional<std::string> recordedRest(const NumberInput& input,
                                        const std::vector<std::string>& lines) {
    // The colon and space belong to the match, so the label "Flow" does not pick up a line that
    // starts with "Flow rate: ".
    const std::string prefix = input.label + ": ";
    for (const auto& line : lines) {
        if (line.rfind(prefix, 0) == 0) {
            return line.substr(prefix.size());
        }
    }
    return std::nullopt;
}

// Takes " {unitLabel}" off the end of `text`; false when the text does not end with it.
bool dropUnitLabel(std::string& text, const std::string& unitLabel) {
    // The leading space keeps the label "in" from matching the end of "5 min". An empty label is
    // refused because its suffix would be a lone space.
    const std::string suffix = " " + unitLabel;
    if (unitLabel.empty() || !text.ends_with(suffix)) {
        return false;
    }
    text.resize(text.size() - suffix.size());
    return true;
}

}  // namespace

std::vector<std::optional<std::string>> textsFromInputLines(const CalculatorDefinition& entry,
                                                            const std::vector<std::string>& lines,
                                                            core::UnitSystem system) {
    using core::UnitSystem;
    const UnitSystem other =
        system == UnitSystem::metric ? UnitSystem::usCustomary : UnitSystem::metric;
    std::vector<std::optional<std::string>> texts;
    texts.reserve(entry.inputs.size());
    for (const NumberInput& input : entry.inputs) {
        std::optional<std::string> rest = recordedRest(input, lines);
        if (rest) {
            // Which system the line was typed in shows in its unit; none keeps the text as is.
            UnitSystem recorded = system;
            // The form's own system is tried first, so a label shared by both systems leads to no
            // conversion. For a metric form, "55 psi" fails on " bar", matches " psi" and reopens
            // as "3.7921". A text with neither label keeps `recorded` equal to `system`, and
            // textInUnits returns it as it is.
            for (UnitSystem candidate : {system, other}) {
                if (dropUnitLabel(*rest, shownUnitLabel(input, candidate))) {
                    recorded = candidate;
                    break;
                }
            }
            rest = textInUnits(input, std::string(core::trimWhiteSpace(*rest)), recorded, system);
        }
        texts.push_back(std::move(rest));
    }
    return texts;
}

std::vector<std::optional<std::string>> textsFromInputLines(const CalculatorDefinition& entry,
                                                            const std::vector<std::string>& lines) {
    std::vector<std::optional<std::string>> texts;
    texts.reserve(entry.inputs.size());
    for (const NumberInput& input : entry.inputs) {
        std::optional<std::string> rest = recordedRest(input, lines);
        if (rest) {
            // Only the definition's own label is taken off and nothing is converted, so "3 bar"
            // recorded for a psi field comes back as "3 bar", with its unit still in the text.
            dropUnitLabel(*rest, input.unitLabel);
            rest = std::string(core::trimWhiteSpace(*rest));
        }
        texts.push_back(std::move(rest));
    }
    return texts;
}

}  // namespace plotwright::calculators
