#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "calculators/keypad_expression.h"
#include "calculators/keypad_text.h"
#include "cli/input.h"
#include "cli/verbs.h"
#include "core/errors.h"
#include "core/json_text.h"

namespace plotwright::cli {

namespace KeypadText = calculators::KeypadText;

namespace {

// The value of one expression, or the keypad's message for it.
struct Evaluation {
    double value = 0;
    std::string error;
};

Evaluation evaluate(const std::string& expression) {
    try {
        return {calculators::KeypadExpression::evaluate(expression), {}};
    } catch (const core::FormatError& e) {
        return {0, e.message()};
    } catch (const core::ArgumentError& e) {
        return {0, e.message()};
    }
}

std::string resultJson(const std::string& expression, const Evaluation& evaluation) {
    nlohmann::ordered_json object;
    object["expression"] = expression;
    if (!evaluation.error.empty()) {
        object["error"] = evaluation.error;
    } else {
        object["value"] = evaluation.value;
        object["text"] = KeypadText::format(evaluation.value);
        object["display"] = KeypadText::pretty(expression);
    }
    return core::writeJson(object);
}

// One expression per line of standard input, one answer per line of output, so that answers line
// up with their questions: a failed line prints "error: {message}" (or its JSON object with
// "error") in its place, is reported on standard error with its line number, and the run goes on.
// An empty line gives an empty line. Lines are read and answered one at a time; a line past the
// limit stops the run.
int evaluateLines(bool json, std::ostream& out, std::ostream& err) {
    Input input("-", &out);
    std::string line;
    std::size_t number = 0;
    bool failed = false;
    while (input.readLine(line, maxLineBytes)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find_first_not_of(" \t") == std::string::npos) {
            out << '\n';
            continue;
        }
        const Evaluation evaluation = evaluate(line);
        if (!evaluation.error.empty()) {
            failed = true;
            // One write: standard error is unbuffered.
            err << "line " + std::to_string(number) + ": " + evaluation.error + '\n';
        }
        if (json) {
            out << resultJson(line, evaluation) << '\n';
        } else if (!evaluation.error.empty()) {
            out << "error: " << evaluation.error << '\n';
        } else {
            out << KeypadText::format(evaluation.value) << '\n';
        }
    }
    return failed ? exitCalculationError : exitOk;
}

}  // namespace

int verbExpr(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    const bool json = FlagReader::takeSwitch(args, "--json");
    if (args.empty()) {
        throw UsageError("missing expression (or - to read one per line)");
    }
    if (args.size() > 1) {
        throw UsageError("expects one expression; quote it, as in \"2 + 3\"");
    }
    if (args[0] == "-") {
        return evaluateLines(json, out, err);
    }
    const std::string& expression = args[0];
    const Evaluation evaluation = evaluate(expression);
    if (!evaluation.error.empty()) {
        err << evaluation.error << "\n";
        return exitCalculationError;
    }
    if (json) {
        out << resultJson(expression, evaluation) << "\n";
    } else {
        out << KeypadText::format(evaluation.value) << "\n";
    }
    return exitOk;
}

}  // namespace plotwright::cli
