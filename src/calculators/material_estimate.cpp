/*
 * Turns a measured bed into volume, weight, cost and a count of whole packages. The rectangle
 * route reduces to the area route, and area and volume inputs both end in one helper that fixes
 * the units and applies the per-yard figures. The package count then works from a finished
 * estimate and a stored preset. Conversions for metric price and package fields and the lookups
 * between material kinds and their names stand beside them, and the only shared data is constant.
 */
#include "calculators/material_estimate.h"

#include <array>
#include <cmath>

#include "core/display_policy.h"
#include "core/errors.h"
#include "core/number_text.h"

namespace plotwright::calculators {

using core::ArgumentError;
using core::Dimension;
using core::Quantity;
using core::Unit;

namespace {

struct KindInfo {
    const char* name;
    const char* label;
};

// Rows are indexed by the enum's numeric value, so their order must be that of MaterialKind. A new
// kind needs a row here and an entry in materialKinds, without which the lookup by name would
// never find it.
constexpr std::array<KindInfo, 8> kindInfo = {{
    {"rock", "Rock"},
    {"gravel", "Gravel"},
    {"soil", "Soil"},
    {"compost", "Compost"},
    {"mulch", "Mulch"},
    {"pineStraw", "Pine straw"},
    {"sand", "Sand"},
    {"other", "Other"},
}};

// Largest count every package figure can still be multiplied by exactly.
constexpr double maxPackages = 9007199254740991.0;

// An absent figure passes, as does zero; negative values, NaN and infinities fail.
bool validPerYard(const std::optional<double>& value) {
    return !value || (std::isfinite(*value) && !(*value < 0));
}

// Shared last step of fromArea and fromVolume, which have already checked dimensions and signs.
// Whatever units came in, the estimate leaves in cubic yards, square feet, inches and pounds, the
// units its readers count on.
MaterialEstimate estimate(const std::optional<Quantity>& area, const std::optional<Quantity>& depth,
                          std::optional<double> pricePerCubicYard,
                          std::optional<double> poundsPerCubicYard, const Quantity& volume) {
    if (!validPerYard(pricePerCubicYard) || !validPerYard(poundsPerCubicYard)) {
        throw ArgumentError("Price and estimated weight must be nonnegative finite values.");
    }
    const Quantity yards = volume.to(Unit::cubicYard);
    // Filled by position, so this list must follow the field order of MaterialEstimate; the four
    // empty places are area, depth, weight and cost.
    MaterialEstimate result{yards,        std::nullopt,      std::nullopt,      std::nullopt,
                            std::nullopt, pricePerCubicYard, poundsPerCubicYard};
    if (area) {
        result.area = area->to(Unit::squareFoot);
    }
    if (depth) {
        result.depth = depth->to(Unit::inch);
    }
    // Tests presence, not value: a price of 0 gives a cost of 0, while no price leaves the cost
    // absent. At 40 per yard, 9.2593 yd³ costs about 370.37.
    if (pricePerCubicYard) {
        const double cost = *pricePerCubicYard * yards.value();
        // A cost is a plain number, but an overflow must fail like any other figure.
        if (!std::isfinite(cost)) {
            throw ArgumentError("Must be finite", "value", cost);
        }
        result.cost = cost;
    }
    if (poundsPerCubicYard) {
        result.weight = Quantity(yards.value() * *poundsPerCubicYard, Unit::pound);
    }
    return result;
}

}  // namespace

double wholePackages(double quotient) {
    // Conversions through SI units leave a few units in the last place; a relative 1e-9 covers
    // them many times over.
    constexpr double noise = 1e-9;
    const double nearest = std::round(quotient);
    // The tolerance scales with the nearest whole number. For 9.2 the gap of 0.2 exceeds 9e-9, so
    // it rounds up to 10. Near zero the tolerance is itself zero, so any tiny positive need still
    // takes one package while an exact 0 takes none.
    if (std::abs(quotient - nearest) <= noise * std::abs(nearest)) {
        return nearest + 0.0;  // + 0.0: no "-0" from a zero bed
    }
    return std::ceil(quotient) + 0.0;
}

double pricePerCubicMeter(double pricePerCubicYard) {
    // Divides where a volume would multiply, because a cubic yard is only about 0.7646 m³: 40 per
    // yd³ becomes about 52.32 per m³.
    return pricePerCubicYard / Quantity(1, Unit::cubicYard).to(Unit::cubicMeter).value();
}

double pricePerCubicYard(double pricePerCubicMeter) {
    return pricePerCubicMeter * Quantity(1, Unit::cubicYard).to(Unit::cubicMeter).value();
}

double litersFromCubicFeet(double cubicFeet) {
    // Goes through cubic yards, 27 ft³ each; 2 ft³ comes out as about 56.63 L. cubicFeetFromLiters
    // runs the same steps backwards, so the two must change together.
    return Quantity(cubicFeet / 27, Unit::cubicYard).to(Unit::liter).value();
}

double cubicFeetFromLiters(double liters) {
    return Quantity(liters, Unit::liter).to(Unit::cubicYard).value() * 27;
}

std::string materialKindName(MaterialKind kind) {
    return kindInfo[static_cast<std::size_t>(kind)].name;
}

std::string materialKindLabel(MaterialKind kind) {
    return kindInfo[static_cast<std::size_t>(kind)].label;
}

// The match is exact, so the label "Pine straw" or a different case finds nothing; unknown text
// gives nullopt and not MaterialKind::other.
std::optional<MaterialKind> materialKindFromName(std::string_view name) {
    for (auto kind : materialKinds) {
        if (materialKindName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string materialKindKey(MaterialKind kind) {
    return materialKindName(kind);
}

std::optional<MaterialKind> materialKindFromKey(std::string_view key) {
    return materialKindFromName(key);
}

namespace MaterialEstimateCalculators {

MaterialEstimate fromRectangle(const Quantity& length, const Quantity& width, const Quantity& depth,
                               std::optional<double> pricePerCubicYard,
                               std::optional<double> poundsPerCubicYard) {
    length.requireDimension(Dimension::length, "length");
    width.requireDimension(Dimension::length, "width");
    const double l = length.si();
    // Each side is tested before multiplying, since two negative sides would make a positive area
    // that fromArea accepts. Depth is left for fromArea to check.
    if (l < 0) {
        throw ArgumentError("Rectangle length and width cannot be negative.");
    }
    const double w = width.si();
    if (w < 0) {
        throw ArgumentError("Rectangle length and width cannot be negative.");
    }
    return fromArea(Quantity(l * w, Unit::squareMeter), depth, pricePerCubicYard,
                    poundsPerCubicYard);
}

MaterialEstimate fromArea(const Quantity& area, const Quantity& depth,
                          std::optional<double> pricePerCubicYard,
                          std::optional<double> poundsPerCubicYard) {
    area.requireDimension(Dimension::area, "area");
    depth.requireDimension(Dimension::length, "depth");
    const double a = area.si();
    if (a < 0) {
        throw ArgumentError("Area and depth cannot be negative.");
    }
    const double d = depth.si();
    if (d < 0) {
        throw ArgumentError("Area and depth cannot be negative.");
    }
    // Square meters times meters give cubic meters. Area and depth go along as well, so the
    // estimate can show its working and be counted by coverage.
    return estimate(area, depth, pricePerCubicYard, poundsPerCubicYard,
                    Quantity(a * d, Unit::cubicMeter));
}

MaterialEstimate fromVolume(const Quantity& volume, std::optional<double> pricePerCubicYard,
                            std::optional<double> poundsPerCubicYard) {
    volume.requireDimension(Dimension::volume, "volume");
    if (volume.si() < 0) {
        throw ArgumentError("Volume cannot be negative.");
    }
    // No area or depth is known on this route, so packageCount refuses such an estimate when asked
    // to use coverage.
    return estimate(std::nullopt, std::nullopt, pricePerCubicYard, poundsPerCubicYard, volume);
}

PackageCount packageCount(const MaterialEstimate& estimate,
                          const std::optional<PackageFigures>& preset, bool useCoverage,
                          core::UnitSystem system) {
    std::optional<double> size;
    if (preset) {
        size = useCoverage ? preset->packageCoverage : preset->packageVolume;
    }
    // A missing preset, a missing size, zero, a negative size and NaN all stop here. Later lines
    // may therefore read through preset without testing it again.
    if (!size || !(*size > 0)) {
        throw ArgumentError(std::string("Set positive package ") +
                            (useCoverage ? "coverage" : "volume") + " in Settings.");
    }
    double required = 0;
    if (useCoverage) {
        if (!estimate.area) {
            throw ArgumentError("Coverage requires an area measurement.");
        }
        required = estimate.area->to(Unit::squareFoot).value();
    } else {
        required = estimate.volume.to(Unit::cubicYard).value() * 27;  // cubic feet
    }
    // Required amount and size must be in the same unit: square feet for coverage, cubic feet for
    // volume. A bed of 250 ft³ in 2 ft³ packages gives 125. A very small size can push the
    // quotient to infinity, so the limit is tested before rounding.
    const double quotient = required / *size;
    if (!std::isfinite(quotient) || quotient > maxPackages) {
        throw ArgumentError("Package quantity is too large.");
    }
    const double packages = wholePackages(quotient);
    // Weight and price are optional and do not hold up the count; a missing one reads "unknown".
    // Both are multiplied by the rounded count, so they describe whole packages bought and not the
    // exact need.
    const std::string weight =
        preset->packageWeight
            ? core::figureOfValue(packages * *preset->packageWeight, Unit::pound, 1).text(system)
            : "unknown " + core::shownSymbol(Unit::pound, system);
    const std::string cost =
        preset->packagePrice ? core::fixedText(packages * *preset->packagePrice, 2) : "unknown";
    return {packages, "Packages: " + core::ecmaNumberText(packages) + "; weight: " + weight +
                          "; cost: " + cost + " USD"};
}

}  // namespace MaterialEstimateCalculators
}  // namespace plotwright::calculators
