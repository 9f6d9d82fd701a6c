/*
 * Builds the calculator list on the first call of sections() and answers lookups in it. The raw
 * entries come from the four entry functions; withKeys then gives each section its key, each
 * calculator a key made of section and entry, and each input the unit behind its label. A title or
 * label that cannot be matched raises a StateError, so the list is either complete or not built at
 * all. The lookups scan that one static list and hand back pointers into it, so callers own
 * nothing and must not delete them.
 */
#include "calculators/catalog.h"

#include <map>

#include "core/errors.h"

namespace plotwright::calculators {

namespace {

// Keys by title within a section; they never change once released, whatever the titles become.
const std::map<std::string, std::string, std::less<>>& keysByTitle() {
    // One map serves all four sections, so two calculators with the same title would share the
    // second half of their key. Titles are compared exactly: renaming an entry means changing its
    // title here as well, with the key on the right left alone.
    static const std::map<std::string, std::string, std::less<>> keys = {
        {"Pressure and elevation", "pressure-elevation"},
        {"Pipe water velocity", "pipe-velocity"},
        {"Hazen–Williams friction loss", "friction-loss"},
        {"Multi-part pipe, joint & riser run", "run"},
        {"Water usage", "water-usage"},
        {"Average precipitation", "precipitation-rate"},
        {"Rectangle area", "rectangle-area"},
        {"Circle area", "circle-area"},
        {"Material volume", "material-volume"},
        {"Material quantity, weight & cost", "material-estimate"},
        {"Material weight estimate", "material-weight"},
        {"Slope / grade", "slope"},
        {"Label nitrogen (N) mass", "label-nitrogen"},
        {"Label phosphate (P₂O₅) mass", "label-phosphate"},
        {"Label potash (K₂O) mass", "label-potash"},
        {"P₂O₅ to elemental phosphorus", "p2o5-to-p"},
        {"Elemental P to P₂O₅", "p-to-p2o5"},
        {"K₂O to elemental potassium", "k2o-to-k"},
        {"Elemental K to K₂O", "k-to-k2o"},
        {"Complete N–P₂O₅–K₂O breakdown", "npk-breakdown"},
        {"Fertilizer for nutrient target", "product-for-target"},
        {"Dissolved concentration", "dissolved-concentration"},
        {"Dilution from stock solution", "dilution"},
        {"Nutrient mg/L from soluble product", "soluble-product"},
        {"Micronutrient from product", "micronutrient"},
        {"Nutrient application per 1000 ft²", "application-per-1000"},
        {"Granular spreader application", "spreader"},
        {"Addition", "addition"},
        {"Division", "division"},
        {"Square root", "square-root"},
        {"Percentage of a number", "percentage"},
        {"Exponent", "exponent"},
    };
    return keys;
}

// The unit of a field, from the label it shows; a label without a unit here is a catalog fault.
core::Unit unitOfLabel(const std::string& label) {
    if (label.empty()) {
        return core::Unit::one;
    }
    // The label spells the word out, so it is matched here before the symbols are searched.
    if (label == "minutes") {
        return core::Unit::minute;
    }
    for (const auto& info : core::allUnits()) {
        // Precipitation rates are passed over, so a symbol that also belongs to one of them can
        // only resolve to a unit of another dimension.
        if (info.symbol == label && info.dimension != core::Dimension::precipitationRate) {
            return info.unit;
        }
    }
    // This leaves the initializer of the static list in sections() unfinished, so the next call of
    // sections() would build it again and meet the same error.
    throw core::StateError("No unit for the label “" + label + "”");
}

std::vector<CalculatorSection> withKeys(std::vector<CalculatorSection> all) {
    // Keys are paired with sections by position alone, so this order must follow the list in
    // sections(), which may not hold more sections than there are keys here.
    const char* sectionKeys[] = {"irrigation", "landscape", "fertilizer", "basic"};
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i].key = sectionKeys[i];
        for (auto& calculator : all[i].calculators) {
            auto found = keysByTitle().find(calculator.title);
            if (found == keysByTitle().end()) {
                throw core::StateError("No key for calculator “" + calculator.title + "”");
            }
            // For example, "Dilution from stock solution" in the section "fertilizer" becomes
            // "fertilizer.dilution".
            calculator.key = all[i].key + "." + found->second;
            for (auto& input : calculator.inputs) {
                input.unit = unitOfLabel(input.unitLabel);
            }
        }
    }
    return all;
}

}  // namespace

const std::vector<CalculatorSection>& sections() {
    static const std::vector<CalculatorSection> all = withKeys({
        {"Irrigation", "Irrigation", SectionIcon::waterDrop,
         "Hydraulic and irrigation field calculations", irrigationEntries()},
        {"Landscape Design", "Landscape", SectionIcon::landscape,
         "Geometry, landscape volumes and material weights", landscapeEntries()},
        {"Fertilizer & Nutrients", "Fertilizer", SectionIcon::flask,
         "Nutrients, concentration and spreader calibration", fertilizerEntries()},
        {"Basic Calculator", "Basic", SectionIcon::calculator,
         "Arithmetic and introductory scientific functions", basicEntries()},
    });
    return all;
}

std::string calculatorId(const CalculatorSection& section, const CalculatorDefinition& calculator) {
    return section.shortTitle + "/" + calculator.title;
}

// The id is rebuilt for each entry and compared whole instead of being split at "/", so a title
// that itself contains a slash, such as "Slope / grade", is still found.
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

// Expects the full key with its section prefix: "fertilizer.dilution" matches, "dilution" alone
// does not.
std::optional<CatalogEntryRef> findCalculatorByKey(std::string_view key) {
    for (const auto& section : sections()) {
        for (const auto& calculator : section.calculators) {
            if (calculator.key == key) {
                return CatalogEntryRef{&section, &calculator};
            }
        }
    }
    return std::nullopt;
}

const CalculatorSection* findSectionByKey(std::string_view key) {
    for (const auto& section : sections()) {
        if (section.key == key) {
            return &section;
        }
    }
    return nullptr;
}

const CalculatorSection* findSectionByRecordTitle(std::string_view sectionTitle) {
    for (const auto& section : sections()) {
        if (section.title == sectionTitle) {
            return &section;
        }
    }
    return nullptr;
}

// The section is settled first, so an entry title is only matched inside the section the record
// names; an unknown section ends the search.
std::optional<CatalogEntryRef> findCalculatorByRecordTitles(std::string_view sectionTitle,
                                                            std::string_view calculatorTitle) {
    const CalculatorSection* section = findSectionByRecordTitle(sectionTitle);
    if (section == nullptr) {
        return std::nullopt;
    }
    for (const auto& calculator : section->calculators) {
        if (calculator.title == calculatorTitle) {
            return CatalogEntryRef{section, &calculator};
        }
    }
    return std::nullopt;
}

// Uses find rather than operator[], which would quietly insert a zero and could not be used on a
// const map.
double inputValue(const ComputeInputs& inputs, const std::string& key) {
    auto it = inputs.find(key);
    if (it == inputs.end()) {
        throw core::ArgumentError("Missing input “" + key + "”", key);
    }
    return it->second;
}

}  // namespace plotwright::calculators
