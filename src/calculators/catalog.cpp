#include "calculators/catalog.h"

#include "core/errors.h"

namespace plotwright::calculators {

const std::vector<CalculatorSection>& sections() {
    static const std::vector<CalculatorSection> all = {
        {"Irrigation", "Irrigation", SectionIcon::waterDrop,
         "Hydraulic and irrigation field calculations", irrigationEntries()},
        {"Landscape Design", "Landscape", SectionIcon::landscape,
         "Geometry, landscape volumes and material weights", landscapeEntries()},
        {"Fertilizer & Nutrients", "Fertilizer", SectionIcon::flask,
         "Nutrients, concentration and spreader calibration", fertilizerEntries()},
        {"Basic Calculator", "Basic", SectionIcon::calculator,
         "Arithmetic and introductory scientific functions", basicEntries()},
    };
    return all;
}

std::string calculatorId(const CalculatorSection& section, const CalculatorDefinition& calculator) {
    return section.shortTitle + "/" + calculator.title;
}

std::optional<CatalogEntryRef> findCalculator(const std::string& id) {
    for (const auto& section : sections()) {
        for (const auto& calculator : section.calculators) {
            if (calculatorId(section, calculator) == id) {
                return CatalogEntryRef{&section, &calculator};
            }
        }
    }
    return std::nullopt;
}

double inputValue(const ComputeInputs& inputs, const std::string& key) {
    auto it = inputs.find(key);
    if (it == inputs.end()) {
        throw core::ArgumentError("Missing input “" + key + "”", key);
    }
    return it->second;
}

}  // namespace plotwright::calculators
