/*
 * Declares free functions for fertilizer labels, spreading and nutrient solutions, where the
 * calculators answer with a CalculationResult. Measured amounts go in as Quantity, which carries
 * its own unit, while label percentages go in as bare doubles. Since neither type tells one amount
 * or percentage from another, the parameter order is what gives an argument its meaning.
 * NutrientForm names the source and target forms that conversionFactor and nutrientEquivalent
 * take.
 */
#pragma once

#include <string>

#include "core/calculation_result.h"

namespace plotwright::calculators {

// The nutrient forms nutrientEquivalent converts between. Labels state P and K as oxides.
enum class NutrientForm { phosphateP2O5, phosphorusP, potashK2O, potassiumK };

// The member name, as the steps show it ("phosphateP2O5").
std::string nutrientFormName(NutrientForm form);

namespace FertilizerCalculators {

// Mass of the target form per unit mass of the source form; ArgumentError for an unrelated pair.
double conversionFactor(NutrientForm fromForm, NutrientForm toForm);

core::CalculationResult nutrientFromProduct(const std::string& nutrientName,
                                            const core::Quantity& productMass, double labelPercent);
// The three percentages are neighbouring doubles, so the compiler accepts them in any order; pass
// nitrogen, phosphate, potash, the order a label prints them in.
core::CalculationResult npkBreakdown(const core::Quantity& productMass, double nitrogenPercent,
                                     double phosphatePercent, double potashPercent);
core::CalculationResult nutrientEquivalent(NutrientForm fromForm, const core::Quantity& mass,
                                           NutrientForm toForm);
core::CalculationResult fertilizerForTarget(const core::Quantity& targetNutrientMass,
                                            double labelPercent);
core::CalculationResult nutrientApplicationRate(const core::Quantity& productMass,
                                                const core::Quantity& appliedArea,
                                                double labelPercent);
core::CalculationResult spreaderApplicationRate(const core::Quantity& dispensedMass,
                                                const core::Quantity& effectiveSwathWidth,
                                                const core::Quantity& traveledDistance);
core::CalculationResult dissolvedMassConcentration(const core::Quantity& soluteMass,
                                                   const core::Quantity& finalSolutionVolume);
// Concentration comes first, then the two volumes, stock before final; all three share one C++
// type, so a swapped call still compiles.
core::CalculationResult dilution(const core::Quantity& stockConcentration,
                                 const core::Quantity& stockVolume,
                                 const core::Quantity& finalVolume);
core::CalculationResult nutrientSolutionFromProduct(const core::Quantity& productMass,
                                                    double labelPercent,
                                                    const core::Quantity& finalSolutionVolume);

}  // namespace FertilizerCalculators
}  // namespace plotwright::calculators
