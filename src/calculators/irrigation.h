#pragma once

#include "core/calculation_result.h"

namespace plotwright::calculators::IrrigationCalculators {

core::CalculationResult precipitationRate(const core::Quantity& totalHeadFlow,
                                          const core::Quantity& irrigatedArea);
core::CalculationResult waterUsed(const core::Quantity& flowRate, const core::Quantity& runTime);
// hazenWilliamsC is a plain number; the result is the friction pressure loss in psi.
core::CalculationResult hazenWilliamsFrictionLoss(const core::Quantity& pipeLength,
                                                  const core::Quantity& insideDiameter,
                                                  const core::Quantity& flowRate,
                                                  double hazenWilliamsC);
// The quantity hazenWilliamsFrictionLoss returns, with the same checks and arithmetic but
// without its texts, for callers that need only the number (the run worksheet, once per pipe).
// headLoss, when given, receives h_f in metres.
core::Quantity hazenWilliamsPressureLoss(const core::Quantity& pipeLength,
                                         const core::Quantity& insideDiameter,
                                         const core::Quantity& flowRate, double hazenWilliamsC,
                                         double* headLoss = nullptr);
core::CalculationResult pipeVelocity(const core::Quantity& flowRate,
                                     const core::Quantity& insideDiameter);
// The result is in the unit of sourcePressure.
core::CalculationResult pressureAfterElevation(const core::Quantity& sourcePressure,
                                               const core::Quantity& elevationGain);

}  // namespace plotwright::calculators::IrrigationCalculators
