#include "ui/theme/scheme.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "ui/theme/theme_seeds.h"

namespace plotwright::ui::theme {
namespace {

Argb parseHex(const std::string& text) {
    return 0xFF000000u | static_cast<Argb>(std::stoul(text.substr(1), nullptr, 16));
}

int channelDistance(Argb a, Argb b) {
    int worst = 0;
    for (int shift : {16, 8, 0}) {
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                         static_cast<int>((b >> shift) & 0xFF)));
    }
    return worst;
}

TEST(TonalSpotScheme, MatchesIndependentReferenceWithinTwoPerChannel) {
    std::ifstream file(std::string(PLOTWRIGHT_TEST_DATA) +
                       "/ui/theme/data/m3-tonal-spot-light.json");
    ASSERT_TRUE(file) << "fixture missing";
    const auto reference = nlohmann::json::parse(file);
    ASSERT_EQ(reference.size(), 2u);
    int worst = 0;
    for (const auto& [themeName, roles] : reference.items()) {
        const Scheme scheme = tonalSpotScheme(parseHex(roles.at("seed").get<std::string>()));
        for (const auto& [role, hex] : roles.items()) {
            if (role == "seed") {
                continue;
            }
            const auto value = roleValue(scheme, role);
            ASSERT_TRUE(value) << "no role " << role;
            const Argb expected = parseHex(hex.get<std::string>());
            const int distance = channelDistance(*value, expected);
            worst = std::max(worst, distance);
            char got[16];
            std::snprintf(got, sizeof got, "#%06X", *value & 0xFFFFFFu);
            EXPECT_LE(distance, 2) << themeName << " " << role << ": " << got << " vs " << hex;
        }
    }
    std::printf("largest channel deviation from the reference: %d\n", worst);
}

}  // namespace
}  // namespace plotwright::ui::theme
