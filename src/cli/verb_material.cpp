#include <algorithm>
#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "calculators/material_estimate.h"
#include "cli/verbs.h"
#include "core/errors.h"
#include "core/json_text.h"
#include "core/number_text.h"

namespace plotwright::cli {

using calculators::MaterialEstimate;
using calculators::PackageCount;
using calculators::PackageFigures;
using core::fixedText;
using core::Quantity;
using core::Unit;
using Json = nlohmann::ordered_json;
namespace M = calculators::MaterialEstimateCalculators;

namespace {

// Removes "--name V1 … Vn" and returns the values read as numbers named by `names`.
std::optional<std::vector<double>> takeNumbers(std::vector<std::string>& args,
                                               const std::string& flag,
                                               const std::vector<std::string>& names) {
    auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end()) {
        return std::nullopt;
    }
    const auto first = static_cast<std::size_t>(it - args.begin()) + 1;
    if (first + names.size() > args.size()) {
        std::string list;
        for (const auto& name : names) {
            list += (list.empty() ? "" : ", ") + name;
        }
        throw UsageError(flag + " needs " + list);
    }
    std::vector<double> values;
    for (std::size_t i = 0; i < names.size(); ++i) {
        values.push_back(numberArgument(args[first + i], names[i]));
    }
    args.erase(it, it + 1 + static_cast<std::ptrdiff_t>(names.size()));
    if (std::find(args.begin(), args.end(), flag) != args.end()) {
        throw UsageError(flag + " given twice");
    }
    return values;
}

std::optional<double> takeNumber(std::vector<std::string>& args, const std::string& flag,
                                 const std::string& name) {
    auto values = takeNumbers(args, flag, {name});
    return values ? std::optional<double>((*values)[0]) : std::nullopt;
}

std::string orNotEntered(const std::optional<double>& value, int digits) {
    return value ? fixedText(*value, digits) : "(not entered)";
}

Json optionalJson(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// The estimate card of the material screen, as text.
void printEstimate(const MaterialEstimate& e, const std::optional<PackageCount>& packages,
                   std::ostream& out) {
    out << "Material estimate\n";
    if (e.area) {
        out << "Area: " << fixedText(e.area->value(), 2) << " ft²\n";
    }
    const std::string volume = fixedText(e.volume.value(), 3);
    out << "Volume: " << volume << " yd³\n";
    if (packages) {
        out << packages->summary << "\n" << calculators::packageCountNote << "\n";
        return;
    }
    out << "Estimated weight: ";
    if (e.weight) {
        out << fixedText(e.weight->value(), 1) << " lb\n";
    } else {
        out << "not entered\n";
    }
    out << "Estimated material cost: ";
    if (e.cost) {
        out << "$" << fixedText(*e.cost, 2) << "\n";
    } else {
        out << "not entered\n";
    }
    out << "\nFormula and steps:\n";
    if (e.area && e.depth) {
        out << "  Volume = " << fixedText(e.area->value(), 2) << " ft² × "
            << fixedText(e.depth->to(Unit::foot).value(), 4) << " ft ÷ 27 = " << volume
            << " yd³.\n";
    }
    out << "  Weight = " << volume << " yd³ × " << orNotEntered(e.poundsPerCubicYard, 2)
        << " lb/yd³.\n"
        << "  Cost = " << volume << " yd³ × " << orNotEntered(e.pricePerCubicYard, 2)
        << " $/yd³.\n\n"
        << "Assumptions / limitations:\n"
        << "  Weight is your field estimate per cubic yard, not a measured density or "
           "material-type lookup. Cost excludes taxes, delivery, waste/overage, compaction and "
           "bag yields.\n";
}

Json estimateJson(const MaterialEstimate& e, const std::optional<PackageCount>& packages) {
    Json object;
    object["volumeCubicYards"] = e.volume.value();
    object["areaSquareFeet"] = e.area ? Json(e.area->value()) : Json(nullptr);
    object["depthInches"] = e.depth ? Json(e.depth->value()) : Json(nullptr);
    object["weightPounds"] = e.weight ? Json(e.weight->value()) : Json(nullptr);
    object["cost"] = optionalJson(e.cost);
    object["pricePerCubicYard"] = optionalJson(e.pricePerCubicYard);
    object["poundsPerCubicYard"] = optionalJson(e.poundsPerCubicYard);
    object["packages"] =
        packages ? Json(static_cast<long long>(packages->packages)) : Json(nullptr);
    object["packageSummary"] = packages ? Json(packages->summary) : Json(nullptr);
    return object;
}

}  // namespace

int verbMaterial(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    const bool json = FlagReader::takeSwitch(args, "--json");
    // Read in the order the material screen reads its fields.
    auto price = takeNumber(args, "--price", "price per cubic yard");
    auto pounds = takeNumber(args, "--weight", "estimated pounds per cubic yard");
    auto rectangle = takeNumbers(args, "--rectangle", {"length", "width", "depth"});
    auto area = takeNumbers(args, "--area", {"area", "depth"});
    auto volume = takeNumber(args, "--volume", "volume");
    PackageFigures package{takeNumber(args, "--package-weight", "package weight"),
                           takeNumber(args, "--package-volume", "package volume"),
                           takeNumber(args, "--package-coverage", "package coverage"),
                           takeNumber(args, "--package-price", "package price")};
    if (!args.empty()) {
        throw UsageError("unexpected argument \"" + args[0] + "\"");
    }
    if (rectangle.has_value() + area.has_value() + volume.has_value() != 1) {
        throw UsageError("give exactly one of --rectangle, --area and --volume");
    }
    if (package.packageVolume && package.packageCoverage) {
        throw UsageError("give --package-volume or --package-coverage, not both");
    }
    const bool packageMode = package.packageVolume || package.packageCoverage;
    if (!packageMode && (package.packageWeight || package.packagePrice)) {
        throw UsageError(
            "--package-weight and --package-price need --package-volume or --package-coverage");
    }

    try {
        // The package figures stand in for a stored preset, which never holds a negative amount.
        for (const auto& value : {package.packageWeight, package.packageVolume,
                                  package.packageCoverage, package.packagePrice}) {
            if (value && *value < 0) {
                throw core::ArgumentError("Preset amounts must be finite and nonnegative.");
            }
        }
        MaterialEstimate estimate =
            rectangle ? M::fromRectangle(Quantity((*rectangle)[0], Unit::foot),
                                         Quantity((*rectangle)[1], Unit::foot),
                                         Quantity((*rectangle)[2], Unit::inch), price, pounds)
            : area    ? M::fromArea(Quantity((*area)[0], Unit::squareFoot),
                                    Quantity((*area)[1], Unit::inch), price, pounds)
                      : M::fromVolume(Quantity(*volume, Unit::cubicYard), price, pounds);
        std::optional<PackageCount> packages;
        if (packageMode) {
            packages = M::packageCount(estimate, package, package.packageCoverage.has_value());
        }
        if (json) {
            out << core::writeJson(estimateJson(estimate, packages)) << "\n";
        } else {
            printEstimate(estimate, packages, out);
        }
    } catch (const core::ArgumentError& e) {
        err << e.what() << "\n";
        return exitCalculationError;
    }
    return exitOk;
}

}  // namespace plotwright::cli
