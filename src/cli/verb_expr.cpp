#include <ostream>

#include <nlohmann/json.hpp>

#include "calculators/keypad_expression.h"
#include "calculators/keypad_text.h"
#include "cli/verbs.h"
#include "core/errors.h"
#include "core/json_text.h"

namespace plotwright::cli {

namespace KeypadText = calculators::KeypadText;

int verbExpr(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    const bool json = FlagReader::takeSwitch(args, "--json");
    if (args.empty()) {
        throw UsageError("missing expression");
    }
    if (args.size() > 1) {
        throw UsageError("expects one expression; quote it, as in \"2 + 3\"");
    }
    const std::string& expression = args[0];
    double value = 0;
    try {
        value = calculators::KeypadExpression::evaluate(expression);
    } catch (const core::FormatError& e) {
        err << e.message() << "\n";
        return exitCalculationError;
    } catch (const core::ArgumentError& e) {
        err << e.message() << "\n";
        return exitCalculationError;
    }
    const std::string text = KeypadText::format(value);
    if (json) {
        nlohmann::ordered_json object;
        object["expression"] = expression;
        object["value"] = value;
        object["text"] = text;
        object["display"] = KeypadText::pretty(expression);
        out << core::writeJson(object) << "\n";
    } else {
        out << text << "\n";
    }
    return exitOk;
}

}  // namespace plotwright::cli
