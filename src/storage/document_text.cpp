#include "storage/document_text.h"

#include "core/errors.h"
#include "core/json_text.h"

namespace plotwright::storage {

std::string encodeDocument(const LocalData& data) {
    return core::writeJson(data.toJson());
}

LocalData decodeDocument(std::string_view text) {
    nlohmann::ordered_json value;
    try {
        value = nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        throw core::FormatError("Local data is not valid JSON (at byte " + std::to_string(e.byte) +
                                ").");
    } catch (const nlohmann::json::exception&) {
        // Numbers beyond the range of a double.
        throw core::FormatError("Local data is not valid JSON (number out of range).");
    }
    return LocalData::fromJson(value);
}

}  // namespace plotwright::storage
