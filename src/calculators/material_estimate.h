#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/quantity.h"
#include "core/unit_system.h"

namespace plotwright::calculators {

enum class MaterialKind { rock, gravel, soil, compost, mulch, pineStraw, sand, other };

inline constexpr MaterialKind materialKinds[] = {
    MaterialKind::rock,  MaterialKind::gravel,    MaterialKind::soil, MaterialKind::compost,
    MaterialKind::mulch, MaterialKind::pineStraw, MaterialKind::sand, MaterialKind::other};

// The member name ("pineStraw"): the preset key and the picker value.
std::string materialKindName(MaterialKind kind);
// The display label ("Pine straw").
std::string materialKindLabel(MaterialKind kind);
std::optional<MaterialKind> materialKindFromName(std::string_view name);
// The language-independent key stored in jobs and sessions. It is the member name, because the
// stored material presets already use that as their key ("gravel", "pineStraw").
std::string materialKindKey(MaterialKind kind);
std::optional<MaterialKind> materialKindFromKey(std::string_view key);

// Volume in cubic yards, plus what the user's own per-yard figures give. An absent value means
// "not entered" and is never the same as zero.
struct MaterialEstimate {
    core::Quantity volume;                     // cubicYard
    std::optional<core::Quantity> area;        // squareFoot; rectangle and area inputs
    std::optional<core::Quantity> depth;       // inch; rectangle and area inputs
    std::optional<core::Quantity> weight;      // pound; when poundsPerCubicYard was given
    std::optional<double> cost;                // in the price's currency
    std::optional<double> pricePerCubicYard;   // as given
    std::optional<double> poundsPerCubicYard;  // as given
};

// Package figures of a material preset: weight (lb), volume (ft³), coverage (ft²) and price of
// one package.
struct PackageFigures {
    std::optional<double> packageWeight;
    std::optional<double> packageVolume;
    std::optional<double> packageCoverage;
    std::optional<double> packagePrice;
};

struct PackageCount {
    double packages;      // a whole number, at most 2^53 - 1
    std::string summary;  // "Packages: {N}; weight: {W} lb; cost: {C} USD" (kg in metric)
};

// Shown under a package summary.
inline constexpr std::string_view packageCountNote =
    "Whole packages rounded up. Coverage assumes the package specification matches the intended "
    "application depth. Excludes waste, taxes and delivery.";

// The metric forms of a material's money and package figures. A price per volume converts
// inversely to the volume (the currency never changes); a package volume is written in litres,
// as bags are labelled outside the US. Weights per volume, weights and areas are core units.
double pricePerCubicMeter(double pricePerCubicYard);
double pricePerCubicYard(double pricePerCubicMeter);
double litersFromCubicFeet(double cubicFeet);
double cubicFeetFromLiters(double liters);

// The whole packages that hold `quotient` packages' worth (required amount over package size):
// rounded up, except that a quotient within floating-point noise of a whole number (relative
// 1e-9) is that number. An exact division such as 18 ft³ in 2 ft³ packages comes back through SI
// units as 9.000000000000002 and must still give 9. Every package count goes through this.
double wholePackages(double quotient);

namespace MaterialEstimateCalculators {

MaterialEstimate fromRectangle(const core::Quantity& length, const core::Quantity& width,
                               const core::Quantity& depth,
                               std::optional<double> pricePerCubicYard = std::nullopt,
                               std::optional<double> poundsPerCubicYard = std::nullopt);
MaterialEstimate fromArea(const core::Quantity& area, const core::Quantity& depth,
                          std::optional<double> pricePerCubicYard = std::nullopt,
                          std::optional<double> poundsPerCubicYard = std::nullopt);
MaterialEstimate fromVolume(const core::Quantity& volume,
                            std::optional<double> pricePerCubicYard = std::nullopt,
                            std::optional<double> poundsPerCubicYard = std::nullopt);

// Whole packages for an estimate: the covered area over the package coverage when useCoverage,
// otherwise the volume in cubic feet over the package volume, rounded up. `preset` is the
// material's stored preset, if any. ArgumentError with the screen's messages otherwise. The
// summary writes the weight in the unit `system` shows; the count never depends on it.
PackageCount packageCount(const MaterialEstimate& estimate,
                          const std::optional<PackageFigures>& preset, bool useCoverage,
                          core::UnitSystem system = core::UnitSystem::usCustomary);

}  // namespace MaterialEstimateCalculators
}  // namespace plotwright::calculators
