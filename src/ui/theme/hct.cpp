/*
 * Converts between packed sRGB and hue, chroma and tone. The forward path undoes the sRGB transfer
 * curve, goes to XYZ, reads hue and chroma from CAM16 and takes tone from Y alone. The way back
 * has no closed form, because tone fixes Y while CAM16 is written in terms of J: a root search
 * finds the J that gives the wanted Y, and a bisection around it lowers the chroma until the
 * colour fits sRGB. Both directions share one constant set of viewing conditions, so a change to
 * its numbers moves them together.
 */
#include "ui/theme/hct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace plotwright::ui::theme {
namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

constexpr double kPi = std::numbers::pi;

Vec3 multiply(const Mat3& m, const Vec3& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// Adjugate over determinant: c00, c01 and c02 are the cofactors of the first row, used for the
// determinant and again as the first column of the result. There is no check for a zero
// determinant, so m must be invertible, as the fixed matrices passed here are.
Mat3 inverse(const Mat3& m) {
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    return {{{c00 / det, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det,
              (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det},
             {c01 / det, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det,
              (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det},
             {c02 / det, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det,
              (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det}}};
}

// Linear sRGB (0..1) to XYZ (Y 0..100), built from the sRGB primaries and the D65 chromaticity so
// that the matrix carries full precision instead of the rounded published table.
Mat3 srgbToXyzMatrix() {
    constexpr std::array<std::array<double, 2>, 3> primaries{
        {{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}}};
    constexpr double wx = 0.3127;
    constexpr double wy = 0.3290;
    // Each column is the XYZ of one primary scaled to Y = 1; red gives 0.64/0.33 = 1.939, 1 and
    // 0.03/0.33 = 0.091.
    Mat3 columns{};
    for (int i = 0; i < 3; ++i) {
        const auto [x, y] = primaries[static_cast<std::size_t>(i)];
        columns[0][static_cast<std::size_t>(i)] = x / y;
        columns[1][static_cast<std::size_t>(i)] = 1.0;
        columns[2][static_cast<std::size_t>(i)] = (1.0 - x - y) / y;
    }
    // The chromaticities leave the strength of each primary open. Solving for the strengths that
    // add up to the white point makes linear (1, 1, 1) land exactly on white with Y = 100.
    const Vec3 scale = multiply(inverse(columns), Vec3{wx / wy, 1.0, (1.0 - wx - wy) / wy});
    Mat3 result{};
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t c = 0; c < 3; ++c) {
            result[r][c] = columns[r][c] * scale[c] * 100.0;
        }
    }
    return result;
}

// The cube and the straight line meet at L* 8, where both give Y of about 0.886. Tone 50 gives
// (66/116)³ · 100, about 18.42.
double yFromLstar(double lstar) {
    constexpr double kappa = 24389.0 / 27.0;
    if (lstar > 8.0) {
        const double f = (lstar + 16.0) / 116.0;
        return 100.0 * f * f * f;
    }
    return 100.0 * lstar / kappa;
}

// Inverse of yFromLstar: epsilon equals 8/kappa, so both functions change branch at the same
// colour.
double lstarFromY(double y) {
    constexpr double epsilon = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    const double t = y / 100.0;
    if (t > epsilon) {
        return 116.0 * std::cbrt(t) - 16.0;
    }
    return kappa * t;
}

// Expects a channel of 0 to 255. The straight part near black covers channels up to 10 (10/255 =
// 0.0392); 11 already takes the power curve.
double linearized(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Negative input takes the straight branch, so the fractional power never sees a negative base,
// and the clamp then turns the result into 0.
int delinearized(double linear) {
    const double c =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return std::clamp(static_cast<int>(std::lround(c * 255.0)), 0, 255);
}

// Alpha is set to FF here, which is why colours built from HCT come out opaque.
Argb argbFromLinear(const Vec3& linear) {
    return 0xFF000000u | static_cast<Argb>(delinearized(linear[0])) << 16 |
           static_cast<Argb>(delinearized(linear[1])) << 8 |
           static_cast<Argb>(delinearized(linear[2]));
}

Vec3 linearFromArgb(Argb argb) {
    return {linearized(static_cast<int>((argb >> 16) & 0xFF)),
            linearized(static_cast<int>((argb >> 8) & 0xFF)),
            linearized(static_cast<int>(argb & 0xFF))};
}

// CAM16 with sRGB's D65 white, adapting luminance 200/π of mid-grey's Y, a mid-grey (L* 50)
// background, average surround and no discounting of the illuminant.
struct ViewingConditions {
    Mat3 rgbToXyz{};
    Mat3 xyzToRgb{};
    Mat3 m16{};
    Mat3 m16Inverse{};
    Vec3 rgbD{};  // degree-of-adaptation gains per cone response
    // The scalars from here on are derived once in the constructor; aw is the achromatic response
    // of white, the divisor that puts white at J = 100.
    double fl = 0.0;
    double n = 0.0;
    double z = 0.0;
    double nbb = 0.0;
    double ncb = 0.0;
    double c = 0.0;
    double nc = 0.0;
    double aw = 0.0;
    double chromaFactor = 0.0;  // (1.64 − 0.29ⁿ)^0.73
    // Post-adaptation responses from (A/Nbb + 0.305, a, b), and the weights of
    // R'a + G'a + 21/20·B'a in those three terms.
    Mat3 fromOpponent{};
    Vec3 denominatorWeights{};

    ViewingConditions() {
        rgbToXyz = srgbToXyzMatrix();
        xyzToRgb = inverse(rgbToXyz);
        m16 = {{{0.401288, 0.650173, -0.051461},
                {-0.250268, 1.204414, 0.045854},
                {-0.002079, 0.048952, 0.953127}}};
        m16Inverse = inverse(m16);

        const Vec3 white{95.047, 100.0, 108.883};
        const double yb = yFromLstar(50.0);
        // With Y about 18.42 for the mid-grey this comes to roughly 11.73.
        const double la = 200.0 / kPi * yb / 100.0;
        const double f = 1.0;
        c = 0.69;
        nc = 1.0;

        const Vec3 rgbW = multiply(m16, white);
        const double d =
            std::clamp(f * (1.0 - (1.0 / 3.6) * std::exp((-la - 42.0) / 92.0)), 0.0, 1.0);
        for (std::size_t i = 0; i < 3; ++i) {
            // Blends full adaptation with none: d = 1 would scale the white's response to 100, d =
            // 0 would leave the gain at 1.
            rgbD[i] = d * (white[1] / rgbW[i]) + 1.0 - d;
        }
        const double k = 1.0 / (5.0 * la + 1.0);
        const double k4 = k * k * k * k;
        fl = 0.2 * k4 * (5.0 * la) + 0.1 * (1.0 - k4) * (1.0 - k4) * std::cbrt(5.0 * la);
        n = yb / white[1];
        z = 1.48 + std::sqrt(n);
        nbb = 0.725 / std::pow(n, 0.2);
        ncb = nbb;

        // adapt() reads fl, so this has to come after fl is set; likewise aw needs nbb.
        Vec3 adaptedWhite{};
        for (std::size_t i = 0; i < 3; ++i) {
            adaptedWhite[i] = adapt(rgbD[i] * rgbW[i]);
        }
        aw = (2.0 * adaptedWhite[0] + adaptedWhite[1] + adaptedWhite[2] / 20.0 - 0.305) * nbb;
        chromaFactor = std::pow(1.64 - std::pow(0.29, n), 0.73);

        // Rows are 2R + G + B/20, a and b in terms of the adapted responses. They must match the
        // sums in camFromXyz, since xyzFromCam undoes those through the inverse of this matrix.
        const Mat3 toOpponent{{{2.0, 1.0, 1.0 / 20.0},
                               {1.0, -12.0 / 11.0, 1.0 / 11.0},
                               {1.0 / 9.0, 1.0 / 9.0, -2.0 / 9.0}}};
        fromOpponent = inverse(toOpponent);
        for (std::size_t j = 0; j < 3; ++j) {
            denominatorWeights[j] =
                fromOpponent[0][j] + fromOpponent[1][j] + 1.05 * fromOpponent[2][j];
        }
    }

    // Compresses a cone response towards a limit of 400. The power works on the magnitude and the
    // sign is put back afterwards, because saturated colours can give negative responses. Zero
    // maps to 0.1.
    double adapt(double component) const {
        const double p = std::pow(fl * std::abs(component) / 100.0, 0.42);
        return std::copysign(400.0 * p / (p + 27.13), component) + 0.1;
    }

    // Inverse of adapt(). The magnitude is held just below 400, where the divisor would reach zero
    // and then change sign.
    double unadapt(double adapted) const {
        const double x = adapted - 0.1;
        const double ax = std::min(std::abs(x), 399.999999);
        const double base = 27.13 * ax / (400.0 - ax);
        return std::copysign(100.0 / fl * std::pow(base, 1.0 / 0.42), x);
    }

    // Stays between 0.7 and 1.2, so dividing by it or multiplying with it never flips a sign.
    double eccentricity(double hueRadians) const {
        return 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    }
};

// Built on the first call and shared afterwards; a function-local static also makes it usable
// while other globals are still being initialised.
const ViewingConditions& conditions() {
    static const ViewingConditions vc;
    return vc;
}

struct Cam {
    double hue = 0.0;
    double chroma = 0.0;
    double j = 0.0;
};

Cam camFromXyz(const Vec3& xyz) {
    const auto& vc = conditions();
    const Vec3 rgb = multiply(vc.m16, xyz);
    const double ra = vc.adapt(vc.rgbD[0] * rgb[0]);
    const double ga = vc.adapt(vc.rgbD[1] * rgb[1]);
    const double ba = vc.adapt(vc.rgbD[2] * rgb[2]);
    const double a = ra - 12.0 * ga / 11.0 + ba / 11.0;
    const double b = (ra + ga - 2.0 * ba) / 9.0;
    double hue = std::atan2(b, a) * 180.0 / kPi;
    if (hue < 0.0) {
        hue += 360.0;
    }
    // A tiny negative angle plus 360 can round to exactly 360, which would break the half-open
    // range of the hue.
    if (hue >= 360.0) {
        hue -= 360.0;
    }
    // The 0.305 removes the 0.1 offsets that adapt() adds: for black 0.2 + 0.1 + 0.005 − 0.305 =
    // 0, so J is 0.
    const double achromatic = (2.0 * ra + ga + ba / 20.0 - 0.305) * vc.nbb;
    // A negative base under a fractional power would give NaN, hence the floor at zero.
    const double j = 100.0 * std::pow(std::max(achromatic, 0.0) / vc.aw, vc.c * vc.z);
    const double t = 50000.0 / 13.0 * vc.nc * vc.ncb * vc.eccentricity(hue * kPi / 180.0) *
                     std::hypot(a, b) / (ra + ga + 21.0 / 20.0 * ba);
    const double chroma = std::pow(t, 0.9) * std::sqrt(j / 100.0) * vc.chromaFactor;
    return {hue, chroma, j};
}

// XYZ of the colour with CAM16 lightness J, chroma and hue; nothing when no real stimulus has them.
std::optional<Vec3> xyzFromCam(double j, double chroma, double hueRadians, double cosHue,
                               double sinHue) {
    const auto& vc = conditions();
    // Black is answered early because the next step divides by the square root of J.
    if (j <= 0.0) {
        return Vec3{0.0, 0.0, 0.0};
    }
    const double t = std::pow(chroma / std::sqrt(j / 100.0) / vc.chromaFactor, 1.0 / 0.9);
    const double p1 = 50000.0 / 13.0 * vc.nc * vc.ncb * vc.eccentricity(hueRadians);
    const double achromatic = vc.aw * std::pow(j / 100.0, 1.0 / (vc.c * vc.z));
    const double p2 = achromatic / vc.nbb + 0.305;
    // The forward formula for t has a and b on both sides of its fraction. Writing them as
    // gamma·cos and gamma·sin makes it linear in gamma; a divisor of zero or less means no
    // positive gamma solves it.
    const double denominator =
        p1 - t * (vc.denominatorWeights[1] * cosHue + vc.denominatorWeights[2] * sinHue);
    if (denominator <= 0.0) {
        return std::nullopt;
    }
    const double gamma = t * vc.denominatorWeights[0] * p2 / denominator;
    const Vec3 adapted = multiply(vc.fromOpponent, Vec3{p2, gamma * cosHue, gamma * sinHue});
    Vec3 rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        rgb[i] = vc.unadapt(adapted[i]) / vc.rgbD[i];
    }
    return multiply(vc.m16Inverse, rgb);
}

// The tolerance keeps colours on the edge of the cube, such as pure red, from being rejected for
// rounding. A NaN channel fails both comparisons and counts as outside.
bool inGamut(const Vec3& linear) {
    constexpr double tolerance = 1e-9;
    return std::all_of(linear.begin(), linear.end(),
                       [](double v) { return v >= -tolerance && v <= 1.0 + tolerance; });
}

// Finds the lightness J at which the colour of this chroma and hue has luminance yTarget, starting
// from jGuess (updated to the answer). Y grows close to a power of J, so a secant step in log–log
// space converges in a few evaluations.
std::optional<Vec3> linearAtLuminance(double chroma, double hueRadians, double cosHue,
                                      double sinHue, double yTarget, double& jGuess) {
    // yTarget must be above zero, as its logarithm is taken and the stopping tolerance is relative
    // to it. jGuess changes only on success.
    const auto& vc = conditions();
    double j = jGuess;
    // First step before two points exist: it takes Y as J to the power 1.8, so a Y at half the
    // target multiplies J by 2^(1/1.8), about 1.47.
    double slope = 1.0 / 1.8;
    double previousLogJ = 0.0;
    double previousLogY = 0.0;
    bool havePrevious = false;
    for (int iteration = 0; iteration < 40; ++iteration) {
        const auto xyz = xyzFromCam(j, chroma, hueRadians, cosHue, sinHue);
        if (!xyz) {
            return std::nullopt;
        }
        const double y = (*xyz)[1];
        if (std::abs(y - yTarget) <= 1e-6 * yTarget) {
            jGuess = j;
            return multiply(vc.xyzToRgb, *xyz);
        }
        // No logarithm exists here, so J is raised by half and the secant restarts without the old
        // point.
        if (y <= 0.0) {
            j *= 1.5;
            havePrevious = false;
            continue;
        }
        const double logJ = std::log(j);
        const double logY = std::log(y);
        if (havePrevious && logY != previousLogY) {
            const double estimate = (logJ - previousLogJ) / (logY - previousLogY);
            // A flat, falling or non-finite estimate would send J the wrong way or to infinity;
            // the last usable slope stays in force.
            if (std::isfinite(estimate) && estimate > 0.0) {
                slope = estimate;
            }
        }
        previousLogJ = logJ;
        previousLogY = logY;
        havePrevious = true;
        j = std::exp(logJ + slope * (std::log(yTarget) - logY));
    }
    // Running out of iterations looks the same to the caller as an impossible colour, and both
    // make it lower the chroma.
    return std::nullopt;
}

}  // namespace

Hct hctFromArgb(Argb argb) {
    const auto& vc = conditions();
    const Vec3 xyz = multiply(vc.rgbToXyz, linearFromArgb(argb));
    const Cam cam = camFromXyz(xyz);
    return {cam.hue, cam.chroma, lstarFromY(xyz[1])};
}

double lstarFromArgb(Argb argb) {
    return lstarFromY(multiply(conditions().rgbToXyz, linearFromArgb(argb))[1]);
}

Argb argbFromHct(double hue, double chroma, double tone) {
    // No sRGB colour comes near a CAM16 chroma of 200; the cap keeps the bisection finite.
    constexpr double chromaCap = 200.0;
    if (std::isnan(tone) || tone <= 0.0) {
        return 0xFF000000u;
    }
    if (tone >= 100.0) {
        return 0xFFFFFFFFu;
    }
    const double yTarget = yFromLstar(tone);
    const Vec3 grey{yTarget / 100.0, yTarget / 100.0, yTarget / 100.0};
    // Written as a negation so that a NaN chroma also ends up grey; negative chroma does too,
    // while an infinite one passes and is capped below.
    if (!(chroma >= 1e-4) || !std::isfinite(hue)) {
        return argbFromLinear(grey);
    }
    chroma = std::min(chroma, chromaCap);
    // fmod keeps the sign, so −30 stays −30 until 360 is added and gives 330.
    hue = std::fmod(hue, 360.0);
    if (hue < 0.0) {
        hue += 360.0;
    }
    const double hueRadians = hue * kPi / 180.0;
    const double cosHue = std::cos(hueRadians);
    const double sinHue = std::sin(hueRadians);
    const auto& vc = conditions();
    // The J of the grey with the same luminance is the starting point; a successful solve replaces
    // it even when the colour is out of gamut.
    double j = camFromXyz(multiply(vc.rgbToXyz, grey)).j;

    if (auto linear = linearAtLuminance(chroma, hueRadians, cosHue, sinHue, yTarget, j);
        linear && inGamut(*linear)) {
        return argbFromLinear(*linear);
    }
    // Out of gamut: the largest chroma that still fits, found by bisection between grey
    // (always inside) and the requested chroma.
    Vec3 best = grey;
    double low = 0.0;
    double high = chroma;
    // From the cap of 200 this takes 15 halvings. low is the largest chroma known to fit and best
    // is its colour.
    while (high - low > 0.01) {
        const double middle = 0.5 * (low + high);
        // A copy, so that a rejected trial does not move the starting point of the next search.
        double jTrial = j;
        const auto linear = linearAtLuminance(middle, hueRadians, cosHue, sinHue, yTarget, jTrial);
        if (linear && inGamut(*linear)) {
            low = middle;
            best = *linear;
            j = jTrial;
        } else {
            high = middle;
        }
    }
    // Removes the tiny overshoot that inGamut tolerates.
    for (double& channel : best) {
        channel = std::clamp(channel, 0.0, 1.0);
    }
    return argbFromLinear(best);
}

}  // namespace plotwright::ui::theme
