#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "ui/theme/hct.h"

namespace plotwright::ui::theme {

// All colours of one hue and chroma, indexed by tone.
class TonalPalette {
public:
    TonalPalette(double hue, double chroma) : hue_(hue), chroma_(chroma) {}
    double hue() const { return hue_; }
    double chroma() const { return chroma_; }
    Argb tone(double tone) const { return argbFromHct(hue_, chroma_, tone); }

private:
    double hue_;
    double chroma_;
};

// The colour roles of one scheme, each 0xAARRGGBB and fully opaque.
struct Scheme {
    Argb primary = 0;
    Argb onPrimary = 0;
    Argb primaryContainer = 0;
    Argb onPrimaryContainer = 0;
    Argb secondary = 0;
    Argb onSecondary = 0;
    Argb secondaryContainer = 0;
    Argb onSecondaryContainer = 0;
    Argb tertiary = 0;
    Argb onTertiary = 0;
    Argb tertiaryContainer = 0;
    Argb onTertiaryContainer = 0;
    Argb error = 0;
    Argb onError = 0;
    Argb errorContainer = 0;
    Argb onErrorContainer = 0;
    Argb background = 0;
    Argb onBackground = 0;
    Argb surface = 0;
    Argb onSurface = 0;
    Argb surfaceVariant = 0;
    Argb onSurfaceVariant = 0;
    Argb outline = 0;
    Argb outlineVariant = 0;
    Argb inverseSurface = 0;
    Argb inverseOnSurface = 0;
    Argb inversePrimary = 0;
    Argb surfaceContainerLowest = 0;
    Argb surfaceContainerLow = 0;
    Argb surfaceContainer = 0;
    Argb surfaceContainerHigh = 0;
    Argb surfaceContainerHighest = 0;
    Argb surfaceDim = 0;
    Argb surfaceBright = 0;
    Argb shadow = 0;
    Argb scrim = 0;
    Argb surfaceTint = 0;
};

struct SchemeRole {
    std::string_view name;  // the role's name, as the member is called
    Argb Scheme::*member;
};

// Every role of Scheme in declaration order, so a caller can walk them by name.
std::span<const SchemeRole> schemeRoles();

// The value of the role with this name, nothing for an unknown name.
std::optional<Argb> roleValue(const Scheme& scheme, std::string_view name);

// The light tonal-spot scheme of a seed colour.
Scheme tonalSpotScheme(Argb seed);
// The dark tonal-spot scheme of a seed colour: the same palettes at the dark tones.
Scheme tonalSpotDarkScheme(Argb seed);

}  // namespace plotwright::ui::theme
