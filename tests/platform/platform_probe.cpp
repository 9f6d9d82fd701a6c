// A small Windows program the platform tests start with chosen command lines and registry values.
//   platform_probe args ...  prints each argument after the program path as hex UTF-8 bytes
//   platform_probe theme     prints the title-bar decision: "dark", "light" or "unchanged"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform = plotwright::platform;

int main(int argc, char** argv) {
    const std::vector<std::string> args = platform::commandLineArguments(argc, argv);
    if (!args.empty() && args[0] == "theme") {
        const auto dark = platform::darkTitleBarFor(platform::appsUseLightTheme());
        std::puts(!dark ? "unchanged" : *dark ? "dark" : "light");
        return 0;
    }
    for (const std::string& arg : args) {
        std::string hex;
        for (unsigned char c : arg) {
            char byte[3];
            std::snprintf(byte, sizeof byte, "%02x", c);
            hex += byte;
        }
        std::printf("[%s]\n", hex.c_str());
    }
    return 0;
}
