/*
 * Runs the plotwright-calc command line: the first argument selects a row of the verb table, and
 * that row's handler gets the remaining arguments and the output streams. Handlers report trouble
 * by throwing, and runCli turns each kind of exception into a message on the error stream and an
 * exit code. The flag helpers remove what they read from the argument list, so what is left
 * afterwards is what no flag has claimed. Input is reached through standardInput, which one
 * overload of runCli points at another stream for the length of a call.
 */
#include "cli/cli.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <new>
#include <ostream>

#include "calculators/number_entry.h"
#include "cli/input.h"
#include "cli/verbs.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "platform/version.h"

namespace plotwright::cli {
namespace {

// Both the help text and the dispatch in runCli read this table, so a new row is enough to make a
// command known to each. The usage text is also printed after a usage error.
constexpr std::array verbs = {
    Verb{"list", "list [--units us|metric]", verbList},
    Verb{"run",
         "run \"<calculator id>\" (key=value... | --each <file.csv | ->) [--decimals N] "
         "[--units us|metric] [--json]",
         verbRun},
    Verb{"expr", "expr (\"<keypad expression>\" | -) [--json]", verbExpr},
    Verb{"irrigation-run", "irrigation-run <file.json | -> [--units us|metric | --json]",
         verbIrrigationRun},
    // Units as the material screen uses them.
    Verb{"material",
         "material (--rectangle LENGTH_ft WIDTH_ft DEPTH_in | --area AREA_ft² DEPTH_in | "
         "--volume VOLUME_yd³) [--price USD_per_yd³] [--weight lb_per_yd³] "
         "[--package-volume ft³_per_package | --package-coverage ft²_per_package] "
         "[--package-weight lb_per_package] [--package-price USD_per_package] "
         "[--material KEY [--whole-packages [--use-coverage]]] [--units us|metric] [--json]",
         verbMaterial},
    Verb{"history", "history [--json | --csv]", verbHistory},
    Verb{"job", "job (list | show NAME [--json] | export NAME --csv FILE)", verbJob},
};

// The stream is a parameter because requested help is normal output, while help shown after a
// mistake belongs on the error stream.
void printHelp(std::ostream& out) {
    out << "plotwright-calc: Plotwright's calculators from the command line. It never writes your "
           "data.\n\n"
           "Usage:\n";
    for (const auto& verb : verbs) {
        out << "  plotwright-calc " << verb.usage << "\n";
    }
    out << "  plotwright-calc --help\n"
           "  plotwright-calc --version\n\n"
           "Values are read like the program's fields (\"12.5\", \"-3\", \"1e3\"); an omitted "
           "input takes\n"
           "its default. Exit codes: 0 done, 2 calculation error, 64 usage error, 65 input too "
           "large\n"
           "(a CSV row or expression line over 1 MiB, a run document over 4 MiB), 66 local data\n"
           "unreadable, 67 no such job, 70 internal error, 74 output not written.\n";
    out << "CSV output keeps a cell that a spreadsheet would run as a formula (=, +, -, @, a tab "
           "or a\n"
           "carriage return first, other than a plain number) as text, with a leading '.\n";
}

}  // namespace

// Removes only the first occurrence; a repeated switch stays in the list for the caller to deal
// with.
bool FlagReader::takeSwitch(std::vector<std::string>& args, const std::string& name) {
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end()) {
        return false;
    }
    args.erase(it);
    return true;
}

// The argument after the name is taken whatever it looks like, so negative numbers work as values.
// It also means that "--units --json" reads "--json" as the unit system, which takeUnits then
// refuses.
std::optional<std::string> FlagReader::takeValue(std::vector<std::string>& args,
                                                 const std::string& name) {
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end()) {
        return std::nullopt;
    }
    if (it + 1 == args.end()) {
        throw UsageError(name + " needs a value");
    }
    // Copied before the erase, which would invalidate the iterator and the string it refers to.
    std::string value = *(it + 1);
    args.erase(it, it + 2);
    return value;
}

// Takes the flag out of the list, so it should run before the remaining arguments are interpreted.
// Without the flag the units are US customary; the names must match exactly, in lower case.
core::UnitSystem takeUnits(std::vector<std::string>& args) {
    const auto text = FlagReader::takeValue(args, "--units");
    if (!text || *text == "us") {
        return core::UnitSystem::usCustomary;
    }
    if (*text == "metric") {
        return core::UnitSystem::metric;
    }
    throw UsageError("--units must be us or metric, got \"" + *text + "\"");
}

// For bare decimals only; sums and units are accepted by measureArgument.
double numberArgument(const std::string& text, const std::string& what) {
    auto value = core::readNumber(text);
    if (!value) {
        throw UsageError(what + " must be a number, got \"" + text + "\"");
    }
    return *value;
}

// Reads like a screen field: with `unit` in feet, "6 in" gives 0.5.
double measureArgument(const std::string& text, const std::string& what, core::Unit unit,
                       core::UnitSystem system) {
    std::optional<double> value;
    try {
        value = calculators::readNumberEntry(text, {what, unit}, system);
    } catch (const core::ArgumentError& error) {
        // Rethrown as a UsageError so that runCli prints the usage and returns exitUsage. The
        // message already starts with `what`, which was passed as the field's label.
        throw UsageError(error.message());
    }
    if (!value) {
        throw UsageError(what + " must be a number, got \"" + text + "\"");
    }
    return *value;
}

namespace {
std::istream* input = &std::cin;
}  // namespace

std::istream& standardInput() {
    return *input;
}

int runCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
    // The earlier stream is remembered, not assumed to be std::cin, so a nested call hands back
    // the stream of the outer one.
    std::istream* const previous = input;
    input = &in;
    const int code = runCli(args, out, err);
    input = previous;
    return code;
}

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        // Calling the program with no arguments is a usage error, so the same help then goes to
        // the error stream with a failing exit code.
        printHelp(args.empty() ? err : out);
        return args.empty() ? exitUsage : exitOk;
    }
    if (args.size() == 1 && args[0] == "--version") {
        out << "plotwright-calc " << platform::versionText << "\n";
        return exitOk;
    }
    for (const auto& verb : verbs) {
        if (args[0] == verb.name) {
            std::vector<std::string> rest(args.begin() + 1, args.end());
            // Checked before the handler runs, so --help anywhere after the command wins over all
            // other arguments, even incomplete ones.
            if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
                out << "Usage: plotwright-calc " << verb.usage << "\n" << verbDetails(verb.name);
                return exitOk;
            }
            const std::string prefix = std::string("plotwright-calc ") + verb.name + ": ";
            int code = exitOk;
            // Clauses are tried in order, so std::exception has to stay last: std::bad_alloc
            // derives from it and would otherwise be reported as an internal error with its own
            // text.
            try {
                code = verb.handler(rest, out, err);
            } catch (const UsageError& e) {
                err << prefix + e.what() + "\nUsage: plotwright-calc " + verb.usage + "\n";
                return exitUsage;
            } catch (const InputTooLarge& e) {
                err << prefix + e.what() + "\n";
                return exitInputTooLarge;
            } catch (const std::bad_alloc&) {
                err << prefix + "out of memory\n";
                return exitInternalError;
            } catch (const std::exception& e) {
                err << prefix + "internal error: " + e.what() + "\n";
                return exitInternalError;
            }
            // Output is buffered: a full disk or a closed file shows only when it is flushed.
            if (!out.flush()) {
                err << prefix + "cannot write the output\n";
                // Replaces the handler's own code, so a script does not take cut-off output for a
                // finished run.
                return exitOutputFailed;
            }
            return code;
        }
    }
    err << "plotwright-calc: unknown command \"" << args[0] << "\"\n\n";
    printHelp(err);
    return exitUsage;
}

}  // namespace plotwright::cli
