// Systems other than Windows: the services have nothing to do.

#include "platform/platform.h"

namespace plotwright::platform {

// Decodes one code point per round, joining surrogate pairs, and writes it as one to four bytes.
// The first unpaired surrogate drops the whole result.
std::optional<std::string> utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // The length test comes first, so a lead surrogate at the end of the text fails
            // without a read past it.
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
                return std::nullopt;
            }
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The trail unit is then skipped,
            // or the next round would reject it as unpaired.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return std::nullopt;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // 0x1F600 becomes F0 9F 98 80: the top three bits, then six in each following byte.
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The callback is not called here, as no stream is reopened.
ConsoleState attachConsole(const std::function<void()>&) {
    return ConsoleState::none;
}

ComScope::ComScope() = default;
ComScope::~ComScope() = default;

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    if (argc <= 1 || argv == nullptr) {
        return {};
    }
    // Copies the texts from behind the program path, so the result does not depend on argv
    // afterwards.
    return std::vector<std::string>(argv + 1, argv + argc);
}

Utf8StandardStreams::Utf8StandardStreams() = default;
Utf8StandardStreams::~Utf8StandardStreams() = default;

std::optional<std::uint32_t> appsUseLightTheme() {
    return std::nullopt;
}

bool isAppThemeChange(const void*) {
    return false;
}

std::optional<bool> updateTitleBarTheme(void*) {
    return std::nullopt;
}

bool applyProgramIcon(void*) {
    return false;
}

bool allowForegroundFor(std::int64_t) {
    return false;
}

}  // namespace plotwright::platform
