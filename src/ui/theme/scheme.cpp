#include "ui/theme/scheme.h"

#include <array>
#include <cmath>

namespace plotwright::ui::theme {
namespace {

#define PLOTWRIGHT_ROLE(name) \
    SchemeRole {              \
#name, &Scheme::name  \
    }
constexpr std::array kRoles{
    PLOTWRIGHT_ROLE(primary),
    PLOTWRIGHT_ROLE(onPrimary),
    PLOTWRIGHT_ROLE(primaryContainer),
    PLOTWRIGHT_ROLE(onPrimaryContainer),
    PLOTWRIGHT_ROLE(secondary),
    PLOTWRIGHT_ROLE(onSecondary),
    PLOTWRIGHT_ROLE(secondaryContainer),
    PLOTWRIGHT_ROLE(onSecondaryContainer),
    PLOTWRIGHT_ROLE(tertiary),
    PLOTWRIGHT_ROLE(onTertiary),
    PLOTWRIGHT_ROLE(tertiaryContainer),
    PLOTWRIGHT_ROLE(onTertiaryContainer),
    PLOTWRIGHT_ROLE(error),
    PLOTWRIGHT_ROLE(onError),
    PLOTWRIGHT_ROLE(errorContainer),
    PLOTWRIGHT_ROLE(onErrorContainer),
    PLOTWRIGHT_ROLE(background),
    PLOTWRIGHT_ROLE(onBackground),
    PLOTWRIGHT_ROLE(surface),
    PLOTWRIGHT_ROLE(onSurface),
    PLOTWRIGHT_ROLE(surfaceVariant),
    PLOTWRIGHT_ROLE(onSurfaceVariant),
    PLOTWRIGHT_ROLE(outline),
    PLOTWRIGHT_ROLE(outlineVariant),
    PLOTWRIGHT_ROLE(inverseSurface),
    PLOTWRIGHT_ROLE(inverseOnSurface),
    PLOTWRIGHT_ROLE(inversePrimary),
    PLOTWRIGHT_ROLE(surfaceContainerLowest),
    PLOTWRIGHT_ROLE(surfaceContainerLow),
    PLOTWRIGHT_ROLE(surfaceContainer),
    PLOTWRIGHT_ROLE(surfaceContainerHigh),
    PLOTWRIGHT_ROLE(surfaceContainerHighest),
    PLOTWRIGHT_ROLE(surfaceDim),
    PLOTWRIGHT_ROLE(surfaceBright),
    PLOTWRIGHT_ROLE(shadow),
    PLOTWRIGHT_ROLE(scrim),
    PLOTWRIGHT_ROLE(surfaceTint),
};
#undef PLOTWRIGHT_ROLE

static_assert(sizeof(Scheme) == kRoles.size() * sizeof(Argb), "every Scheme member is listed");

}  // namespace

std::span<const SchemeRole> schemeRoles() {
    return kRoles;
}

std::optional<Argb> roleValue(const Scheme& scheme, std::string_view name) {
    for (const auto& role : kRoles) {
        if (role.name == name) {
            return scheme.*role.member;
        }
    }
    return std::nullopt;
}

Scheme tonalSpotScheme(Argb seed) {
    const double hue = hctFromArgb(seed).hue;
    const TonalPalette primary(hue, 36.0);
    const TonalPalette secondary(hue, 16.0);
    const TonalPalette tertiary(std::fmod(hue + 60.0, 360.0), 24.0);
    const TonalPalette neutral(hue, 6.0);
    const TonalPalette neutralVariant(hue, 8.0);
    const TonalPalette error(25.0, 84.0);

    Scheme s;
    s.primary = primary.tone(40);
    s.onPrimary = primary.tone(100);
    s.primaryContainer = primary.tone(90);
    s.onPrimaryContainer = primary.tone(30);
    s.secondary = secondary.tone(40);
    s.onSecondary = secondary.tone(100);
    s.secondaryContainer = secondary.tone(90);
    s.onSecondaryContainer = secondary.tone(30);
    s.tertiary = tertiary.tone(40);
    s.onTertiary = tertiary.tone(100);
    s.tertiaryContainer = tertiary.tone(90);
    s.onTertiaryContainer = tertiary.tone(30);
    s.error = error.tone(40);
    s.onError = error.tone(100);
    s.errorContainer = error.tone(90);
    s.onErrorContainer = error.tone(30);
    s.surface = neutral.tone(98);
    s.onSurface = neutral.tone(10);
    s.background = s.surface;
    s.onBackground = s.onSurface;
    s.surfaceVariant = neutralVariant.tone(90);
    s.onSurfaceVariant = neutralVariant.tone(30);
    s.outline = neutralVariant.tone(50);
    s.outlineVariant = neutralVariant.tone(80);
    s.inverseSurface = neutral.tone(20);
    s.inverseOnSurface = neutral.tone(95);
    s.inversePrimary = primary.tone(80);
    s.surfaceContainerLowest = neutral.tone(100);
    s.surfaceContainerLow = neutral.tone(96);
    s.surfaceContainer = neutral.tone(94);
    s.surfaceContainerHigh = neutral.tone(92);
    s.surfaceContainerHighest = neutral.tone(90);
    s.surfaceDim = neutral.tone(87);
    s.surfaceBright = s.surface;
    s.shadow = neutral.tone(0);
    s.scrim = s.shadow;
    s.surfaceTint = s.primary;
    return s;
}

}  // namespace plotwright::ui::theme
