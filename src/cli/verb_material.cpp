/*
 * Answers the material command: it works out an estimate, optionally with a count of packages, and
 * prints it as text or JSON. verbMaterial takes its flags out of a copy of the arguments, so
 * whatever is left over is an error. Prices, densities and package figures are turned into the
 * calculator's units as soon as they are read, while dimensions keep their typed unit until they
 * become Quantities. A stored material then fills the gaps, the calculator runs and one of the
 * printers writes the result. Wrong usage throws UsageError, while an ArgumentError from the
 * calculation becomes an exit code.
 */
#include <algorithm>
#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "calculators/material_estimate.h"
#include "calculators/material_estimate_text.h"
#include "cli/verbs.h"
#include "core/display_policy.h"
#include "core/errors.h"
#include "core/json_text.h"
#include "core/number_text.h"
#include "storage/material_names.h"

namespace plotwright::cli {

using calculators::MaterialEstimate;
using calculators::PackageCount;
using calculators::PackageFigures;
using core::Quantity;
using core::Unit;
using Json = nlohmann::ordered_json;
namespace M = calculators::MaterialEstimateCalculators;

namespace {

// One value expected after a flag. The name is used in the messages to the user, and the order of
// a list of these is the order of the values.
struct Named {
    std::string name;
    Unit unit;  // what a typed measurement is converted to
};

// Reads figures in the units the material screen shows under one system.
struct Reader {
    core::UnitSystem system;

    bool metric() const { return system == core::UnitSystem::metric; }
    // The unit a bare number of a figure kept in `unit` is typed in.
    Unit typed(Unit unit) const { return core::shownUnit(unit, system); }
};

// Removes "--name V1 … Vn" and returns the values read as the screen reads its fields.
std::optional<std::vector<double>> takeNumbers(std::vector<std::string>& args,
                                               const std::string& flag,
                                               const std::vector<Named>& names,
                                               core::UnitSystem system) {
    // An absent flag gives nullopt and leaves `args` alone, so callers can tell "not given" from a
    // given zero.
    auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end()) {
        return std::nullopt;
    }
    const auto first = static_cast<std::size_t>(it - args.begin()) + 1;
    // Checked before any value is indexed. With three names and only two arguments after the flag,
    // the message reads "--rectangle needs length, width, depth".
    if (first + names.size() > args.size()) {
        std::string list;
        for (const auto& named : names) {
            list += (list.empty() ? "" : ", ") + named.name;
        }
        throw UsageError(flag + " needs " + list);
    }
    std::vector<double> values;
    for (std::size_t i = 0; i < names.size(); ++i) {
        values.push_back(measureArgument(args[first + i], names[i].name, names[i].unit, system));
    }
    // Removes the flag together with its values: for three names, four elements go. This
    // invalidates `it`, so the search for a second occurrence starts again from the beginning.
    args.erase(it, it + 1 + static_cast<std::ptrdiff_t>(names.size()));
    if (std::find(args.begin(), args.end(), flag) != args.end()) {
        throw UsageError(flag + " given twice");
    }
    return values;
}

// The one-value form of takeNumbers. A returned vector has one element per name, so index 0 exists
// whenever `values` is set.
std::optional<double> takeNumber(std::vector<std::string>& args, const std::string& flag,
                                 const std::string& name, Unit unit, core::UnitSystem system) {
    auto values = takeNumbers(args, flag, {{name, unit}}, system);
    return values ? std::optional<double>((*values)[0]) : std::nullopt;
}

// A figure read in `from`, in `to`; none stays none.
std::optional<double> convert(const std::optional<double>& value, Unit from, Unit to) {
    // Equal units skip Quantity altogether, so a figure typed in US customary units goes on
    // exactly as it was read.
    if (!value || from == to) {
        return value;
    }
    return Quantity(*value, from).to(to).value();
}

// A missing figure becomes JSON null rather than a missing member, so readers find the same keys
// in each estimate.
Json optionalJson(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// The estimate card of the material screen, as text.
void printEstimate(const std::string& title, const MaterialEstimate& e,
                   const std::optional<PackageCount>& packages, core::UnitSystem system,
                   std::ostream& out) {
    // The card is built before anything is written, so an exception while building it leaves `out`
    // untouched.
    const auto card = calculators::materialEstimateCard(
        e, packages ? std::optional(packages->summary) : std::nullopt, system);
    out << title << "\n";
    if (card.area) {
        out << *card.area << "\n";
    }
    out << card.volume << "\n";
    for (const auto& line : card.figures) {
        out << line << "\n";
    }
    // With a package count the text ends after the figures; formula, steps and assumptions belong
    // to the plain estimate only.
    if (packages) {
        return;
    }
    out << "\nFormula and steps:\n";
    for (const auto& step : card.steps) {
        out << "  " << step << "\n";
    }
    out << "\nAssumptions / limitations:\n  " << calculators::materialAssumptionsText(system)
        << "\n";
}

Json estimateJson(const MaterialEstimate& e, const std::optional<PackageCount>& packages) {
    // Members come out in the order they are assigned here, because Json is the ordered variant.
    // Values are written without conversion, so the names rely on the units the calculator keeps.
    Json object;
    object["volumeCubicYards"] = e.volume.value();
    object["areaSquareFeet"] = e.area ? Json(e.area->value()) : Json(nullptr);
    object["depthInches"] = e.depth ? Json(e.depth->value()) : Json(nullptr);
    object["weightPounds"] = e.weight ? Json(e.weight->value()) : Json(nullptr);
    object["cost"] = optionalJson(e.cost);
    object["pricePerCubicYard"] = optionalJson(e.pricePerCubicYard);
    object["poundsPerCubicYard"] = optionalJson(e.poundsPerCubicYard);
    // The cast makes the count a JSON integer.
    object["packages"] =
        packages ? Json(static_cast<long long>(packages->packages)) : Json(nullptr);
    object["packageSummary"] = packages ? Json(packages->summary) : Json(nullptr);
    return object;
}

// The US customary members, then the same figures in metric units.
Json metricEstimateJson(const MaterialEstimate& e, const std::optional<PackageCount>& packages) {
    // Starts from the US customary object, so metric output adds members and changes none. A
    // volume of 10 cubic yards appears both as 10 and as about 7.65 cubic meters.
    Json object = estimateJson(e, packages);
    const auto in = [](const std::optional<Quantity>& q, Unit unit) {
        return q ? Json(q->to(unit).value()) : Json(nullptr);
    };
    object["units"] = "metric";
    object["volumeCubicMeters"] = e.volume.to(Unit::cubicMeter).value();
    object["areaSquareMeters"] = in(e.area, Unit::squareMeter);
    object["depthMillimeters"] = in(e.depth, Unit::millimeter);
    object["weightKilograms"] = in(e.weight, Unit::kilogram);
    object["pricePerCubicMeter"] =
        e.pricePerCubicYard ? Json(calculators::pricePerCubicMeter(*e.pricePerCubicYard))
                            : Json(nullptr);
    object["kilogramsPerCubicMeter"] =
        e.poundsPerCubicYard ? Json(Quantity(*e.poundsPerCubicYard, Unit::poundPerCubicYard)
                                        .to(Unit::kilogramPerCubicMeter)
                                        .value())
                             : Json(nullptr);
    return object;
}

}  // namespace

int verbMaterial(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    const bool json = FlagReader::takeSwitch(args, "--json");
    const auto materialKey = FlagReader::takeValue(args, "--material");
    const bool wholePackages = FlagReader::takeSwitch(args, "--whole-packages");
    const bool useCoverage = FlagReader::takeSwitch(args, "--use-coverage");
    // Has to be known before any figure is read, since it decides both the unit of a bare number
    // and the wording of the messages.
    const core::UnitSystem units = takeUnits(args);
    const Reader r{units};
    // Read in the order the material screen reads its fields, each in the unit it shows; the
    // figures then go on in the units the calculator keeps (per cubic yard, lb, ft³, ft²).
    const Unit litersOrOne = r.metric() ? Unit::liter : Unit::one;
    // Prices are read as plain numbers with Unit::one, so the "per volume" part needs its own
    // conversion: 100 per cubic meter is about 76.46 per cubic yard.
    auto price = takeNumber(args, "--price",
                            r.metric() ? "price per cubic meter" : "price per cubic yard",
                            Unit::one, units);
    if (price && r.metric()) {
        price = calculators::pricePerCubicYard(*price);
    }
    // Read in the shown density unit and then converted: 1600 kg/m³ becomes about 2697 lb/yd³. In
    // US customary both units are the same and convert returns the value as it is.
    auto pounds = convert(
        takeNumber(args, "--weight",
                   r.metric() ? "estimated kilograms per cubic meter"
                              : "estimated pounds per cubic yard",
                   r.typed(Unit::poundPerCubicYard), units),
        r.typed(Unit::poundPerCubicYard), Unit::poundPerCubicYard);
    // Dimensions stay in the typed unit here. The Quantities built from them further down must
    // name the same units, so change both places together.
    auto rectangle = takeNumbers(args, "--rectangle",
                                 {{"length", r.typed(Unit::foot)},
                                  {"width", r.typed(Unit::foot)},
                                  {"depth", r.typed(Unit::inch)}},
                                 units);
    auto area = takeNumbers(
        args, "--area", {{"area", r.typed(Unit::squareFoot)}, {"depth", r.typed(Unit::inch)}},
        units);
    auto volume = takeNumber(args, "--volume", "volume", r.typed(Unit::cubicYard), units);
    auto packageVolume = takeNumber(args, "--package-volume", "package volume", litersOrOne, units);
    // In US customary the number already counts cubic feet. In metric it is in liters, and about
    // 56.6 liters make 2 cubic feet.
    if (packageVolume && r.metric()) {
        packageVolume = calculators::cubicFeetFromLiters(*packageVolume);
    }
    // The values are positional: weight, volume, coverage, price. Braced initializers run from
    // left to right, so the flags are also read, and their errors raised, in this order.
    PackageFigures given{
        convert(takeNumber(args, "--package-weight", "package weight", r.typed(Unit::pound), units),
                r.typed(Unit::pound), Unit::pound),
        packageVolume,
        convert(takeNumber(args, "--package-coverage", "package coverage",
                           r.typed(Unit::squareFoot), units),
                r.typed(Unit::squareFoot), Unit::squareFoot),
        takeNumber(args, "--package-price", "package price", Unit::one, units)};
    // Must stay after the last flag is taken, or a valid flag would be reported as unexpected.
    if (!args.empty()) {
        throw UsageError("unexpected argument \"" + args[0] + "\"");
    }
    // Each has_value() adds 0 or 1, so the sum is 0 when no shape is given and 2 for --area
    // together with --volume; both are refused.
    if (rectangle.has_value() + area.has_value() + volume.has_value() != 1) {
        throw UsageError("give exactly one of --rectangle, --area and --volume");
    }
    if (given.packageVolume && given.packageCoverage) {
        throw UsageError("give --package-volume or --package-coverage, not both");
    }
    // Tests presence, not size: a typed package volume of 0 still switches package mode on.
    const bool packageMode = wholePackages || given.packageVolume || given.packageCoverage;
    if (wholePackages && !materialKey) {
        throw UsageError("--whole-packages needs --material");
    }
    // A typed --package-coverage may accompany --use-coverage as long as --whole-packages is there
    // too.
    if (useCoverage && (!wholePackages || given.packageVolume)) {
        throw UsageError("--use-coverage goes with --whole-packages, not with --package-volume");
    }
    if (!packageMode && (given.packageWeight || given.packagePrice)) {
        throw UsageError(
            "--package-weight and --package-price need --package-volume, --package-coverage or "
            "--whole-packages");
    }

    // A stored material stands in, as on the screen, for every figure not given here.
    std::string title = "Material estimate";
    // Empty outside package mode. In package mode it starts as the typed figures, and stored ones
    // may fill it up below.
    std::optional<PackageFigures> package;
    if (packageMode) {
        package = given;
    }
    // Local data is read only when a material is named, so an estimate made from typed figures
    // alone does not depend on it.
    if (materialKey) {
        const auto data = readLocalData("material", err);
        if (!data) {
            return exitDataUnreadable;
        }
        // The name and the preset are looked up separately: an unknown key is a usage error, while
        // a named material without a preset still gives the title.
        const auto label = storage::materialName(storage::materialNames(*data), *materialKey);
        if (!label) {
            throw UsageError("no material \"" + *materialKey + "\" in the local data");
        }
        title = *label + " estimate";
        if (const auto* preset = data->materialPresets().find(*materialKey)) {
            // The choice goes by presence, so a typed price of 0 is kept and does not fall back to
            // the stored one.
            price = price ? price : preset->pricePerCubicYard;
            pounds = pounds ? pounds : preset->poundsPerCubicYard;
            if (packageMode) {
                const auto stored = storage::packageFigures(*preset);
                package->packageWeight =
                    given.packageWeight ? given.packageWeight : stored.packageWeight;
                package->packagePrice =
                    given.packagePrice ? given.packagePrice : stored.packagePrice;
                // Volume and coverage are taken from the preset together or not at all. With a
                // typed coverage of 50 and a stored volume of 2, the package has coverage 50 and
                // no volume.
                if (!given.packageVolume && !given.packageCoverage) {
                    package->packageVolume = stored.packageVolume;
                    package->packageCoverage = stored.packageCoverage;
                }
            }
        } else if (wholePackages) {
            package.reset();  // no preset: the count reports the missing package size
        }
    }

    // The usage errors above are thrown outside this block and reach the caller. Only an
    // ArgumentError raised inside it turns into exitCalculationError.
    try {
        // Figures from the command line stand in for a stored preset, which never holds a
        // negative amount.
        for (const auto& value : {given.packageWeight, given.packageVolume, given.packageCoverage,
                                  given.packagePrice}) {
            if (value && *value < 0) {
                throw core::ArgumentError("Preset amounts must be finite and nonnegative.");
            }
        }
        // The earlier check for exactly one shape is what guarantees that `volume` holds a value
        // in the last branch. Typing --area 500 3 in US customary gives 500 square feet and 3
        // inches.
        MaterialEstimate estimate =
            rectangle ? M::fromRectangle(Quantity((*rectangle)[0], r.typed(Unit::foot)),
                                         Quantity((*rectangle)[1], r.typed(Unit::foot)),
                                         Quantity((*rectangle)[2], r.typed(Unit::inch)), price,
                                         pounds)
            : area    ? M::fromArea(Quantity((*area)[0], r.typed(Unit::squareFoot)),
                                    Quantity((*area)[1], r.typed(Unit::inch)), price, pounds)
                      : M::fromVolume(Quantity(*volume, r.typed(Unit::cubicYard)), price, pounds);
        // Stays empty outside package mode, which makes the text include the steps and the JSON
        // package members null.
        std::optional<PackageCount> packages;
        if (packageMode) {
            // Coverage is the basis when it was asked for or when a coverage was typed; a stored
            // coverage alone does not select it.
            packages = M::packageCount(estimate, package,
                                       useCoverage || given.packageCoverage.has_value(), units);
        }
        if (json) {
            out << core::writeJson(r.metric() ? metricEstimateJson(estimate, packages)
                                               : estimateJson(estimate, packages))
                << "\n";
        } else {
            printEstimate(title, estimate, packages, units, out);
        }
    } catch (const core::ArgumentError& e) {
        err << e.what() << "\n";
        return exitCalculationError;
    }
    return exitOk;
}

}  // namespace plotwright::cli
