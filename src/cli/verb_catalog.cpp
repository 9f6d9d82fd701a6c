#include <algorithm>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "calculators/catalog.h"
#include "calculators/form_reading.h"
#include "cli/csv.h"
#include "cli/input.h"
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

namespace {

nlohmann::ordered_json resultJson(const core::CalculationResult& result, int decimals) {
    nlohmann::ordered_json object;
    object["title"] = result.title;
    object["value"] = result.quantity.value();
    object["unit"] = std::string(core::symbolOf(result.quantity.unit()));
    object["formatted"] = result.formatted(decimals);
    object["formula"] = result.formula;
    object["steps"] = result.steps;
    object["assumptions"] = result.assumptions;
    return object;
}

void printResult(const core::CalculationResult& result, int decimals, std::ostream& out) {
    out << result.title << "\n"
        << result.formatted(decimals) << "\n\nFormula: " << result.formula << "\n\nSteps:\n";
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

std::size_t inputIndex(const calculators::CalculatorDefinition& calculator, const std::string& id,
                       const std::string& key) {
    for (std::size_t k = 0; k < calculator.inputs.size(); ++k) {
        if (calculator.inputs[k].key == key) {
            return k;
        }
    }
    std::string keys;
    for (const auto& input : calculator.inputs) {
        keys += (keys.empty() ? "" : ", ") + input.key;
    }
    throw UsageError("unknown input \"" + key + "\" for " + id + " (inputs: " + keys + ")");
}

// One calculation per CSV row: the header names input keys (in any order; a key it leaves out
// keeps its default or command-line text), each row gives their texts. Prints a CSV of every input
// text, value, unit, formatted result and error, one row per input row; a failed row carries its
// message in "error", is reported on standard error with its line, and the run goes on. Rows are
// read and answered one at a time, so a file of any size runs in the memory of one row; a row
// past the limit stops the run (the rows before it are answered).
int runEach(const calculators::CalculatorDefinition& calculator, const std::string& id,
            const std::vector<std::string>& baseTexts, const std::string& source, int decimals,
            bool json, std::ostream& out, std::ostream& err) {
    Input input(source, &out);
    CsvReader reader(input, maxLineBytes);
    CsvRow row;
    if (!reader.next(row)) {
        throw UsageError("the CSV has no header row (inputs: see plotwright-calc list)");
    }
    std::vector<std::size_t> columns;
    for (const auto& name : row.fields) {
        const std::size_t index =
            inputIndex(calculator, id, std::string(core::trimWhiteSpace(name)));
        if (std::find(columns.begin(), columns.end(), index) != columns.end()) {
            throw UsageError("the CSV header names \"" + calculator.inputs[index].key + "\" twice");
        }
        columns.push_back(index);
    }
    // The output's header waits for the first row, so a CSV that cannot be read prints nothing.
    bool headerWritten = json;
    auto writeHeader = [&] {
        if (!headerWritten) {
            for (const auto& definition : calculator.inputs) {
                out << csvField(definition.key) << ',';
            }
            out << "value,unit,formatted,error\n";
            headerWritten = true;
        }
    };
    bool failed = false;
    while (reader.next(row)) {
        writeHeader();
        std::vector<std::string> texts = baseTexts;
        std::string error;
        std::optional<core::CalculationResult> result;
        // A short or long row shows what it has under the header's columns.
        for (std::size_t c = 0; c < columns.size(); ++c) {
            texts[columns[c]] = c < row.fields.size() ? row.fields[c] : std::string();
        }
        if (row.fields.size() != columns.size()) {
            error = "The row has " + std::to_string(row.fields.size()) +
                    " fields where the header has " + std::to_string(columns.size()) + ".";
        } else {
            try {
                result = calculator.compute(calculators::readFields(calculator, texts));
            } catch (const core::ArgumentError& e) {
                error = e.what();
            }
        }
        if (!error.empty()) {
            failed = true;
            err << "line " + std::to_string(row.line) + ": " + error + '\n';
        }
        if (json) {
            nlohmann::ordered_json object;
            nlohmann::ordered_json inputs = nlohmann::ordered_json::object();
            for (std::size_t k = 0; k < calculator.inputs.size(); ++k) {
                inputs[calculator.inputs[k].key] = texts[k];
            }
            object["inputs"] = std::move(inputs);
            if (result) {
                object.update(resultJson(*result, decimals));
            } else {
                object["error"] = error;
            }
            out << core::writeJson(object) << '\n';
            continue;
        }
        for (const auto& text : texts) {
            out << csvField(text) << ',';
        }
        if (result) {
            out << core::ecmaNumberText(result->quantity.value()) << ','
                << csvField(core::symbolOf(result->quantity.unit())) << ','
                << csvField(result->formatted(decimals)) << ",\n";
        } else {
            out << ",,," << csvField(error) << '\n';
        }
    }
    writeHeader();
    return failed ? exitCalculationError : exitOk;
}

}  // namespace

int verbRun(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    const bool json = FlagReader::takeSwitch(args, "--json");
    const std::optional<std::string> each = FlagReader::takeValue(args, "--each");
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
    // A calculator is named by its id or by its key ("landscape.rectangle-area").
    auto entry = calculators::findCalculator(id);
    if (!entry) {
        entry = calculators::findCalculatorByKey(id);
    }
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
        texts[inputIndex(calculator, id, arg.substr(0, eq))] = arg.substr(eq + 1);
    }
    if (each) {
        return runEach(calculator, id, texts, *each, decimals, json, out, err);
    }

    try {
        // The form's own rule: the first text that is not a number stops the run, naming its field.
        const ComputeInputs values = calculators::readFields(calculator, texts);
        core::CalculationResult result = calculator.compute(values);
        if (json) {
            out << core::writeJson(resultJson(result, decimals)) << "\n";
        } else {
            printResult(result, decimals, out);
        }
    } catch (const core::ArgumentError& e) {
        err << e.what() << "\n";
        return exitCalculationError;
    }
    return exitOk;
}

}  // namespace plotwright::cli
