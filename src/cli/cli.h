#pragma once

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
// Neither the main file nor the backup of the local data could be read (sysexits' EX_NOINPUT).
inline constexpr int exitDataUnreadable = 66;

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

// The whole text of a file named by a UTF-8 path, or of standard input for "-"; a usage error when
// the file cannot be read.
std::string readInput(const std::string& source);

// Reads a number argument by the text-field rule; a usage error naming `what` otherwise.
double numberArgument(const std::string& text, const std::string& what);

}  // namespace plotwright::cli
