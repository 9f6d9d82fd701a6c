#pragma once

#include <cstdint>

namespace plotwright::ui::theme {

// A colour as 0xAARRGGBB.
using Argb = std::uint32_t;

// Hue and chroma of CAM16 under the default viewing conditions, tone = CIE L*.
struct Hct {
    double hue = 0.0;     // degrees, [0, 360)
    double chroma = 0.0;  // CAM16 chroma
    double tone = 0.0;    // CIE L*, [0, 100]
};

Hct hctFromArgb(Argb argb);

// The opaque sRGB colour with this hue and tone whose chroma is the requested one, or as close
// to it as sRGB allows (hue and tone are kept, chroma gives way).
Argb argbFromHct(double hue, double chroma, double tone);
inline Argb argbFromHct(const Hct& hct) {
    return argbFromHct(hct.hue, hct.chroma, hct.tone);
}

// CIE L* of an sRGB colour (the alpha channel is ignored).
double lstarFromArgb(Argb argb);

}  // namespace plotwright::ui::theme
