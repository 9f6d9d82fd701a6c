#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    // The streams keep their own buffers: output leaves in large writes, and input is taken as it
    // arrives (the batch verbs flush their answers whenever they wait for more).
    std::ios::sync_with_stdio(false);
    try {
        const plotwright::platform::Utf8StandardStreams streams;
        // On Windows argv is in the ANSI code page and would mangle "²", "–" and "ü"; the
        // platform layer reads the UTF-16 command line instead.
        const std::vector<std::string> args =
            plotwright::platform::commandLineArguments(argc, argv);
        return plotwright::cli::runCli(args, std::cin, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "plotwright-calc: out of memory\n";
    } catch (const std::exception& e) {
        std::cerr << "plotwright-calc: internal error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "plotwright-calc: internal error\n";
    }
    return plotwright::cli::exitInternalError;
}
