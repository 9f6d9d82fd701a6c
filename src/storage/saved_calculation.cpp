/*
 * Converts a history entry to and from a JSON object with a fixed set of keys. Reading checks
 * every field and throws at the first bad one, so a caller gets either a whole entry or an
 * exception.
 */
#include "storage/saved_calculation.h"

#include "core/errors.h"
#include "storage/json_fields.h"

namespace plotwright::storage {

using namespace json_fields;

SavedCalculation SavedCalculation::fromJson(const nlohmann::ordered_json& value) {
    requireObject(value, "A history entry");
    SavedCalculation entry;
    entry.id = requireString(value, "id");
    const std::string whenText = requireString(value, "when");
    // A string is not enough here: it must also parse as a date-time.
    auto when = parseIsoDateTime(whenText);
    if (!when) {
        throw core::FormatError("Invalid time in a saved history entry.");
    }
    entry.when = *when;
    entry.section = requireString(value, "section");
    entry.calculator = requireString(value, "calculator");
    entry.inputs = requireStringArray(value, "inputs");
    entry.result = requireString(value, "result");
    entry.formula = requireString(value, "formula");
    entry.steps = requireStringArray(value, "steps");
    return entry;
}

nlohmann::ordered_json SavedCalculation::toJson() const {
    // The ordered JSON type keeps insertion order, so the order of these assignments is the order
    // of the keys in the text.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["id"] = id;
    object["when"] = isoUtcText(when);
    object["section"] = section;
    object["calculator"] = calculator;
    object["inputs"] = inputs;
    object["result"] = result;
    object["formula"] = formula;
    object["steps"] = steps;
    return object;
}

}  // namespace plotwright::storage
