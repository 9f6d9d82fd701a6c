#pragma once

#include <array>
#include <string_view>

#include "ui/theme/hct.h"

namespace plotwright::ui::theme {

struct ThemeSeed {
    std::string_view name;  // the theme name kept in the local data document
    Argb seed;
};

// The colour themes in the order the settings screen offers them.
inline constexpr std::array<ThemeSeed, 6> themeSeeds{{
    {"Green", 0xFF24664C},
    {"Blue", 0xFF245A9C},
    {"Purple", 0xFF7551A3},
    {"Orange", 0xFFAD5B19},
    {"Red", 0xFF9B3535},
    {"Gray", 0xFF525B63},
}};

inline constexpr std::string_view defaultThemeName = "Green";

// The seed of a theme name; a name outside the table (an edited or newer document) gets Green's.
constexpr Argb seedForTheme(std::string_view name) {
    for (const auto& theme : themeSeeds) {
        if (theme.name == name) {
            return theme.seed;
        }
    }
    return themeSeeds.front().seed;
}

// Whether the dark scheme is shown for a stored colour scheme choice: "dark", or "system" while
// the desktop prefers dark. Anything else (none, "light", a text from a newer program) is light.
constexpr bool showsDark(std::string_view colorScheme, bool systemPrefersDark) {
    return colorScheme == "dark" || (colorScheme == "system" && systemPrefersDark);
}

}  // namespace plotwright::ui::theme
