/*
 * Serialises a JSON tree to compact text and rewords JSON library exceptions for the user. The
 * recursive writer only appends to one shared string, so nested values need no temporary strings
 * to join. String values and object keys go through the same escaper, and reals go through the
 * number text functions.
 */
#include "core/json_text.h"

#include <array>
#include <cmath>

#include "core/number_text.h"

namespace plotwright::core {
namespace {

// Recursion is as deep as the value is nested. Members come out in insertion order because the
// type is ordered_json.
void write(const nlohmann::ordered_json& value, std::string& out) {
    using T = nlohmann::ordered_json::value_t;
    switch (value.type()) {
        case T::null:
        case T::discarded:
            out += "null";
            break;
        case T::boolean:
            out += value.get<bool>() ? "true" : "false";
            break;
        case T::number_integer:
            out += std::to_string(value.get<std::int64_t>());
            break;
        case T::number_unsigned:
            out += std::to_string(value.get<std::uint64_t>());
            break;
        case T::number_float: {
            // The number text keeps a point or an exponent, so 40.0 is written "40.0" and reads
            // back as a real; "40" would read back as an integer.
            double d = value.get<double>();
            // JSON has no infinities or NaN.
            out += std::isfinite(d) ? plainNumberText(d) : "null";
            break;
        }
        case T::string:
            appendJsonString(out, value.get_ref<const std::string&>());
            break;
        case T::array: {
            out.push_back('[');
            bool first = true;
            for (const auto& element : value) {
                if (!first) {
                    out.push_back(',');
                }
                first = false;
                write(element, out);
            }
            out.push_back(']');
            break;
        }
        case T::object: {
            out.push_back('{');
            bool first = true;
            for (const auto& [key, element] : value.items()) {
                if (!first) {
                    out.push_back(',');
                }
                first = false;
                appendJsonString(out, key);
                out.push_back(':');
                write(element, out);
            }
            out.push_back('}');
            break;
        }
        case T::binary:
            out += "null";
            break;
    }
}

}  // namespace

std::string writeJson(const nlohmann::ordered_json& value) {
    std::string out;
    write(value, out);
    return out;
}

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr std::array<char, 16> hex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    out.push_back('"');
    // Copies runs that need no escaping in one piece.
    std::size_t plainStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The unsigned cast matters: where char is signed, UTF-8 bytes from 0x80 up would be
        // negative, fall below 0x20 and be escaped.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\') {
            continue;
        }
        // Flushes the run before this byte, then restarts after it. Two escaped bytes in a row
        // just flush an empty run between them.
        out.append(text.substr(plainStart, i - plainStart));
        plainStart = i + 1;
        switch (byte) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out.push_back(hex[byte >> 4]);
                out.push_back(hex[byte & 0xF]);
        }
    }
    // When the last byte was escaped, plainStart equals the size, for which substr gives an empty
    // view instead of throwing.
    out.append(text.substr(plainStart));
    out.push_back('"');
}

std::string jsonErrorText(const nlohmann::json::exception& error) {
    std::string_view text = error.what();
    if (text.starts_with("[json.exception.")) {
        // The tag ends at the first "] ", and both characters are dropped with it. If no such end
        // is found, nothing of the text is kept.
        const auto end = text.find("] ");
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
    }
    constexpr std::string_view parseError = "parse error";
    if (text.starts_with(parseError)) {
        text.remove_prefix(parseError.size());
        return "malformed JSON" + std::string(text);
    }
    return "malformed JSON: " + std::string(text);
}

}  // namespace plotwright::core
