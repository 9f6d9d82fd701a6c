#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Reading helpers shared by the document's value types: each raises core::TypeMismatch when a
// value is not of the type its key requires (a missing required key counts as a mismatch).
namespace plotwright::storage::json_fields {

using Json = nlohmann::ordered_json;

const Json& requireObject(const Json& value, const char* what);
const Json& requireMember(const Json& object, const char* key);
std::string requireString(const Json& object, const char* key);
std::vector<std::string> requireStringArray(const Json& object, const char* key);
// Absent or null gives nullopt; a number (integer or real) gives its value as a real.
std::optional<double> optionalNumber(const Json& object, const char* key);
// A real, or null when absent.
Json numberOrNull(const std::optional<double>& value);

}  // namespace plotwright::storage::json_fields
