// The material estimate in metric: built from metric measurements, its card, package summary,
// waste line and record texts are the US customary figures converted by the exact definitions,
// and no metric line carries a US customary unit.

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "calculators/material_estimate.h"
#include "calculators/material_estimate_text.h"
#include "core/number_text.h"

namespace plotwright::calculators {
namespace {

using core::fixedText;
using core::Quantity;
using core::Unit;
using core::UnitSystem;
namespace M = MaterialEstimateCalculators;

// Exact definitions, written out here rather than taken from the unit table.
constexpr double meterPerFoot = 0.3048;
// Equals 0.9144 cubed, the yard being 0.9144 m.
constexpr double cubicMeterPerCubicYard = 0.764554857984;
constexpr double kilogramPerPound = 0.45359237;

// Selects which of the three estimate functions bed calls.
enum class Method { rectangle, area, volume };

// Price and pounds stay per cubic yard even when the bed is measured in metric, so the expected
// metric rates have to be derived from them in the test.
struct Case {
    const char* name;
    Method method;
    std::optional<double> price;   // per yd³
    std::optional<double> pounds;  // per yd³
    std::optional<PackageFigures> packages;
    // Comes last with a default so that rows counting by volume can leave it out.
    bool useCoverage = false;
};

// The bed of 20 ft × 10 ft × 3 in (or 200 ft² × 3 in, or 2 yd³) measured in US units and in
// metric ones.
MaterialEstimate bed(const Case& c, UnitSystem system) {
    const bool metric = system == UnitSystem::metric;
    switch (c.method) {
        case Method::rectangle:
            // Both branches describe the same bed: 20 × 0.3048 = 6.096 m, 10 × 0.3048 = 3.048 m
            // and 3 × 25.4 = 76.2 mm.
            return metric ? M::fromRectangle(Quantity(6.096, Unit::meter),
                                             Quantity(3.048, Unit::meter),
                                             Quantity(76.2, Unit::millimeter), c.price, c.pounds)
                          : M::fromRectangle(Quantity(20, Unit::foot), Quantity(10, Unit::foot),
                                             Quantity(3, Unit::inch), c.price, c.pounds);
        case Method::area:
            // 200 ft² × 0.09290304 = 18.580608 m².
            return metric ? M::fromArea(Quantity(18.58060800, Unit::squareMeter),
                                        Quantity(76.2, Unit::millimeter), c.price, c.pounds)
                          : M::fromArea(Quantity(200, Unit::squareFoot), Quantity(3, Unit::inch),
                                        c.price, c.pounds);
        case Method::volume:
        // Sharing the last case with default gives every path through the switch a return value.
        default:
            return metric ? M::fromVolume(Quantity(2 * cubicMeterPerCubicYard, Unit::cubicMeter),
                                          c.price, c.pounds)
                          : M::fromVolume(Quantity(2, Unit::cubicYard), c.price, c.pounds);
    }
}

// Whether `line` holds ft, yd, lb or in as a word, or the cubic-feet-to-yards step.
bool hasUsUnit(const std::string& line) {
    // The division by 27 betrays a US calculation without naming a unit, so the word search below
    // would miss it.
    if (line.find("÷ 27") != std::string::npos) {
        return true;
    }
    // Symbols such as ³ are several bytes in UTF-8, and these can be negative as char; passing a
    // negative value other than EOF to isalpha is undefined, hence the cast.
    const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    // The units are two characters long, and the + 2 in the word-end test relies on that.
    for (const std::string unit : {"ft", "yd", "lb", "in"}) {
        // Goes on after a match inside a longer word, because a real unit may follow later in the
        // same line.
        for (auto at = line.find(unit); at != std::string::npos; at = line.find(unit, at + 1)) {
            // Testing for position 0 first keeps line[at - 1] in range.
            const bool startsWord = at == 0 || !isLetter(line[at - 1]);
            const bool endsWord = at + 2 == line.size() || !isLetter(line[at + 2]);
            if (startsWord && endsWord) {
                return true;
            }
        }
    }
    return false;
}

// Builds the same bed twice. The US estimate supplies the expected figures, converted with the
// constants above, and the metric estimate supplies the texts under test, so an error in the
// library's own conversion cannot cancel itself out.
TEST(MaterialMetric, CardIsTheUsCardConverted) {
    PackageFigures bags{39, 2, 12, 4.65};  // lb, ft³, ft², USD
    const std::vector<Case> cases = {
        {"rectangle", Method::rectangle, std::nullopt, std::nullopt, std::nullopt},
        {"rectangle priced", Method::rectangle, 45, 1500, std::nullopt},
        {"area priced", Method::area, 45, 1500, std::nullopt},
        {"volume priced", Method::volume, 45, 1500, std::nullopt},
        {"rectangle bags", Method::rectangle, 45, 1500, bags},
        {"area by coverage", Method::area, std::nullopt, std::nullopt, bags, true},
        {"volume bags without weight", Method::volume, std::nullopt, std::nullopt,
         PackageFigures{std::nullopt, 2, std::nullopt, 4.65}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MaterialEstimate us = bed(c, UnitSystem::usCustomary);
        const MaterialEstimate metric = bed(c, UnitSystem::metric);
        std::optional<std::string> summary;
        if (c.packages) {
            // The package figures stay in pounds and cubic or square feet for both calls, so the
            // number of packages must not depend on the system.
            const PackageCount usCount = M::packageCount(us, c.packages, c.useCoverage);
            const PackageCount count =
                M::packageCount(metric, c.packages, c.useCoverage, UnitSystem::metric);
            EXPECT_EQ(count.packages, usCount.packages);
            // For the rectangle in bags, 50 / 2 = 25 packages × 39 lb = 975 lb, and 975 ×
            // 0.45359237 gives 442.3 kg.
            const std::string weight =
                c.packages->packageWeight
                    ? fixedText(count.packages * *c.packages->packageWeight * kilogramPerPound,
                                1) + " kg"
                    : "unknown kg";
            const std::string cost =
                c.packages->packagePrice
                    ? fixedText(count.packages * *c.packages->packagePrice, 2)
                    : "unknown";
            EXPECT_EQ(count.summary, "Packages: " + core::ecmaNumberText(count.packages) +
                                         "; weight: " + weight + "; cost: " + cost + " USD");
            summary = count.summary;
        }
        const MaterialEstimateCard card = materialEstimateCard(metric, summary, UnitSystem::metric);

        // For the rectangle, 1.85185 yd³ × 0.764554857984 gives 1.416 m³.
        const std::string volume =
            fixedText(us.volume.value() * cubicMeterPerCubicYard, 3) + " m³";
        EXPECT_EQ(card.volume, "Volume: " + volume);
        if (us.area) {
            // Ends the test before the dereference below if the area line is missing.
            ASSERT_TRUE(card.area.has_value());
            const std::string area =
                fixedText(us.area->value() * meterPerFoot * meterPerFoot, 3) + " m²";
            EXPECT_EQ(*card.area, "Area: " + area);
        } else {
            EXPECT_FALSE(card.area.has_value());
        }
        // Once packages are counted, the summary and its note replace the weight and cost lines,
        // and the card has no calculation steps.
        if (summary) {
            EXPECT_EQ(card.figures, (std::vector<std::string>{*summary, std::string(packageCountNote)}));
            EXPECT_TRUE(card.steps.empty());
        } else {
            const std::string weight =
                us.weight ? fixedText(us.weight->value() * kilogramPerPound, 1) + " kg" : "";
            EXPECT_EQ(card.figures[0], us.weight ? "Estimated weight: " + weight
                                                 : "Estimated weight: not entered");
            // Money is never converted: the same cost in the same currency.
            EXPECT_EQ(card.figures[1], us.cost ? "Estimated material cost: $" + fixedText(*us.cost, 2)
                                               : "Estimated material cost: not entered");
            // Both the mass and the volume unit change: 1500 × 0.45359237 / 0.764554857984 is
            // about 889.91 kg/m³. The price below needs just the division, giving 58.86 for 45.
            const std::string perCubicMeter =
                c.pounds ? fixedText(*c.pounds * kilogramPerPound / cubicMeterPerCubicYard, 2)
                         : "(not entered)";
            const std::string price =
                c.price ? fixedText(*c.price / cubicMeterPerCubicYard, 2) : "(not entered)";
            EXPECT_EQ(card.steps.back(), "Cost = " + volume + " × " + price + " $/m³.");
            // Weight and cost are addressed from the end, so their position does not depend on
            // whether an area step comes first.
            EXPECT_EQ(card.steps[card.steps.size() - 2],
                      "Weight = " + volume + " × " + perCubicMeter + " kg/m³.");
            if (us.area) {
                const std::string area =
                    fixedText(us.area->value() * meterPerFoot * meterPerFoot, 3) + " m²";
                // An inch is 0.0254 m, so 3 in must appear as 0.0762 m.
                const std::string depth = fixedText(us.depth->value() * 0.0254, 4) + " m";
                EXPECT_EQ(card.steps[0], "Volume = " + area + " × " + depth + " = " + volume + ".");
            }
            // The record's texts say the same.
            EXPECT_EQ(materialRecordResult(metric, std::nullopt, UnitSystem::metric),
                      volume + "; " + (us.weight ? weight : "unknown kg") + "; $" +
                          (us.cost ? fixedText(*us.cost, 2) : "unknown"));
        }
        // Gathers lines from the card and the record steps, so that wording not compared above is
        // still searched for US units.
        std::vector<std::string> all = card.figures;
        all.insert(all.end(), card.steps.begin(), card.steps.end());
        all.push_back(card.volume);
        for (const auto& step : materialRecordSteps(metric, summary, UnitSystem::metric)) {
            all.push_back(step);
        }
        for (const auto& line : all) {
            EXPECT_FALSE(hasUsUnit(line)) << line;
        }
    }
}

TEST(MaterialMetric, WasteLineAndFormula) {
    // Waste is already included here: 2.2 is 2 yd³ plus 10%. The percentage passed to
    // materialWasteLine appears in the label and does not change the volume, as the 12.5% row with
    // the same quantity shows.
    const Quantity grown(2.2, Unit::cubicYard);
    // Leaving out the system gives the US text.
    EXPECT_EQ(materialWasteLine(10, grown, std::nullopt), "With 10% waste: 2.200 yd³");
    EXPECT_EQ(materialWasteLine(10, grown, std::nullopt, UnitSystem::metric),
              "With 10% waste: " + fixedText(2.2 * cubicMeterPerCubicYard, 3) + " m³");
    // 2.2 × 0.764554857984 rounds to 1.682. A package count, when given, follows the volume as a
    // whole number.
    EXPECT_EQ(materialWasteLine(12.5, grown, 13.0, UnitSystem::metric),
              "With 12.5% waste: 1.682 m³; 13 packages");
    EXPECT_EQ(materialRecordFormula(false, UnitSystem::metric),
              "Area × depth = cubic meters; cubic meters × user estimate per cubic meter = "
              "weight/cost.");
    // Packages are counted the same way in either system.
    EXPECT_EQ(materialRecordFormula(true, UnitSystem::metric), materialRecordFormula(true));
}

}  // namespace
}  // namespace plotwright::calculators
