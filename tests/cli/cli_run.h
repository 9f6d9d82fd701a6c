#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace plotwright::cli::testing {

struct Run {
    int code;
    std::string out;
    std::string err;
};

// Runs the tool in-process and keeps what it printed.
inline Run run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    int code = runCli(args, out, err);
    return {code, out.str(), err.str()};
}

// The same with `input` as standard input.
inline Run run(const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    int code = runCli(args, in, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace plotwright::cli::testing
