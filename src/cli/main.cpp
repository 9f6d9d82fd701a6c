#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    const plotwright::platform::Utf8StandardStreams streams;
    // On Windows argv is in the ANSI code page and would mangle "²", "–" and "ü"; the platform
    // layer reads the UTF-16 command line instead.
    const std::vector<std::string> args = plotwright::platform::commandLineArguments(argc, argv);
    return plotwright::cli::runCli(args, std::cout, std::cerr);
}
