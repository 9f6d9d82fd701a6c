#pragma once

#include <string>
#include <string_view>

#include "core/units.h"

namespace plotwright::core {

// A finite number in a unit. Immutable; every quantity is built through the finite check.
class Quantity {
public:
    // Throws ArgumentError("Must be finite", "value", value) for infinities and NaN.
    Quantity(double value, Unit unit);

    double value() const { return value_; }
    Unit unit() const { return unit_; }

    // The value in the base unit of its dimension (value × factor).
    double si() const { return value_ * factorOf(unit_); }

    // Throws "Expected {expected}, received {actual}" naming the caller's parameter.
    void requireDimension(Dimension expected, std::string_view parameterName) const;

    // (value × own factor) ÷ target factor, in that order; throws "Cannot convert …" across
    // dimensions.
    Quantity to(Unit target) const;

    // Plain number text, a space, the symbol, trimmed: "12.5", "5.0 %".
    std::string toString() const;

    bool operator==(const Quantity& other) const = default;

private:
    double value_;
    Unit unit_;
};

}  // namespace plotwright::core
