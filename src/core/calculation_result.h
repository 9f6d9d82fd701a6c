#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/display_policy.h"
#include "core/quantity.h"
#include "core/unit_system.h"

namespace plotwright::core {

// The answer of a single-formula calculator, as the screens show it and history keeps it.
struct CalculationResult {
    std::string title;
    Quantity quantity;
    std::string formula;
    // The steps as US customary shows and records them.
    std::vector<std::string> steps;
    std::vector<std::string> assumptions;
    // The same steps kept with their units; empty for a result built from texts alone.
    std::vector<Line> lines = {};
    // The metric unit of the answer where a trade does not use the usual counterpart.
    std::optional<Unit> metricChoice = std::nullopt;

    // Fixed-decimal value, a space, the unit symbol, trimmed. decimals must be 0..12.
    std::string formatted(int decimals) const;
    // The same in `system`'s unit for the answer.
    std::string formatted(int decimals, UnitSystem system) const;
    // The answer in the unit `system` shows it in.
    Quantity shownQuantity(UnitSystem system) const;
    // The steps as `system` shows them.
    std::vector<std::string> stepTexts(UnitSystem system) const;
};

// A result whose steps are lines; `steps` holds their US customary texts.
CalculationResult resultOf(std::string title, Quantity quantity, std::string formula,
                           std::vector<Line> lines, std::vector<std::string> assumptions,
                           std::optional<Unit> metricChoice = std::nullopt);

}  // namespace plotwright::core
