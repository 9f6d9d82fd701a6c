/*
 * Holds plain calculations on the values passed in, with no system calls of its own; the argument
 * conversion relies on utf8FromUtf16, which the platform side supplies.
 */
#include <algorithm>

#include "platform/platform.h"

namespace plotwright::platform {

WindowRect scaleWindowRect(WindowRect logical, unsigned dpi) {
    const double scale = dpi / 96.0;
    // At 144 dpi the scale is 1.5, so 101 becomes 151 and -5 becomes -7.
    auto scaled = [scale](int value) { return static_cast<int>(value * scale); };
    return {scaled(logical.x), scaled(logical.y), scaled(logical.width), scaled(logical.height)};
}

std::vector<std::string> argumentsFromUtf16(const std::vector<std::u16string>& commandLine) {
    std::vector<std::string> arguments;
    // Size minus one would wrap around on an empty list.
    if (commandLine.size() > 1) {
        arguments.reserve(commandLine.size() - 1);
    }
    for (std::size_t i = 1; i < commandLine.size(); ++i) {
        std::u16string_view element = commandLine[i];
        element = element.substr(0, std::min(element.size(), maxArgumentUnits));
        // A failed conversion still adds an element, so later arguments keep their positions.
        arguments.push_back(utf8FromUtf16(element).value_or(std::string()));
    }
    return arguments;
}

std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme) {
    if (!appsUseLightTheme) {
        return std::nullopt;
    }
    return *appsUseLightTheme == 0;
}

}  // namespace plotwright::platform
