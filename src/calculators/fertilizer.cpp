#include "calculators/catalog.h"

namespace plotwright::calculators {

// Titles only until the fertilizer family is bound.
std::vector<CalculatorDefinition> fertilizerEntries() {
    return {
        {"Label nitrogen (N) mass", {}, {}, {}},
        {"Label phosphate (P₂O₅) mass", {}, {}, {}},
        {"Label potash (K₂O) mass", {}, {}, {}},
        {"P₂O₅ to elemental phosphorus", {}, {}, {}},
        {"Elemental P to P₂O₅", {}, {}, {}},
        {"K₂O to elemental potassium", {}, {}, {}},
        {"Elemental K to K₂O", {}, {}, {}},
        {"Complete N–P₂O₅–K₂O breakdown", {}, {}, {}},
        {"Fertilizer for nutrient target", {}, {}, {}},
        {"Dissolved concentration", {}, {}, {}},
        {"Dilution from stock solution", {}, {}, {}},
        {"Nutrient mg/L from soluble product", {}, {}, {}},
        {"Micronutrient from product", {}, {}, {}},
        {"Nutrient application per 1000 ft²", {}, {}, {}},
        {"Granular spreader application", {}, {}, {}},
    };
}

}  // namespace plotwright::calculators
