#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calculation_result.h"
#include "core/units.h"

namespace plotwright::calculators {

// One numeric field of a form entry.
struct NumberInput {
    std::string key;
    std::string label;
    std::string defaultText;
    std::string unitLabel;    // display only; empty means no unit is shown
    bool signButton = false;  // the field carries a ± (sign change) control
    // The unit a typed number is in, matching unitLabel; `one` or `percent` for fields without
    // a unit. Filled in by the catalog from the label.
    core::Unit unit = core::Unit::one;
};

// The values of a form, one per input key.
using ComputeInputs = std::map<std::string, double, std::less<>>;
using ComputeOperation = std::function<core::CalculationResult(const ComputeInputs&)>;

enum class DedicatedScreen { irrigationRun, materialEstimate };

// A catalog entry: a form (inputs and compute) or a dedicated screen, never both.
struct CalculatorDefinition {
    std::string title;
    std::vector<NumberInput> inputs;
    ComputeOperation compute;  // empty for a dedicated-screen entry
    std::optional<DedicatedScreen> screen;
    // Language-independent name used inside the program and in stored jobs and sessions,
    // e.g. "landscape.material-volume"; the title is for display and the specified records.
    std::string key = {};

    bool isForm() const { return static_cast<bool>(compute); }
};

enum class SectionIcon { waterDrop, landscape, flask, calculator };

struct CalculatorSection {
    std::string title;
    std::string shortTitle;
    SectionIcon icon;
    std::string description;
    std::vector<CalculatorDefinition> calculators;
    // Language-independent name: "irrigation", "landscape", "fertilizer" or "basic".
    std::string key = {};
};

// The four sections, built once on first use and never changed.
const std::vector<CalculatorSection>& sections();

// "{shortTitle}/{title}".
std::string calculatorId(const CalculatorSection& section, const CalculatorDefinition& calculator);

struct CatalogEntryRef {
    const CalculatorSection* section;
    const CalculatorDefinition* calculator;
};

// Looks an entry up by its calculator id.
std::optional<CatalogEntryRef> findCalculator(const std::string& id);
// Looks an entry up by its language-independent key.
std::optional<CatalogEntryRef> findCalculatorByKey(std::string_view key);
// The section of that key, or null.
const CalculatorSection* findSectionByKey(std::string_view key);
// A history record names its entry by the section's long title and the entry's title; this is
// the one place those texts are turned into the catalog entry (none when it is gone).
std::optional<CatalogEntryRef> findCalculatorByRecordTitles(std::string_view sectionTitle,
                                                            std::string_view calculatorTitle);
// The section whose long title a record carries, or null.
const CalculatorSection* findSectionByRecordTitle(std::string_view sectionTitle);

// The value a compute operation reads for `key`; a missing key is an argument error naming it.
double inputValue(const ComputeInputs& inputs, const std::string& key);

// Each family binds its own section's entries.
std::vector<CalculatorDefinition> irrigationEntries();
std::vector<CalculatorDefinition> landscapeEntries();
std::vector<CalculatorDefinition> fertilizerEntries();
std::vector<CalculatorDefinition> basicEntries();

}  // namespace plotwright::calculators
