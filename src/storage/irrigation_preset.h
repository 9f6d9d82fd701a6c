#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace plotwright::storage {

// One saved irrigation component. Kind "outlet" carries pressure and flow; "joint", "valve"
// and "riser" carry diameter and k. A plain value.
struct IrrigationPreset {
    std::string name{};
    std::string kind{};                             // "joint", "valve", "riser" or "outlet"
    std::optional<double> diameter = std::nullopt;  // inside diameter, inches
    std::optional<double> k = std::nullopt;         // loss coefficient
    std::optional<double> pressure = std::nullopt;  // rated pressure, psi
    std::optional<double> flow = std::nullopt;      // rated flow, GPM

    // Raises core::ArgumentError with the user-facing message of the first failed rule.
    void validate() const;

    // Raises core::TypeMismatch for wrongly typed members, then validates.
    static IrrigationPreset fromJson(const nlohmann::ordered_json& value);
    // Validates first.
    nlohmann::ordered_json toJson() const;

    bool operator==(const IrrigationPreset&) const = default;
};

}  // namespace plotwright::storage
