#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculators/material_estimate.h"
#include "core/unit_system.h"

namespace plotwright::calculators {

inline constexpr std::string_view materialAssumptions =
    "Weight is your field estimate per cubic yard, not a measured density or material-type "
    "lookup. Cost excludes taxes, delivery, waste/overage, compaction and bag yields.";
inline constexpr std::string_view metricMaterialAssumptions =
    "Weight is your field estimate per cubic meter, not a measured density or material-type "
    "lookup. Cost excludes taxes, delivery, waste/overage, compaction and bag yields.";

std::string_view materialAssumptionsText(core::UnitSystem system);

// The lines of a material estimate's result card, shared by the screen and plotwright-calc.
struct MaterialEstimateCard {
    std::optional<std::string> area;  // "Area: 200.00 ft²", when the estimate has an area
    std::string volume;               // "Volume: 1.852 yd³"
    // Without packages: "Estimated weight: …" and "Estimated material cost: …", then the steps
    // under "Formula and steps". With packages: the summary and packageCountNote, no steps.
    std::vector<std::string> figures;
    std::vector<std::string> steps;
};

// The card in the units `system` shows; the package summary is passed as already written in
// that system (packageCount's summary). Metric writes m², m³, kg, kg/m³ and $/m³; the currency
// and the cost stay as they are.
MaterialEstimateCard materialEstimateCard(
    const MaterialEstimate& estimate, const std::optional<std::string>& packageSummary,
    core::UnitSystem system = core::UnitSystem::usCustomary);

// The card's waste line: "With {percent}% waste: {volume} yd³", then "; {N} packages" when
// packages are counted. `grownVolume` is the volume with the allowance on top.
std::string materialWasteLine(double wastePercent, const core::Quantity& grownVolume,
                              std::optional<double> packages,
                              core::UnitSystem system = core::UnitSystem::usCustomary);

// What a recorded estimate holds: its formula, result and steps, in `system`'s units.
std::string materialRecordFormula(bool packages,
                                  core::UnitSystem system = core::UnitSystem::usCustomary);
std::string materialRecordResult(const MaterialEstimate& estimate,
                                 const std::optional<std::string>& packageSummary,
                                 core::UnitSystem system = core::UnitSystem::usCustomary);
std::vector<std::string> materialRecordSteps(
    const MaterialEstimate& estimate, const std::optional<std::string>& packageSummary,
    core::UnitSystem system = core::UnitSystem::usCustomary);

}  // namespace plotwright::calculators
