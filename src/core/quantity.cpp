/*
 * Holds the checks and the conversion behind a quantity. Conversion goes through the base unit and
 * builds its result with the public constructor, so that result is checked for finiteness too.
 */
#include "core/quantity.h"

#include <cmath>

#include "core/errors.h"
#include "core/number_text.h"

namespace plotwright::core {

Quantity::Quantity(double value, Unit unit) : value_(value), unit_(unit) {
    if (!std::isfinite(value)) {
        throw ArgumentError("Must be finite", "value", value);
    }
}

void Quantity::requireDimension(Dimension expected, std::string_view parameterName) const {
    Dimension actual = dimensionOf(unit_);
    if (actual != expected) {
        // The error carries the symbol of the unit received, not the number, as its invalid value.
        throw ArgumentError(
            "Expected " + dimensionText(expected) + ", received " + dimensionText(actual),
            std::string(parameterName), std::string(symbolOf(unit_)));
    }
}

Quantity Quantity::to(Unit target) const {
    if (dimensionOf(unit_) != dimensionOf(target)) {
        throw ArgumentError("Cannot convert " + std::string(symbolOf(unit_)) + " (" +
                            dimensionText(dimensionOf(unit_)) + ") to " +
                            std::string(symbolOf(target)) + " (" +
                            dimensionText(dimensionOf(target)) + ")");
    }
    // Kept as two separate operations: results are compared bit for bit.
    double base = value_ * factorOf(unit_);
    // For 12 in to ft, 12 × 0.0254 is divided by 0.3048, giving 1. An overflow to infinity throws
    // from the constructor.
    return Quantity(base / factorOf(target), target);
}

// Trimming removes the space left when the symbol is empty, so 5 in Unit::one gives "5.0".
std::string Quantity::toString() const {
    return std::string(
        trimWhiteSpace(plainNumberText(value_) + " " + std::string(symbolOf(unit_))));
}

}  // namespace plotwright::core
