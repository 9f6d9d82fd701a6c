/*
 * Checks the colour maths behind the themes: whole schemes against JSON reference data, properties
 * that must hold for a spread of seeds, the Hct conversions, the seed table and the role list. The
 * reference and tone tests look colours up by name through roleValue() and compare their counts
 * with schemeRoles(), so a role added there also needs an entry in the tone table and in both JSON
 * files. Tolerances allow for rounding to 8-bit channels, after which a tone, hue or chroma seldom
 * comes back exactly. Only the reference test reads files, from below PLOTWRIGHT_TEST_DATA.
 */
#include "ui/theme/scheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <utility>

#include "ui/theme/theme_seeds.h"

namespace plotwright::ui::theme {
namespace {

// Drops the first character, expected to be '#', and forces full alpha: "#24664C" becomes
// 0xFF24664C. Text without hex digits makes std::stoul throw, which fails the test.
Argb parseHex(const std::string& text) {
    return 0xFF000000u | static_cast<Argb>(std::stoul(text.substr(1), nullptr, 16));
}

// Largest difference in red, green or blue, with alpha ignored: 0xFF102030 against 0xFF122033
// gives 3. Subtracting as int lets a difference go negative before std::abs.
int channelDistance(Argb a, Argb b) {
    int worst = 0;
    for (int shift : {16, 8, 0}) {
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                         static_cast<int>((b >> shift) & 0xFF)));
    }
    return worst;
}

// Pairs a fixture with the function that must reproduce it, so light and dark share one loop.
struct ReferenceCase {
    const char* file;
    Scheme (*scheme)(Argb);
    int tolerance;  // per RGB channel
};

// Both schemes against roles an independent implementation produced for the same seeds.
TEST(TonalSpotScheme, MatchesIndependentReference) {
    const ReferenceCase cases[] = {
        {"m3-tonal-spot-light.json", tonalSpotScheme, 1},
        {"m3-tonal-spot-dark.json", tonalSpotDarkScheme, 1},
    };
    for (const auto& referenceCase : cases) {
        SCOPED_TRACE(referenceCase.file);
        std::ifstream file(std::string(PLOTWRIGHT_TEST_DATA) + "/ui/theme/data/" +
                           referenceCase.file);
        // Stops here because parsing an unreadable stream would throw a less helpful error.
        ASSERT_TRUE(file) << "fixture missing";
        const auto reference = nlohmann::json::parse(file);
        ASSERT_EQ(reference.size(), 2u);
        int worst = 0;
        for (const auto& [themeName, roles] : reference.items()) {
            // The seed comes from the fixture itself, so input and expected roles stay together.
            const Scheme scheme =
                referenceCase.scheme(parseHex(roles.at("seed").get<std::string>()));
            // The extra entry is "seed", stored beside the roles. With the lookup of each name
            // below, an equal count shows that the fixture leaves no role out.
            ASSERT_EQ(roles.size(), schemeRoles().size() + 1) << themeName;
            for (const auto& [role, hex] : roles.items()) {
                if (role == "seed") {
                    continue;
                }
                const auto value = roleValue(scheme, role);
                ASSERT_TRUE(value) << "no role " << role;
                const Argb expected = parseHex(hex.get<std::string>());
                const int distance = channelDistance(*value, expected);
                worst = std::max(worst, distance);
                // "#RRGGBB" and its terminator need 8 bytes. The mask drops alpha, so the value
                // prints in the fixture's form.
                char got[16];
                std::snprintf(got, sizeof got, "#%06X", *value & 0xFFFFFFu);
                EXPECT_LE(distance, referenceCase.tolerance)
                    << themeName << " " << role << ": " << got << " vs " << hex;
            }
        }
        // Printed on success too, so a deviation that stays within the tolerance can still be
        // seen.
        std::printf("%s: largest channel deviation from the reference: %d\n", referenceCase.file,
                    worst);
    }
}

// Seeds across the hue circle plus near-grey and vivid extremes.
constexpr Argb kSeeds[] = {0xFF24664C, 0xFF245A9C, 0xFF7551A3, 0xFFAD5B19, 0xFF9B3535,
                           0xFF525B63, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFEB3B,
                           0xFF00BCD4, 0xFF808080, 0xFF6750A4};

// Shorter way round the hue circle: 359 against 1 differs by 358, so the result is 2. The fmod
// lets an argument pass 360, as source.hue + 60 can below.
double hueDistance(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// A role's tone depends on the role and on light or dark, not on the seed, so one table serves
// each entry of kSeeds.
TEST(TonalSpotScheme, EveryRoleHasItsTargetTone) {
    // role, light tone, dark tone
    const std::tuple<std::string_view, double, double> targets[] = {
        {"primary", 40, 80},
        {"onPrimary", 100, 20},
        {"primaryContainer", 90, 30},
        {"onPrimaryContainer", 30, 90},
        {"secondary", 40, 80},
        {"onSecondary", 100, 20},
        {"secondaryContainer", 90, 30},
        {"onSecondaryContainer", 30, 90},
        {"tertiary", 40, 80},
        {"onTertiary", 100, 20},
        {"tertiaryContainer", 90, 30},
        {"onTertiaryContainer", 30, 90},
        {"error", 40, 80},
        {"onError", 100, 20},
        {"errorContainer", 90, 30},
        {"onErrorContainer", 30, 90},
        {"background", 98, 6},
        {"onBackground", 10, 90},
        {"surface", 98, 6},
        {"onSurface", 10, 90},
        {"surfaceVariant", 90, 30},
        {"onSurfaceVariant", 30, 80},
        {"outline", 50, 60},
        {"outlineVariant", 80, 30},
        {"inverseSurface", 20, 90},
        {"inverseOnSurface", 95, 20},
        {"inversePrimary", 80, 40},
        {"surfaceContainerLowest", 100, 4},
        {"surfaceContainerLow", 96, 10},
        {"surfaceContainer", 94, 12},
        {"surfaceContainerHigh", 92, 17},
        {"surfaceContainerHighest", 90, 22},
        {"surfaceDim", 87, 6},
        {"surfaceBright", 98, 24},
        {"shadow", 0, 0},
        {"scrim", 0, 0},
        {"surfaceTint", 40, 80},
    };
    // Catches a role that schemeRoles() has and the table lacks; the loop below only visits roles
    // in the table.
    ASSERT_EQ(std::size(targets), schemeRoles().size());
    for (Argb seed : kSeeds) {
        const Scheme light = tonalSpotScheme(seed);
        const Scheme dark = tonalSpotDarkScheme(seed);
        for (const auto& [role, lightTone, darkTone] : targets) {
            // Holds pointers to the two schemes, which avoids copies and lets the failure message
            // tell dark from light by address.
            for (const auto& [scheme, tone] : {std::pair{&light, lightTone}, {&dark, darkTone}}) {
                const auto value = roleValue(*scheme, role);
                ASSERT_TRUE(value) << role;
                // Scheme roles are opaque, shadow and scrim included. Opacity belongs to Theme's
                // derived roles, such as dialogScrim.
                EXPECT_EQ(*value >> 24, 0xFFu) << role;
                EXPECT_NEAR(lstarFromArgb(*value), tone, 0.5)
                    << std::hex << seed << " " << role << (scheme == &dark ? " dark" : " light");
            }
        }
    }
}

// Primary, its container and secondary keep the seed's hue, while tertiary sits 60 degrees further
// on. Primary has chroma 36 whatever the seed's own chroma, so muted and vivid seeds give equally
// colourful primaries.
TEST(TonalSpotScheme, PaletteHuesFollowTheSeed) {
    for (Argb seed : kSeeds) {
        const Hct source = hctFromArgb(seed);
        if (source.chroma < 5.0) {
            continue;  // a near-grey seed has no meaningful hue to keep
        }
        const Scheme scheme = tonalSpotScheme(seed);
        EXPECT_LE(hueDistance(hctFromArgb(scheme.primary).hue, source.hue), 2.0)
            << std::hex << seed;
        EXPECT_LE(hueDistance(hctFromArgb(scheme.primaryContainer).hue, source.hue), 2.0)
            << std::hex << seed;
        // At chroma 16 one step of an 8-bit channel already moves the hue by about two degrees.
        EXPECT_LE(hueDistance(hctFromArgb(scheme.secondary).hue, source.hue), 3.0)
            << std::hex << seed;
        // The target may exceed 360: a source hue of 330 asks for 390, and a tertiary at 30 still
        // gives distance 0.
        EXPECT_LE(hueDistance(hctFromArgb(scheme.tertiary).hue, source.hue + 60.0), 2.0)
            << std::hex << seed;
        EXPECT_NEAR(hctFromArgb(scheme.primary).chroma, 36.0, 1.0) << std::hex << seed;
    }
}

// Steps of 15 reach 255 exactly, so the 18 values per channel include both ends, and black, white
// and the pure primaries are among the 5832 colours tried.
TEST(Hct, ArgbSurvivesTheRoundTrip) {
    int worst = 0;
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 15) {
            for (int b = 0; b < 256; b += 15) {
                const Argb argb = 0xFF000000u | static_cast<Argb>(r << 16 | g << 8 | b);
                const Argb back = argbFromHct(hctFromArgb(argb));
                worst = std::max(worst, channelDistance(argb, back));
            }
        }
    }
    EXPECT_LE(worst, 1);
}

// Chroma 300 is more than sRGB can show, so the conversion has to give something up: hue and tone
// stay, chroma shrinks.
TEST(Hct, UnreachableChromaKeepsHueAndToneAndGivesWayOnChroma) {
    for (double hue : {0.0, 25.0, 110.0, 200.0, 282.0, 359.0}) {
        for (double tone : {5.0, 30.0, 50.0, 70.0, 95.0}) {
            const Argb vivid = argbFromHct(hue, 300.0, tone);
            const Hct got = hctFromArgb(vivid);
            EXPECT_NEAR(got.tone, tone, 0.5) << hue << "/" << tone;
            EXPECT_LT(got.chroma, 300.0);
            // Close to grey, one channel step can swing the hue widely, so hue is compared only
            // above chroma 10.
            if (got.chroma > 10.0) {
                EXPECT_LE(hueDistance(got.hue, hue), 2.0) << hue << "/" << tone;
            }
            // The answer is the most colourful one sRGB has there: no smaller request beats it.
            for (double chroma : {10.0, 30.0, 60.0, 100.0}) {
                EXPECT_LE(hctFromArgb(argbFromHct(hue, chroma, tone)).chroma, got.chroma + 1.0)
                    << hue << "/" << tone << "/" << chroma;
            }
        }
    }
    // At tone 100 or 0 only white or black is possible, whatever hue and chroma were asked for.
    EXPECT_EQ(argbFromHct(120.0, 50.0, 100.0), 0xFFFFFFFFu);
    EXPECT_EQ(argbFromHct(120.0, 50.0, 0.0), 0xFF000000u);
    // Values no caller should pass still give a colour instead of hanging or garbage.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Infinite chroma acts like any request beyond the limit and ends at the same colour as 300.
    EXPECT_EQ(argbFromHct(120.0, inf, 50.0), argbFromHct(120.0, 300.0, 50.0));
    // A NaN hue or chroma falls back to the grey of the requested tone; a NaN tone gives black.
    EXPECT_EQ(argbFromHct(nan, 30.0, 50.0), argbFromHct(0.0, 0.0, 50.0));
    EXPECT_EQ(argbFromHct(120.0, nan, 50.0), argbFromHct(0.0, 0.0, 50.0));
    EXPECT_EQ(argbFromHct(120.0, 30.0, nan), 0xFF000000u);
    // Hues wrap round the circle: -240 + 360 = 120.
    EXPECT_EQ(argbFromHct(-240.0, 30.0, 50.0), argbFromHct(120.0, 30.0, 50.0));
}

// Position is checked as well as name, so reordering themeSeeds fails here. A name the table
// lacks, such as "Teal", gets Green's seed rather than an error.
TEST(ThemeSeeds, TableOrderAndFallbackToGreen) {
    const std::string_view names[] = {"Green", "Blue", "Purple", "Orange", "Red", "Gray"};
    // Must stop on a mismatch, since the loop indexes names by the size of themeSeeds.
    ASSERT_EQ(themeSeeds.size(), std::size(names));
    for (std::size_t i = 0; i < themeSeeds.size(); ++i) {
        EXPECT_EQ(themeSeeds[i].name, names[i]);
        EXPECT_EQ(seedForTheme(names[i]), themeSeeds[i].seed);
    }
    EXPECT_EQ(seedForTheme("Blue"), 0xFF245A9Cu);
    EXPECT_EQ(seedForTheme("Teal"), 0xFF24664Cu);
    EXPECT_EQ(seedForTheme("green"), 0xFF24664Cu);
    EXPECT_EQ(seedForTheme(""), 0xFF24664Cu);
}

// "dark" ignores the desktop and "system" follows it. The match is exact: "Dark" shows light even
// on a dark desktop, as does an unknown word like "sepia".
TEST(ThemeSeeds, OnlyDarkOrADarkDesktopShowsDark) {
    const std::tuple<std::string_view, bool, bool> cases[] = {
        {"", true, false},     {"light", true, false}, {"dark", false, true},
        {"dark", true, true},  {"system", true, true}, {"system", false, false},
        {"Dark", true, false}, {"sepia", true, false},
    };
    for (const auto& [stored, systemDark, shown] : cases) {
        EXPECT_EQ(showsDark(stored, systemDark), shown) << stored << " " << systemDark;
    }
}

// Writes a different number through each member pointer, then reads it back by name. If two
// entries shared a member, the later write would replace the earlier, and the first would read 2
// where 1 is expected. If two shared a name, one lookup would return the other's number.
TEST(SchemeRoles, NamesAreUniqueAndReachEveryValue) {
    Scheme scheme;
    Argb next = 1;
    for (const auto& role : schemeRoles()) {
        scheme.*role.member = next++;
    }
    next = 1;
    for (const auto& role : schemeRoles()) {
        EXPECT_EQ(roleValue(scheme, role.name), next++) << role.name;
    }
    // An unknown name gives an empty result, which the ASSERT_TRUE(value) checks above depend on.
    EXPECT_FALSE(roleValue(scheme, "nonexistent"));
}

}  // namespace
}  // namespace plotwright::ui::theme
