/*
 * Checks the JSON type of a value before reading it, so that a mismatch raises core::TypeMismatch
 * with a message naming the key or the value. The string and array readers go through
 * requireMember for presence and then check the type themselves.
 */
#include "storage/json_fields.h"

#include "core/errors.h"

namespace plotwright::storage::json_fields {
namespace {

std::string quoted(const char* key) {
    return std::string("\"") + key + "\"";
}

}  // namespace

// Hands back the same value, so the check can be used inside an expression. The text in what
// begins the error message.
const Json& requireObject(const Json& value, const char* what) {
    if (!value.is_object()) {
        throw core::TypeMismatch(std::string(what) + " must be a JSON object");
    }
    return value;
}

// A null member counts as present and is left to the caller's type check. The reference is into
// object and lives no longer than it.
const Json& requireMember(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) {
        throw core::TypeMismatch("Missing " + quoted(key));
    }
    return *it;
}

std::string requireString(const Json& object, const char* key) {
    const Json& value = requireMember(object, key);
    if (!value.is_string()) {
        throw core::TypeMismatch(quoted(key) + " must be a string");
    }
    // Without the check above, get_ref would throw nlohmann's own type_error instead of
    // core::TypeMismatch.
    return value.get_ref<const std::string&>();
}

std::vector<std::string> requireStringArray(const Json& object, const char* key) {
    const Json& value = requireMember(object, key);
    if (!value.is_array()) {
        throw core::TypeMismatch(quoted(key) + " must be an array");
    }
    std::vector<std::string> texts;
    texts.reserve(value.size());
    for (const Json& element : value) {
        if (!element.is_string()) {
            throw core::TypeMismatch(quoted(key) + " must hold only strings");
        }
        texts.push_back(element.get_ref<const std::string&>());
    }
    return texts;
}

// Only absence and null give nullopt: a number written as a string, such as "12", throws.
std::optional<double> optionalNumber(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_number()) {
        throw core::TypeMismatch(quoted(key) + " must be a number or null");
    }
    return it->get<double>();
}

// The counterpart of optionalNumber, which reads the null back as nullopt.
Json numberOrNull(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}

}  // namespace plotwright::storage::json_fields
