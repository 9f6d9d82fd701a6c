#include <ostream>

#include <nlohmann/json.hpp>

#include "calculators/catalog.h"
#include "calculators/form_reading.h"
#include "cli/verbs.h"
#include "core/calculation_result.h"
#include "core/errors.h"
#include "core/json_text.h"
#include "core/number_text.h"

namespace plotwright::cli {

using calculators::ComputeInputs;

int verbList(const std::vector<std::string>& args, std::ostream& out, std::ostream& /*err*/) {
    if (!args.empty()) {
        throw UsageError("takes no arguments");
    }
    for (const auto& section : calculators::sections()) {
        out << section.title << " — " << section.description << "\n";
        for (const auto& calculator : section.calculators) {
            out << "  " << calculators::calculatorId(section, calculator);
            if (!calculator.isForm()) {
                out << "  (own screen)";
            }
            out << "\n";
            for (const auto& input : calculator.inputs) {
                out << "      " << input.key << "=" << input.defaultText;
                if (!input.unitLabel.empty()) {
                    out << " " << input.unitLabel;
                }
                out << "  " << input.label << "\n";
            }
        }
        out << "\n";
    }
    return exitOk;
}

int verbRun(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    const bool json = FlagReader::takeSwitch(args, "--json");
    int decimals = 3;
    if (auto text = FlagReader::takeValue(args, "--decimals")) {
        auto value = core::readNumber(*text);
        if (!value || *value != static_cast<int>(*value) || *value < 0 || *value > 12) {
            throw UsageError("--decimals must be a whole number from 0 to 12, got \"" + *text +
                             "\"");
        }
        decimals = static_cast<int>(*value);
    }
    if (args.empty()) {
        throw UsageError("missing calculator id (see plotwright-calc list)");
    }
    const std::string id = args[0];
    auto entry = calculators::findCalculator(id);
    if (!entry) {
        throw UsageError("unknown calculator \"" + id + "\" (see plotwright-calc list)");
    }
    const auto& calculator = *entry->calculator;
    if (!calculator.isForm()) {
        throw UsageError("\"" + id +
                         "\" has its own screen; use the irrigation-run or material command");
    }

    // Field texts start at their defaults, as a freshly opened form does.
    std::vector<std::string> texts;
    for (const auto& input : calculator.inputs) {
        texts.push_back(input.defaultText);
    }
    for (size_t i = 1; i < args.size(); ++i) {
        const auto& arg = args[i];
        auto eq = arg.find('=');
        if (eq == std::string::npos) {
            throw UsageError("expected key=value, got \"" + arg + "\"");
        }
        const std::string key = arg.substr(0, eq);
        bool found = false;
        for (size_t k = 0; k < calculator.inputs.size(); ++k) {
            if (calculator.inputs[k].key == key) {
                texts[k] = arg.substr(eq + 1);
                found = true;
            }
        }
        if (!found) {
            std::string keys;
            for (const auto& input : calculator.inputs) {
                keys += (keys.empty() ? "" : ", ") + input.key;
            }
            throw UsageError("unknown input \"" + key + "\" for " + id + " (inputs: " + keys + ")");
        }
    }

    try {
        // The form's own rule: the first text that is not a number stops the run, naming its field.
        const ComputeInputs values = calculators::readFields(calculator, texts);
        core::CalculationResult result = calculator.compute(values);
        if (json) {
            nlohmann::ordered_json object;
            object["title"] = result.title;
            object["value"] = result.quantity.value();
            object["unit"] = std::string(core::symbolOf(result.quantity.unit()));
            object["formatted"] = result.formatted(decimals);
            object["formula"] = result.formula;
            object["steps"] = result.steps;
            object["assumptions"] = result.assumptions;
            out << core::writeJson(object) << "\n";
        } else {
            out << result.title << "\n"
                << result.formatted(decimals) << "\n\nFormula: " << result.formula
                << "\n\nSteps:\n";
            for (const auto& step : result.steps) {
                out << "  " << step << "\n";
            }
            if (!result.assumptions.empty()) {
                out << "\nAssumptions / limitations:\n";
                for (const auto& assumption : result.assumptions) {
                    out << "  " << assumption << "\n";
                }
            }
        }
    } catch (const core::ArgumentError& e) {
        err << e.what() << "\n";
        return exitCalculationError;
    }
    return exitOk;
}

}  // namespace plotwright::cli
