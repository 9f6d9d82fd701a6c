/*
 * Writes a finished material estimate as text for the screen card, the waste line and the saved
 * record. Small helpers format volume, weight and per-volume figures for the chosen unit system,
 * and the public functions assemble them, so card and record agree on digits and units. Where a
 * package summary is passed in, it displaces the per-yard figures in the card and the record
 * result. Nothing here alters the estimate.
 */
#include "calculators/material_estimate_text.h"

#include "core/display_policy.h"
#include "core/number_text.h"

namespace plotwright::calculators {

using core::Figure;
using core::fixedText;
using core::Unit;
using core::UnitSystem;

namespace {

bool isMetric(UnitSystem system) {
    return system == UnitSystem::metric;
}

std::string volumeText(const MaterialEstimate& estimate, UnitSystem system) {
    return core::figureOf(estimate.volume, 3).text(system);
}

// The caller picks the word that stands in for a missing weight, and the unit still follows it, as
// in "unknown lb". The brackets build a std::string first, because two C strings cannot be added.
std::string weightText(const MaterialEstimate& estimate, UnitSystem system, const char* absent) {
    return estimate.weight ? core::figureOf(*estimate.weight, 1).text(system)
                           : absent + (" " + core::shownSymbol(Unit::pound, system));
}

// A figure per cubic yard ("12.00 lb/yd³"), or "(not entered) lb/yd³".
std::string perVolumeText(const std::optional<double>& poundsPerCubicYard, UnitSystem system) {
    if (!poundsPerCubicYard) {
        return "(not entered) " + core::shownSymbol(Unit::poundPerCubicYard, system);
    }
    return Figure{*poundsPerCubicYard, Unit::poundPerCubicYard, Unit::poundPerCubicYard, 2, false}
        .text(system);
}

// The price is held per cubic yard, so metric text converts it on the way out; the unit and the
// number must switch on the same test. A missing price keeps its unit: "(not entered) $/yd³".
std::string priceText(const std::optional<double>& pricePerYard, UnitSystem system) {
    const char* unit = isMetric(system) ? " $/m³" : " $/yd³";
    if (!pricePerYard) {
        return std::string("(not entered)") + unit;
    }
    return fixedText(isMetric(system) ? pricePerCubicMeter(*pricePerYard) : *pricePerYard, 2) +
           unit;
}

}  // namespace

std::string_view materialAssumptionsText(UnitSystem system) {
    return isMetric(system) ? metricMaterialAssumptions : materialAssumptions;
}

MaterialEstimateCard materialEstimateCard(const MaterialEstimate& estimate,
                                          const std::optional<std::string>& packageSummary,
                                          UnitSystem system) {
    MaterialEstimateCard card;
    if (estimate.area) {
        card.area = "Area: " + core::figureOf(*estimate.area, 2).text(system);
    }
    const std::string volume = volumeText(estimate, system);
    card.volume = "Volume: " + volume;
    // With a summary the card ends here and its steps stay empty, because the working below
    // explains per-yard figures that are not shown.
    if (packageSummary) {
        card.figures = {*packageSummary, std::string(packageCountNote)};
        return card;
    }
    card.figures.push_back(estimate.weight ? "Estimated weight: " + weightText(estimate, system, "")
                                           : "Estimated weight: not entered");
    card.figures.push_back(estimate.cost
                               ? "Estimated material cost: $" + fixedText(*estimate.cost, 2)
                               : "Estimated material cost: not entered");
    // Both are present when the estimate came from an area or a rectangle; a volume entered
    // directly has no such step to show.
    if (estimate.area && estimate.depth) {
        const std::string area = core::figureOf(*estimate.area, 2).text(system);
        // Depth is stored in inches but written in feet so that the printed sum can be checked by
        // hand: 1000 ft² × 0.25 ft ÷ 27 = 9.259 yd³.
        const std::string depth = core::figureIn(*estimate.depth, Unit::foot, 4).text(system);
        // Cubic feet to cubic yards is the one step metric does without.
        card.steps.push_back("Volume = " + area + " × " + depth +
                             (isMetric(system) ? " = " : " ÷ 27 = ") + volume + ".");
    }
    // Weight and cost steps are added even when their figure is absent, so the line shows which
    // factor is still to be entered.
    card.steps.push_back("Weight = " + volume + " × " +
                         perVolumeText(estimate.poundsPerCubicYard, system) + ".");
    card.steps.push_back("Cost = " + volume + " × " + priceText(estimate.pricePerCubicYard, system) +
                         ".");
    return card;
}

// The percentage is printed and never applied here: the caller must pass a volume already grown by
// it, and a package count that fits that volume. For 9.2593 yd³ and 10 the line reads "With 10%
// waste: 10.185 yd³", followed by "; 138 packages" if 2 ft³ packages were counted.
std::string materialWasteLine(double wastePercent, const core::Quantity& grownVolume,
                              std::optional<double> packages, UnitSystem system) {
    std::string line = "With " + core::ecmaNumberText(wastePercent) +
                       "% waste: " + core::figureOf(grownVolume, 3).text(system);
    if (packages) {
        line += "; " + core::ecmaNumberText(*packages) + " packages";
    }
    return line;
}

// The flag should agree with whether a package summary is given to materialRecordResult, or the
// record would state one method and show the outcome of the other.
std::string materialRecordFormula(bool packages, UnitSystem system) {
    if (packages) {
        return "Packages = round up(required area or volume / package yield); weight and cost = "
               "packages × package values.";
    }
    return isMetric(system) ? "Area × depth = cubic meters; cubic meters × user estimate per "
                              "cubic meter = weight/cost."
                            : "Area × depth ÷ 27 = cubic yards; cubic yards × user estimate per "
                              "yard = weight/cost.";
}

std::string materialRecordResult(const MaterialEstimate& estimate,
                                 const std::optional<std::string>& packageSummary,
                                 UnitSystem system) {
    if (packageSummary) {
        return *packageSummary;
    }
    return volumeText(estimate, system) + "; " + weightText(estimate, system, "unknown") + "; $" +
           (estimate.cost ? fixedText(*estimate.cost, 2) : "unknown");
}

std::vector<std::string> materialRecordSteps(const MaterialEstimate& estimate,
                                             const std::optional<std::string>& packageSummary,
                                             UnitSystem system) {
    std::vector<std::string> steps;
    // Unlike in the card, the summary comes in addition to the lines below. Those give the
    // estimate's own volume, weight and cost, which can differ from the totals for whole packages.
    if (packageSummary) {
        steps.push_back(*packageSummary);
    }
    steps.push_back("Volume: " + volumeText(estimate, system));
    steps.push_back("Weight: " + weightText(estimate, system, "not entered"));
    steps.push_back("Cost: " + (estimate.cost ? fixedText(*estimate.cost, 2) : "not entered") +
                    " USD");
    return steps;
}

}  // namespace plotwright::calculators
