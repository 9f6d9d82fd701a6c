/*
 * Converts one material's optional amounts from and to JSON under one shared check. Reading checks
 * after the six fields are filled and writing checks before the object is built, so a bad amount
 * raises in either direction and no result is returned.
 */
#include "storage/material_preset.h"

#include <cmath>

#include "core/errors.h"
#include "storage/json_fields.h"

namespace plotwright::storage {

using namespace json_fields;

void MaterialPreset::validate(const std::optional<double>& value) {
    // NaN needs the finite test, since NaN < 0 is false; zero passes.
    if (value && (!std::isfinite(*value) || *value < 0)) {
        throw core::ArgumentError("Preset amounts must be finite and nonnegative.");
    }
}

void MaterialPreset::validateAll() const {
    // Pointers avoid copying the optionals. An amount added to the struct must be listed here too,
    // or it goes unchecked both ways.
    for (const auto* value : {&pricePerCubicYard, &poundsPerCubicYard, &packageWeight,
                              &packageVolume, &packageCoverage, &packagePrice}) {
        validate(*value);
    }
}

MaterialPreset MaterialPreset::fromJson(const nlohmann::ordered_json& value) {
    requireObject(value, "A material preset");
    MaterialPreset preset;
    preset.pricePerCubicYard = optionalNumber(value, "pricePerCubicYard");
    preset.poundsPerCubicYard = optionalNumber(value, "poundsPerCubicYard");
    preset.packageWeight = optionalNumber(value, "packageWeight");
    preset.packageVolume = optionalNumber(value, "packageVolume");
    preset.packageCoverage = optionalNumber(value, "packageCoverage");
    preset.packagePrice = optionalNumber(value, "packagePrice");
    preset.validateAll();
    return preset;
}

nlohmann::ordered_json MaterialPreset::toJson() const {
    validateAll();
    // An ordered object keeps its members in the order assigned below; the names must match those
    // fromJson reads.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["pricePerCubicYard"] = numberOrNull(pricePerCubicYard);
    object["poundsPerCubicYard"] = numberOrNull(poundsPerCubicYard);
    object["packageWeight"] = numberOrNull(packageWeight);
    object["packageVolume"] = numberOrNull(packageVolume);
    object["packageCoverage"] = numberOrNull(packageCoverage);
    object["packagePrice"] = numberOrNull(packagePrice);
    return object;
}

}  // namespace plotwright::storage
