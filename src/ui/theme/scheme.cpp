/*
 * Derives a full set of interface colours from one seed. The seed is reduced to its hue, the hue
 * to six palettes, and a table of tones picks the colours from them, so light and dark run through
 * the same code with different tables. A separate table pairs role names with members of Scheme,
 * which lets callers list roles or look one up by text.
 */
#include "ui/theme/scheme.h"

#include <array>
#include <cmath>

namespace plotwright::ui::theme {
namespace {

// Takes the text and the member pointer from one token, so a role's name cannot drift from its
// member.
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

// Compares sizes only: 37 roles of 4 bytes make 148. A new member without a table entry stops the
// build, but the order of the entries has to be kept by hand.
static_assert(sizeof(Scheme) == kRoles.size() * sizeof(Argb), "every Scheme member is listed");

}  // namespace

// The span points at a constant with static storage, so it stays valid for the whole run.
std::span<const SchemeRole> schemeRoles() {
    return kRoles;
}

// A linear scan with exact, case-sensitive comparison: "onPrimary" is found, "onprimary" is not.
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

// The seed's own chroma and tone are dropped, so a dull seed still gets a primary palette of
// chroma 36. The tertiary hue lies 60 degrees further and wraps, 330 becoming 30, while the error
// palette ignores the seed. The chromas are requests that argbFromHct lowers at tones where sRGB
// cannot reach them.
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

// The tones one scheme takes from the palettes; light and dark differ only in these.
struct SchemeTones {
    // Each accent: the colour, the content on it, its container and the content on that.
    double accent;
    double onAccent;
    double accentContainer;
    double onAccentContainer;
    double surface;
    double onSurface;
    double surfaceVariant;
    double onSurfaceVariant;
    double outline;
    double outlineVariant;
    double inverseSurface;
    double inverseOnSurface;
    // Holds the accent tone of the opposite scheme: 80 in the light table, 40 in the dark one.
    double inversePrimary;
    // From lowest to highest the containers move away from the extreme: light falls from 100 to
    // 90, dark rises from 4 to 22.
    double containerLowest;
    double containerLow;
    double container;
    double containerHigh;
    double containerHighest;
    // The surface tone itself equals the bright end in the light table (98) and the dim end in the
    // dark one (6).
    double surfaceDim;
    double surfaceBright;
};

// Designated initialisers must follow the declaration order of SchemeTones. A field left out would
// compile as tone 0, which is black, so a new tone needs a value in both tables.
constexpr SchemeTones lightTones{
    .accent = 40,
    .onAccent = 100,
    .accentContainer = 90,
    .onAccentContainer = 30,
    .surface = 98,
    .onSurface = 10,
    .surfaceVariant = 90,
    .onSurfaceVariant = 30,
    .outline = 50,
    .outlineVariant = 80,
    .inverseSurface = 20,
    .inverseOnSurface = 95,
    .inversePrimary = 80,
    .containerLowest = 100,
    .containerLow = 96,
    .container = 94,
    .containerHigh = 92,
    .containerHighest = 90,
    .surfaceDim = 87,
    .surfaceBright = 98,
};
constexpr SchemeTones darkTones{
    .accent = 80,
    .onAccent = 20,
    .accentContainer = 30,
    .onAccentContainer = 90,
    .surface = 6,
    .onSurface = 90,
    .surfaceVariant = 30,
    .onSurfaceVariant = 80,
    .outline = 60,
    .outlineVariant = 30,
    .inverseSurface = 90,
    .inverseOnSurface = 20,
    .inversePrimary = 40,
    .containerLowest = 4,
    .containerLow = 10,
    .container = 12,
    .containerHigh = 17,
    .containerHighest = 22,
    .surfaceDim = 6,
    .surfaceBright = 24,
};

// Fills the four roles of one accent family through the references. With the light table these are
// tones 40, 100, 90 and 30, so content and its ground lie 60 apart in both cases.
void accent(const TonalPalette& palette, const SchemeTones& t, Argb& color, Argb& onColor,
            Argb& container, Argb& onContainer) {
    color = palette.tone(t.accent);
    onColor = palette.tone(t.onAccent);
    container = palette.tone(t.accentContainer);
    onContainer = palette.tone(t.onAccentContainer);
}

// The palettes are worked out anew for each scheme, and 33 of the 37 roles cost a tone lookup,
// each possibly a full gamut search; the other four are copies. A member not assigned here would
// stay 0, which is fully transparent.
Scheme schemeOf(Argb seed, const SchemeTones& t) {
    const Palettes p = palettesOf(seed);
    Scheme s;
    accent(p.primary, t, s.primary, s.onPrimary, s.primaryContainer, s.onPrimaryContainer);
    accent(p.secondary, t, s.secondary, s.onSecondary, s.secondaryContainer,
           s.onSecondaryContainer);
    accent(p.tertiary, t, s.tertiary, s.onTertiary, s.tertiaryContainer, s.onTertiaryContainer);
    accent(p.error, t, s.error, s.onError, s.errorContainer, s.onErrorContainer);
    s.surface = p.neutral.tone(t.surface);
    s.onSurface = p.neutral.tone(t.onSurface);
    // Copied rather than computed, so the surface pair must be set first.
    s.background = s.surface;
    s.onBackground = s.onSurface;
    s.surfaceVariant = p.neutralVariant.tone(t.surfaceVariant);
    s.onSurfaceVariant = p.neutralVariant.tone(t.onSurfaceVariant);
    s.outline = p.neutralVariant.tone(t.outline);
    s.outlineVariant = p.neutralVariant.tone(t.outlineVariant);
    s.inverseSurface = p.neutral.tone(t.inverseSurface);
    s.inverseOnSurface = p.neutral.tone(t.inverseOnSurface);
    s.inversePrimary = p.primary.tone(t.inversePrimary);
    s.surfaceContainerLowest = p.neutral.tone(t.containerLowest);
    s.surfaceContainerLow = p.neutral.tone(t.containerLow);
    s.surfaceContainer = p.neutral.tone(t.container);
    s.surfaceContainerHigh = p.neutral.tone(t.containerHigh);
    s.surfaceContainerHighest = p.neutral.tone(t.containerHighest);
    s.surfaceDim = p.neutral.tone(t.surfaceDim);
    s.surfaceBright = p.neutral.tone(t.surfaceBright);
    // Tone 0 returns opaque black before hue or chroma are looked at, so the choice of palette
    // makes no difference.
    s.shadow = p.neutral.tone(0);
    s.scrim = s.shadow;
    // Follows the accent of the scheme being built, hence tone 40 in light and 80 in dark.
    s.surfaceTint = s.primary;
    return s;
}

}  // namespace

Scheme tonalSpotScheme(Argb seed) { return schemeOf(seed, lightTones); }

Scheme tonalSpotDarkScheme(Argb seed) { return schemeOf(seed, darkTones); }

}  // namespace plotwright::ui::theme
