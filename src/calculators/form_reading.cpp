#include "calculators/form_reading.h"

#include "calculators/number_entry.h"
#include "core/errors.h"
#include "core/number_text.h"

namespace plotwright::calculators {

namespace {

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

std::string invalidNumberMessage(const std::string& label) {
    return "Enter a valid number for “" + label + "”.";
}

double readField(const NumberInput& input, std::string_view text, core::UnitSystem system) {
    const std::optional<double> number =
        readNumberEntry(text, {input.label, input.unit, input.key}, system);
    if (!number) {
        throw core::ArgumentError(invalidNumberMessage(input.label), input.key,
                                  core::InvalidValue(std::string(text)));
    }
    return *number;
}

ComputeInputs readFields(const CalculatorDefinition& entry, const std::vector<std::string>& texts,
                         core::UnitSystem system) {
    requireOneTextPerInput(entry, texts);
    ComputeInputs values;
    for (std::size_t i = 0; i < entry.inputs.size(); ++i) {
        values[entry.inputs[i].key] = readField(entry.inputs[i], texts[i], system);
    }
    return values;
}

std::vector<std::string> inputLines(const CalculatorDefinition& entry,
                                    const std::vector<std::string>& texts) {
    requireOneTextPerInput(entry, texts);
    std::vector<std::string> lines;
    lines.reserve(entry.inputs.size());
    for (std::size_t i = 0; i < entry.inputs.size(); ++i) {
        const NumberInput& input = entry.inputs[i];
        const std::string line = input.label + ": " + std::string(core::trimWhiteSpace(texts[i])) +
                                 " " + input.unitLabel;
        lines.emplace_back(core::trimWhiteSpace(line));
    }
    return lines;
}

std::vector<std::optional<std::string>> textsFromInputLines(const CalculatorDefinition& entry,
                                                            const std::vector<std::string>& lines) {
    std::vector<std::optional<std::string>> texts;
    texts.reserve(entry.inputs.size());
    for (const NumberInput& input : entry.inputs) {
        const std::string prefix = input.label + ": ";
        std::optional<std::string> text;
        for (const auto& line : lines) {
            if (line.rfind(prefix, 0) != 0) {
                continue;
            }
            std::string rest = line.substr(prefix.size());
            const std::string suffix = " " + input.unitLabel;
            if (!input.unitLabel.empty() && rest.size() >= suffix.size() &&
                rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) == 0) {
                rest.resize(rest.size() - suffix.size());
            }
            text = std::string(core::trimWhiteSpace(rest));
            break;
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace plotwright::calculators
