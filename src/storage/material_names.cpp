/*
 * Lists the built-in materials and then the user's own from the stored presets, and finds a
 * display name in that list by key.
 */
#include "storage/material_names.h"

#include <string_view>

namespace plotwright::storage {

MaterialNames materialNames(const LocalData& data) {
    MaterialNames names;
    for (auto kind : calculators::materialKinds) {
        names.emplace_back(calculators::materialKindName(kind),
                           calculators::materialKindLabel(kind));
    }
    const std::string_view prefix = customMaterialPrefix;
    for (const auto& [key, preset] : data.materialPresets()) {
        if (calculators::materialKindFromName(key)) {
            continue;  // a built-in material's own values, not a new material
        }
        // The full key stays in the pair and only the label is cut: "custom:Bark" is listed as
        // "Bark" but still looked up as "custom:Bark".
        names.emplace_back(key, key.starts_with(prefix) ? key.substr(prefix.size()) : key);
    }
    return names;
}

std::optional<std::string> materialName(const MaterialNames& names, std::string_view key) {
    for (const auto& [name_key, name] : names) {
        if (name_key == key) {
            return name;
        }
    }
    return std::nullopt;
}

calculators::PackageFigures packageFigures(const MaterialPreset& preset) {
    // Order matters: all four share one type, so swapped values would still compile.
    return {preset.packageWeight, preset.packageVolume, preset.packageCoverage,
            preset.packagePrice};
}

}  // namespace plotwright::storage
