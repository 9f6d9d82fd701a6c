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

namespace {

// The six palettes of the tonal-spot rule; both schemes take their tones from them.
struct Palettes {
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette neutral;
    TonalPalette neutralVariant;
    TonalPalette error;
};

Palettes palettesOf(Argb seed) {
    const double hue = hctFromArgb(seed).hue;
    return Palettes{
        .primary = TonalPalette(hue, 36.0),
        .secondary = TonalPalette(hue, 16.0),
        .tertiary = TonalPalette(std::fmod(hue + 60.0, 360.0), 24.0),
        .neutral = TonalPalette(hue, 6.0),
        .neutralVariant = TonalPalette(hue, 8.0),
        .error = TonalPalette(25.0, 84.0),
    };
}

// The accent roles: a colour, the content on it, its container and the content on that.
struct AccentTones {
    double color;
    double onColor;
    double container;
    double onContainer;
};

void accent(const TonalPalette& palette, AccentTones tones, Argb& color, Argb& onColor,
            Argb& container, Argb& onContainer) {
    color = palette.tone(tones.color);
    onColor = palette.tone(tones.onColor);
    container = palette.tone(tones.container);
    onContainer = palette.tone(tones.onContainer);
}

}  // namespace

Scheme tonalSpotScheme(Argb seed) {
    const Palettes p = palettesOf(seed);
    constexpr AccentTones tones{40, 100, 90, 30};
    Scheme s;
    accent(p.primary, tones, s.primary, s.onPrimary, s.primaryContainer, s.onPrimaryContainer);
    accent(p.secondary, tones, s.secondary, s.onSecondary, s.secondaryContainer,
           s.onSecondaryContainer);
    accent(p.tertiary, tones, s.tertiary, s.onTertiary, s.tertiaryContainer, s.onTertiaryContainer);
    accent(p.error, tones, s.error, s.onError, s.errorContainer, s.onErrorContainer);
    s.surface = p.neutral.tone(98);
    s.onSurface = p.neutral.tone(10);
    s.background = s.surface;
    s.onBackground = s.onSurface;
    s.surfaceVariant = p.neutralVariant.tone(90);
    s.onSurfaceVariant = p.neutralVariant.tone(30);
    s.outline = p.neutralVariant.tone(50);
    s.outlineVariant = p.neutralVariant.tone(80);
    s.inverseSurface = p.neutral.tone(20);
    s.inverseOnSurface = p.neutral.tone(95);
    s.inversePrimary = p.primary.tone(80);
    s.surfaceContainerLowest = p.neutral.tone(100);
    s.surfaceContainerLow = p.neutral.tone(96);
    s.surfaceContainer = p.neutral.tone(94);
    s.surfaceContainerHigh = p.neutral.tone(92);
    s.surfaceContainerHighest = p.neutral.tone(90);
    s.surfaceDim = p.neutral.tone(87);
    s.surfaceBright = s.surface;
    s.shadow = p.neutral.tone(0);
    s.scrim = s.shadow;
    s.surfaceTint = s.primary;
    return s;
}

Scheme tonalSpotDarkScheme(Argb seed) {
    const Palettes p = palettesOf(seed);
    constexpr AccentTones tones{80, 20, 30, 90};
    Scheme s;
    accent(p.primary, tones, s.primary, s.onPrimary, s.primaryContainer, s.onPrimaryContainer);
    accent(p.secondary, tones, s.secondary, s.onSecondary, s.secondaryContainer,
           s.onSecondaryContainer);
    accent(p.tertiary, tones, s.tertiary, s.onTertiary, s.tertiaryContainer, s.onTertiaryContainer);
    accent(p.error, tones, s.error, s.onError, s.errorContainer, s.onErrorContainer);
    s.surface = p.neutral.tone(6);
    s.onSurface = p.neutral.tone(90);
    s.background = s.surface;
    s.onBackground = s.onSurface;
    s.surfaceVariant = p.neutralVariant.tone(30);
    s.onSurfaceVariant = p.neutralVariant.tone(80);
    s.outline = p.neutralVariant.tone(60);
    s.outlineVariant = p.neutralVariant.tone(30);
    s.inverseSurface = p.neutral.tone(90);
    s.inverseOnSurface = p.neutral.tone(20);
    s.inversePrimary = p.primary.tone(40);
    s.surfaceContainerLowest = p.neutral.tone(4);
    s.surfaceContainerLow = p.neutral.tone(10);
    s.surfaceContainer = p.neutral.tone(12);
    s.surfaceContainerHigh = p.neutral.tone(17);
    s.surfaceContainerHighest = p.neutral.tone(22);
    s.surfaceDim = s.surface;
    s.surfaceBright = p.neutral.tone(24);
    s.shadow = p.neutral.tone(0);
    s.scrim = s.shadow;
    s.surfaceTint = s.primary;
    return s;
}

}  // namespace plotwright::ui::theme
