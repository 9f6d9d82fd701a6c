#pragma once

#include <string>
#include <utility>
#include <vector>

#include "storage/local_data.h"

namespace plotwright::storage {

inline constexpr const char* customMaterialPrefix = "custom:";

// Material key → display name, in the order the pickers list them: the eight built-in kinds
// ("gravel" → "Gravel"), then each preset key that is not a built-in name, shown without its
// "custom:" prefix.
using MaterialNames = std::vector<std::pair<std::string, std::string>>;
MaterialNames materialNames(const LocalData& data);

}  // namespace plotwright::storage
