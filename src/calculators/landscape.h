/*
 * Declares landscape calculators that take quantities in any unit of the right dimension and
 * return a result with its working; values out of range raise ArgumentError.
 */
#pragma once

#include "core/calculation_result.h"

namespace plotwright::calculators::LandscapeCalculators {

// The run must be above zero, while the rise may have either sign.
core::CalculationResult slope(const core::Quantity& rise, const core::Quantity& horizontalRun);
core::CalculationResult materialWeight(const core::Quantity& volume,
                                       const core::Quantity& bulkDensity);
core::CalculationResult materialVolume(const core::Quantity& area, const core::Quantity& depth);
core::CalculationResult circleArea(const core::Quantity& radius);
core::CalculationResult rectangleArea(const core::Quantity& length, const core::Quantity& width);

}  // namespace plotwright::calculators::LandscapeCalculators
