#pragma once

#include <string>
#include <vector>

#include "core/quantity.h"

namespace plotwright::core {

// The answer of a single-formula calculator, as the screens show it and history keeps it.
struct CalculationResult {
    std::string title;
    Quantity quantity;
    std::string formula;
    std::vector<std::string> steps;
    std::vector<std::string> assumptions;

    // Fixed-decimal value, a space, the unit symbol, trimmed. decimals must be 0..12.
    std::string formatted(int decimals) const;
};

}  // namespace plotwright::core
