#pragma once

#include <optional>

#include <nlohmann/json.hpp>

namespace plotwright::storage {

// The user's defaults for one material; an absent value gives no default. A plain value.
struct MaterialPreset {
    std::optional<double> pricePerCubicYard = std::nullopt;   // USD per cubic yard
    std::optional<double> poundsPerCubicYard = std::nullopt;  // pounds per cubic yard
    std::optional<double> packageWeight = std::nullopt;       // pounds per package
    std::optional<double> packageVolume = std::nullopt;       // cubic feet per package
    std::optional<double> packageCoverage = std::nullopt;     // square feet per package
    std::optional<double> packagePrice = std::nullopt;        // USD per package

    // Raises core::ArgumentError "Preset amounts must be finite and nonnegative." for a present
    // value that is negative, infinite or NaN; an absent value passes.
    static void validate(const std::optional<double>& value);
    // All six values through validate.
    void validateAll() const;

    // Raises core::TypeMismatch for a non-number member, then validates all six values.
    static MaterialPreset fromJson(const nlohmann::ordered_json& value);
    // Validates all six values first; absent values are written as null.
    nlohmann::ordered_json toJson() const;

    bool operator==(const MaterialPreset&) const = default;
};

}  // namespace plotwright::storage
