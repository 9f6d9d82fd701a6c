#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/cli.h"

namespace plotwright::cli {

std::string readInput(const std::string& source) {
    if (source == "-") {
        std::istream& in = standardInput();
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Arguments arrive as UTF-8; a char path would be read in the ANSI code page on Windows.
    const std::u8string utf8Path(source.begin(), source.end());
    std::ifstream file(std::filesystem::path(utf8Path), std::ios::binary);
    if (!file) {
        throw UsageError("cannot read \"" + source + "\"");
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace plotwright::cli
