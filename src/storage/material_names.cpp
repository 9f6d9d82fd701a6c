#include "storage/material_names.h"

#include <string_view>

#include "calculators/material_estimate.h"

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
        names.emplace_back(key, key.starts_with(prefix) ? key.substr(prefix.size()) : key);
    }
    return names;
}

}  // namespace plotwright::storage
