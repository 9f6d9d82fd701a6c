#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace plotwright::core {

// Compact JSON text: reals as plain number text (40.0, 0.5, 1e+21), integers as integers,
// non-ASCII left as UTF-8, only quotes, backslashes and control characters escaped.
std::string writeJson(const nlohmann::ordered_json& value);

// A JSON string literal for text.
std::string jsonString(const std::string& text);

}  // namespace plotwright::core
