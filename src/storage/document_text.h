#pragma once

#include <string>
#include <string_view>

#include "storage/local_data.h"

namespace plotwright::storage {

// The document as stored: compact JSON, UTF-8. Raises what LocalData::toJson raises.
std::string encodeDocument(const LocalData& data);

// Reads stored text: core::FormatError when it is not JSON (or not UTF-8), then whatever
// LocalData::fromJson raises.
LocalData decodeDocument(std::string_view text);

}  // namespace plotwright::storage
