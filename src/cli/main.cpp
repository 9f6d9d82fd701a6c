#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/windows_console.h"
#include "host/platform/platform.h"

int main(int argc, char** argv) {
    const plotwright::cli::Utf8StandardStreams streams;
    // On Windows argv is in the ANSI code page and would mangle "²", "–" and "ü"; the platform
    // layer reads the UTF-16 command line instead.
    const std::vector<std::string> args =
        plotwright::host::platform::commandLineArguments(argc, argv);
    return plotwright::cli::runCli(args, std::cout, std::cerr);
}
