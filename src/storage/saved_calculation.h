#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "storage/time_text.h"

namespace plotwright::storage {

// One history entry. A plain value: build a new one rather than changing it.
struct SavedCalculation {
    std::string id{};  // "{microseconds since the epoch}_{counter}"
    Instant when{};    // UTC
    std::string section{};
    std::string calculator{};
    std::vector<std::string> inputs{};
    std::string result{};
    std::string formula{};
    std::vector<std::string> steps{};

    // Raises core::TypeMismatch for a missing or wrongly typed key, core::FormatError for a
    // "when" text that is not a date-time.
    static SavedCalculation fromJson(const nlohmann::ordered_json& value);
    // Keys id, when, section, calculator, inputs, result, formula, steps; "when" in UTC ISO form.
    nlohmann::ordered_json toJson() const;

    bool operator==(const SavedCalculation&) const = default;
};

}  // namespace plotwright::storage
