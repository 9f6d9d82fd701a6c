/*
 * Converts irrigation presets to and from JSON, with the same validation guarding both directions:
 * reading fills the members and then checks them as a whole, writing checks before it builds the
 * object.
 */
#include "storage/irrigation_preset.h"

#include <cmath>

#include "core/errors.h"
#include "core/number_text.h"
#include "storage/json_fields.h"

namespace plotwright::storage {

using namespace json_fields;

namespace {

// An absent value fails, as do NaN and infinity.
bool positive(const std::optional<double>& v) {
    return v && std::isfinite(*v) && *v > 0;
}
bool nonnegative(const std::optional<double>& v) {
    return v && std::isfinite(*v) && *v >= 0;
}

}  // namespace

void IrrigationPreset::validate() const {
    const bool knownKind =
        kind == "joint" || kind == "valve" || kind == "riser" || kind == "outlet";
    if (core::trimWhiteSpace(name).empty() || !knownKind) {
        throw core::ArgumentError("Invalid component name or type.");
    }
    if (kind == "outlet") {
        // Members of the other kinds must be absent, not merely zero: an outlet with diameter 0 is
        // rejected. A flow of 0 passes, a pressure of 0 does not.
        if (!positive(pressure) || !nonnegative(flow) || diameter || k) {
            throw core::ArgumentError("Enter positive rated PSI and nonnegative GPM.");
        }
    } else if (!positive(diameter) || !nonnegative(k) || pressure || flow) {
        throw core::ArgumentError("Enter positive inside diameter and nonnegative K.");
    }
}

IrrigationPreset IrrigationPreset::fromJson(const nlohmann::ordered_json& value) {
    requireObject(value, "An irrigation preset");
    IrrigationPreset preset;
    preset.name = requireString(value, "name");
    preset.kind = requireString(value, "kind");
    preset.diameter = optionalNumber(value, "diameter");
    preset.k = optionalNumber(value, "k");
    preset.pressure = optionalNumber(value, "pressure");
    preset.flow = optionalNumber(value, "flow");
    preset.validate();
    return preset;
}

nlohmann::ordered_json IrrigationPreset::toJson() const {
    validate();
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["name"] = name;
    object["kind"] = kind;
    // The keys are the same for each kind; validate has made sure that those the kind does not use
    // hold no value.
    object["diameter"] = numberOrNull(diameter);
    object["k"] = numberOrNull(k);
    object["pressure"] = numberOrNull(pressure);
    object["flow"] = numberOrNull(flow);
    return object;
}

}  // namespace plotwright::storage
