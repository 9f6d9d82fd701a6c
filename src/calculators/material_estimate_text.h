#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculators/material_estimate.h"

namespace plotwright::calculators {

inline constexpr std::string_view materialAssumptions =
    "Weight is your field estimate per cubic yard, not a measured density or material-type "
    "lookup. Cost excludes taxes, delivery, waste/overage, compaction and bag yields.";

// The lines of a material estimate's result card, shared by the screen and plotwright-calc.
struct MaterialEstimateCard {
    std::optional<std::string> area;  // "Area: 200.00 ft²", when the estimate has an area
    std::string volume;               // "Volume: 1.852 yd³"
    // Without packages: "Estimated weight: …" and "Estimated material cost: …", then the steps
    // under "Formula and steps". With packages: the summary and packageCountNote, no steps.
    std::vector<std::string> figures;
    std::vector<std::string> steps;
};

MaterialEstimateCard materialEstimateCard(const MaterialEstimate& estimate,
                                          const std::optional<std::string>& packageSummary);

}  // namespace plotwright::calculators
