#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace plotwright::core {

// Compact JSON text: reals as plain number text (40.0, 0.5, 1e+21), integers as integers,
// non-ASCII left as UTF-8, only quotes, backslashes and control characters escaped.
std::string writeJson(const nlohmann::ordered_json& value);

// Appends the JSON string literal for text to out (for writers that build text directly).
void appendJsonString(std::string& out, std::string_view text);

// A JSON library failure in the user's words, without the library's tag: "malformed JSON at
// line 1, column 5: syntax error while parsing array - unexpected end of input; expected ']'".
std::string jsonErrorText(const nlohmann::json::exception& error);

}  // namespace plotwright::core
