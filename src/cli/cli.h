#pragma once

#include "core/units.h"
#include "core/unit_system.h"

#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plotwright::cli {

inline constexpr int exitOk = 0;
inline constexpr int exitCalculationError = 2;
inline constexpr int exitUsage = 64;
// A line, CSV row or document past its size limit (sysexits' EX_DATAERR; see input.h).
inline constexpr int exitInputTooLarge = 65;
// Neither the main file nor the backup of the local data could be read (sysexits' EX_NOINPUT).
inline constexpr int exitDataUnreadable = 66;
// No job has the name given, or several have (sysexits' EX_NOUSER: the name is not known).
inline constexpr int exitNoSuchJob = 67;
// Anything unforeseen, out of memory among it (EX_SOFTWARE).
inline constexpr int exitInternalError = 70;
// The output could not be written: a full disk, a closed file (EX_IOERR).
inline constexpr int exitOutputFailed = 74;

// A command line the tool cannot act on; exits 64 with the message.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// Arguments after the program name; output and errors go to the given streams.
using VerbHandler = int (*)(const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err);

struct Verb {
    const char* name;
    const char* usage;
    VerbHandler handler;
};

// Runs the tool. args excludes the program name. Returns the exit code.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same with `in` as the standard input that "-" names.
int runCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);

// The standard input of the running command (std::cin unless runCli was handed another).
std::istream& standardInput();

// What a verb reads and an example, shown after its usage line by `<verb> --help`; empty when it
// has nothing to add.
std::string_view verbDetails(std::string_view verb);

// Shared helpers for verbs.
struct FlagReader {
    // Removes "--name" from args; true when it was there.
    static bool takeSwitch(std::vector<std::string>& args, const std::string& name);
    // Removes "--name VALUE" from args and returns VALUE; a missing VALUE is a usage error.
    static std::optional<std::string> takeValue(std::vector<std::string>& args,
                                                const std::string& name);
};

// Removes "--units us|metric" from args; US customary when it is not there.
core::UnitSystem takeUnits(std::vector<std::string>& args);

// Reads a number argument by the text-field rule; a usage error naming `what` otherwise.
double numberArgument(const std::string& text, const std::string& what);

// Reads a number argument as the screens read a field in `unit` (a measurement such as 6m or
// 12ft6in, a sum, a thousands comma); a usage error naming `what` otherwise.
// Under metric a bare number is in `unit`'s metric counterpart's terms only when `unit` is one;
// the caller passes the unit a bare number is in, and a decimal comma reads as metric does.
double measureArgument(const std::string& text, const std::string& what, core::Unit unit,
                       core::UnitSystem system = core::UnitSystem::usCustomary);

}  // namespace plotwright::cli
