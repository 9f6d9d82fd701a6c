#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "storage/irrigation_preset.h"
#include "storage/job.h"
#include "storage/material_preset.h"
#include "storage/ordered_map.h"
#include "storage/saved_calculation.h"

namespace plotwright::storage {

// The decimal places a document may hold, in the order the settings offer them.
inline constexpr std::array<int, 5> supportedPrecisions = {0, 2, 3, 4, 6};
bool isSupportedPrecision(long long decimals);
// The position of decimals in supportedPrecisions; -1 when it is not one of them.
int precisionIndex(long long decimals);

inline constexpr std::size_t historyLimit = 200;
inline constexpr const char* defaultThemeName = "Green";
// The colour scheme choices the settings offer; a document without one is shown light.
inline constexpr const char* lightColorScheme = "light";
inline constexpr const char* darkColorScheme = "dark";
inline constexpr const char* systemColorScheme = "system";

// Everything the program remembers between runs. Immutable: copyWith builds a new document.
// Lists and maps are held behind shared pointers to const, so documents share them cheaply and
// can be handed to another thread.
class LocalData {
public:
    using History = std::vector<SavedCalculation>;
    using MaterialPresets = OrderedMap<MaterialPreset>;
    using IrrigationPresets = OrderedMap<IrrigationPreset>;
    using HiddenCalculators = std::vector<std::string>;

    // The default document: empty history and maps, 3 decimals, theme "Green", nothing hidden.
    LocalData();
    LocalData(History history, MaterialPresets materialPresets, int decimals, std::string themeName,
              HiddenCalculators hiddenCalculators, IrrigationPresets irrigationPresets);

    const History& history() const { return *history_; }
    const MaterialPresets& materialPresets() const { return *materialPresets_; }
    int decimals() const { return decimals_; }
    const std::string& themeName() const { return *themeName_; }
    const HiddenCalculators& hiddenCalculators() const { return *hiddenCalculators_; }
    const IrrigationPresets& irrigationPresets() const { return *irrigationPresets_; }
    // Light, dark or following the desktop, as stored; none until the user picks one, so a
    // document is written back as it was read. Any text is kept as it was.
    const std::optional<std::string>& colorScheme() const { return colorScheme_; }
    // The user's jobs in their order, and the one new calculations are added to (none: "No job").
    const Jobs& jobs() const { return *jobs_; }
    const std::optional<std::string>& currentJobId() const { return currentJobId_; }
    // The job of that id; nullptr when there is none.
    std::shared_ptr<const Job> findJob(const std::string& id) const;

    // Each given value replaces its field; omitted ones are shared with this document. Checks
    // nothing. Use as data.copyWith({.decimals = 4}).
    struct Changes {
        std::optional<History> history = std::nullopt;
        std::optional<MaterialPresets> materialPresets = std::nullopt;
        std::optional<int> decimals = std::nullopt;
        std::optional<std::string> themeName = std::nullopt;
        std::optional<HiddenCalculators> hiddenCalculators = std::nullopt;
        std::optional<IrrigationPresets> irrigationPresets = std::nullopt;
        std::optional<std::string> colorScheme = std::nullopt;
        std::optional<Jobs> jobs = std::nullopt;
        // Given as std::optional<std::string>{} to set "no current job".
        std::optional<std::optional<std::string>> currentJobId = std::nullopt;
    };
    LocalData copyWith(Changes changes) const;

    // Reads a decoded document. Raises core::TypeMismatch, core::FormatError or
    // core::ArgumentError at the first failure; never produces a partial document.
    static LocalData fromJson(const nlohmann::ordered_json& value);
    // The document object with keys in writing order. Raises core::ArgumentError for
    // unsupported decimals (name "decimals") or an invalid preset.
    nlohmann::ordered_json toJson() const;

    bool operator==(const LocalData& other) const;

private:
    std::shared_ptr<const History> history_;
    std::shared_ptr<const MaterialPresets> materialPresets_;
    int decimals_;
    std::shared_ptr<const std::string> themeName_;
    std::shared_ptr<const HiddenCalculators> hiddenCalculators_;
    std::shared_ptr<const IrrigationPresets> irrigationPresets_;
    std::optional<std::string> colorScheme_;
    std::shared_ptr<const Jobs> jobs_;
    std::optional<std::string> currentJobId_;
};

}  // namespace plotwright::storage
