#pragma once

#include <string>

#include "core/number_text.h"
#include "core/quantity.h"

namespace plotwright::calculators {

// A step's figure: the quantity converted to `unit`, as fixed-decimal text with `digits` digits.
inline std::string fixedIn(const core::Quantity& quantity, core::Unit unit, int digits) {
    return core::fixedText(quantity.to(unit).value(), digits);
}

}  // namespace plotwright::calculators
