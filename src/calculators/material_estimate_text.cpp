#include "calculators/material_estimate_text.h"

#include "core/number_text.h"

namespace plotwright::calculators {

using core::fixedText;

namespace {

std::string orNotEntered(const std::optional<double>& value) {
    return value ? fixedText(*value, 2) : "(not entered)";
}

}  // namespace

MaterialEstimateCard materialEstimateCard(const MaterialEstimate& estimate,
                                          const std::optional<std::string>& packageSummary) {
    MaterialEstimateCard card;
    if (estimate.area) {
        card.area = "Area: " + fixedText(estimate.area->value(), 2) + " ft²";
    }
    const std::string volume = fixedText(estimate.volume.value(), 3);
    card.volume = "Volume: " + volume + " yd³";
    if (packageSummary) {
        card.figures = {*packageSummary, std::string(packageCountNote)};
        return card;
    }
    card.figures.push_back(
        estimate.weight ? "Estimated weight: " + fixedText(estimate.weight->value(), 1) + " lb"
                        : "Estimated weight: not entered");
    card.figures.push_back(estimate.cost
                               ? "Estimated material cost: $" + fixedText(*estimate.cost, 2)
                               : "Estimated material cost: not entered");
    if (estimate.area && estimate.depth) {
        card.steps.push_back("Volume = " + fixedText(estimate.area->value(), 2) + " ft² × " +
                             fixedText(estimate.depth->to(core::Unit::foot).value(), 4) +
                             " ft ÷ 27 = " + volume + " yd³.");
    }
    card.steps.push_back("Weight = " + volume + " yd³ × " +
                         orNotEntered(estimate.poundsPerCubicYard) + " lb/yd³.");
    card.steps.push_back("Cost = " + volume + " yd³ × " + orNotEntered(estimate.pricePerCubicYard) +
                         " $/yd³.");
    return card;
}

}  // namespace plotwright::calculators
