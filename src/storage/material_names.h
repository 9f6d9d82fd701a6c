#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calculators/material_estimate.h"
#include "storage/local_data.h"

namespace plotwright::storage {

inline constexpr const char* customMaterialPrefix = "custom:";

// Material key → display name, in the order the pickers list them: the eight built-in kinds
// ("gravel" → "Gravel"), then each preset key that is not a built-in name, shown without its
// "custom:" prefix.
using MaterialNames = std::vector<std::pair<std::string, std::string>>;
MaterialNames materialNames(const LocalData& data);

// The display name under `key`; nullopt when no material has that key.
std::optional<std::string> materialName(const MaterialNames& names, std::string_view key);

// The package figures of a stored preset, as the package count reads them.
calculators::PackageFigures packageFigures(const MaterialPreset& preset);

}  // namespace plotwright::storage
