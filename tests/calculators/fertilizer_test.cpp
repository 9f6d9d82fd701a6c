/*
 * Checks the fertilizer calculators along two paths: through catalog entries run from their
 * default texts, with some inputs replaced, and through direct calls with other units and limits.
 * The first tests fix figures and step texts, the later ones the unit of a result, the range of
 * accepted input and the message for a refusal. Texts are compared exactly, so subscripts, units
 * and the number of decimals are part of what is fixed.
 */
#include "calculators/fertilizer.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "entry_runner.h"

namespace plotwright::calculators {
namespace {

using core::Quantity;
using core::Unit;
using testing::errorOf;
using testing::runEntry;
using Steps = std::vector<std::string>;
namespace F = FertilizerCalculators;

// Adds the section's short title, so callers give only the entry's title. An override must use one
// of the entry's input keys, otherwise runEntry reports a failure; an unknown title raises.
core::CalculationResult fert(const std::string& title, std::map<std::string, double> o = {}) {
    return runEntry("Fertilizer/" + title, o);
}

TEST(Fertilizer, DefaultsGiveTheirFigures) {
    // The four conversion figures form two reciprocal pairs: 1 / 0.436426 rounds to 2.291 and 1 /
    // 0.830147 to 1.205. A factor changed in one direction only would break its pair.
    struct Case {
        const char* title;
        const char* formatted;
    } cases[] = {
        {"Label nitrogen (N) mass", "5.000 lb"},
        {"Label phosphate (P₂O₅) mass", "5.000 lb"},
        {"Label potash (K₂O) mass", "5.000 lb"},
        {"P₂O₅ to elemental phosphorus", "0.436 lb"},
        {"Elemental P to P₂O₅", "2.291 lb"},
        {"K₂O to elemental potassium", "0.830 lb"},
        {"Elemental K to K₂O", "1.205 lb"},
        {"Complete N–P₂O₅–K₂O breakdown", "5.000 lb"},
        {"Fertilizer for nutrient target", "20.000 lb"},
        {"Dissolved concentration", "200.000 mg/L"},
        {"Dilution from stock solution", "100.000 mg/L"},
        {"Nutrient mg/L from soluble product", "20.000 mg/L"},
        {"Micronutrient from product", "2.000 g"},
        {"Nutrient application per 1000 ft²", "0.500 lb/1000 ft²"},
        {"Granular spreader application", "2.000 lb/1000 ft²"},
    };
    for (const auto& c : cases) {
        // formatted(3) keeps trailing zeros and appends the unit, hence "5.000 lb" and not "5 lb".
        EXPECT_EQ(fert(c.title).formatted(3), c.formatted) << c.title;
    }
}

TEST(Fertilizer, StepTextsOfDefaults) {
    auto n = fert("Label nitrogen (N) mass");
    // A result carries its own title, different from the title of the catalog entry that produced
    // it.
    EXPECT_EQ(n.title, "Nutrient content (N)");
    EXPECT_EQ(n.steps, (Steps{"Product: 50.0000 lb", "N on product label: 10.0%",
                              "Labeled nutrient equivalent: 5.0000 lb"}));
    EXPECT_EQ(fert("Label phosphate (P₂O₅) mass").title, "Nutrient content (P₂O₅ equivalent)");
    EXPECT_EQ(fert("Micronutrient from product").steps[1],
              "elemental micronutrient on product label: 2.0%");

    // The label gives phosphorus and potassium as oxides, so each takes two steps: 50 × 10 % = 5
    // lb of oxide, then 5 × 0.436426 = 2.1821 lb of P, or 5 × 0.830147 = 4.1507 lb of K. Nitrogen
    // is already elemental and needs no factor.
    auto npk = fert("Complete N–P₂O₅–K₂O breakdown");
    EXPECT_EQ(npk.title, "N–P₂O₅–K₂O label breakdown");
    EXPECT_EQ(npk.steps, (Steps{"Product: 50.0000 lb", "N = 50.0 × 10.0% = 5.0000 lb elemental N",
                                "P₂O₅ = 50.0 × 10.0% = 5.0000 lb label equivalent",
                                "Elemental P = 5.0000 × 0.436426 = 2.1821 lb",
                                "K₂O = 50.0 × 10.0% = 5.0000 lb label equivalent",
                                "Elemental K = 5.0000 × 0.830147 = 4.1507 lb"}));

    // The starting and ending forms appear under their enumerator names, so renaming a
    // NutrientForm value may change these texts.
    auto toOxide = fert("Elemental P to P₂O₅");
    EXPECT_EQ(toOxide.steps, (Steps{"Starting form: phosphorusP", "Conversion factor: 2.29133920",
                                    "Ending form: phosphateP2O5", "2.29134 lb"}));

    // Decimals differ from line to line: three for the product, two for the area, four for the
    // nutrient and the rate. 5 lb × 10 % = 0.5 lb, spread over exactly 1000 ft², leaves the rate
    // equal to the nutrient mass.
    EXPECT_EQ(fert("Nutrient application per 1000 ft²").steps,
              (Steps{"Product = 5.000 lb", "Area = 1000.00 ft²",
                     "Label nutrient label concentration = 10.0%", "Nutrient = 0.5000 lb",
                     "Rate = 0.5000 lb/1000 ft²"}));
    // The area comes from the pass itself: 10 ft × 100 ft = 1000 ft², so 2 lb dispensed is 2 lb
    // per 1000 ft².
    EXPECT_EQ(
        fert("Granular spreader application").steps,
        (Steps{"Mass dispensed: 2.0000 lb", "Effective width: 10.000 ft", "Distance: 100.000 ft",
               "Area covered: 1000.00 ft²", "Application: 2.0000 lb/1000 ft²"}));
    EXPECT_EQ(fert("Dissolved concentration").steps,
              (Steps{"Solute mass: 2000.000 mg", "Final solution volume: 10.000 L",
                     "Concentration: 200.000 mg/L"}));
    // C₁ × V₁ = C₂ × V₂, so C₂ = 1000 × 1 / 10 = 100 mg/L; V₂ is the final volume, not the water
    // added.
    EXPECT_EQ(fert("Dilution from stock solution").steps,
              (Steps{"C₁ = 1000.000 mg/L", "V₁ = 1.000 L", "V₂ = 10.000 L", "C₂ = 100.000 mg/L"}));
    // The mass changes unit on the way: 2 g × 10 % × 1.0 = 0.2 g = 200 mg, and 200 mg in 10 L
    // gives 20 mg/L.
    auto solution = fert("Nutrient mg/L from soluble product");
    EXPECT_EQ(solution.title, "Elemental N solution concentration");
    EXPECT_EQ(solution.steps, (Steps{"Product mass = 2.0000 g",
                                     "Elemental N label entry = 10.0%; basis factor = 1.0",
                                     "Dissolved Elemental N = 200.000 mg",
                                     "Final volume = 10.000 L", "Concentration = 20.000 mg/L"}));
    // The label percentage divides here: 2 lb / 0.10 = 20 lb of product.
    EXPECT_EQ(fert("Fertilizer for nutrient target").steps,
              (Steps{"Target nutrient: 2.0000 lb", "Label concentration: 10.0%",
                     "Product required: 20.0000 lb"}));
    EXPECT_TRUE(fert("Fertilizer for nutrient target").assumptions.empty());
}

TEST(Fertilizer, ResultsKeepTheUnitOfTheMassGiven) {
    // Given grams, the answer stays in grams: 200 g × 10 % = 20 g, in the result and in the step
    // text alike.
    auto grams = F::nutrientFromProduct("N", Quantity(200, Unit::gram), 10);
    EXPECT_EQ(grams.quantity.unit(), Unit::gram);
    EXPECT_DOUBLE_EQ(grams.quantity.value(), 20);
    EXPECT_EQ(grams.steps[0], "Product: 200.0000 g");
    auto target = F::fertilizerForTarget(Quantity(3, Unit::kilogram), 100);
    // 100 is the inclusive upper limit of the label percentage. Equality is exact, so neither a
    // rounding error nor a change of unit is accepted.
    EXPECT_EQ(target.quantity, Quantity(3, Unit::kilogram)) << "100 % needs the target itself";
    // Converting a form to itself is allowed and uses the factor 1.
    auto equivalent = F::nutrientEquivalent(NutrientForm::potashK2O, Quantity(2, Unit::gram),
                                            NutrientForm::potashK2O);
    EXPECT_EQ(equivalent.quantity, Quantity(2, Unit::gram));
    EXPECT_EQ(equivalent.steps[1], "Conversion factor: 1.00000000");
}

TEST(Fertilizer, PercentagesAndVolumeLimits) {
    const auto lb50 = Quantity(50, Unit::pound);
    // The breakdown's main quantity is the nitrogen mass: 50 lb × 46 % = 23 lb. The other
    // nutrients appear in the steps.
    EXPECT_DOUBLE_EQ(F::npkBreakdown(lb50, 46, 0, 0).quantity.value(), 23);
    // 20 + 20 + 60 = 100 sits right on the permitted total.
    EXPECT_DOUBLE_EQ(F::npkBreakdown(lb50, 20, 20, 60).quantity.value(), 10);
    EXPECT_EQ(F::npkBreakdown(lb50, -0.0, 0, 0).quantity.value(), 0) << "negative zero passes";
    // Equal volumes mean no dilution: the smallest final volume allowed, and the concentration
    // stays at 500.
    const auto dilutionSame = F::dilution(Quantity(500, Unit::milligramPerLiter),
                                          Quantity(2, Unit::liter), Quantity(2, Unit::liter));
    EXPECT_DOUBLE_EQ(dilutionSame.quantity.value(), 500);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::string npk = "NPK percentages must be 0–100 and total at most 100%.";
    const std::string target = "Target must be nonnegative and label % within (0,100]";
    // Rows sit just past the limits where they can: 50 + 30 + 21 = 101 breaks the total although
    // each percentage alone is valid. NaN needs rows of its own, because it compares false with
    // everything, and a check that only rejects values below 0 or above 100 would let it through.
    // A label of 0 is refused for a target because the target is divided by it.
    struct Case {
        std::function<void()> f;
        std::string message;
    } cases[] = {
        {[&] { F::npkBreakdown(lb50, 50, 30, 21); }, npk},
        {[&] { F::npkBreakdown(lb50, 101, 0, 0); }, npk},
        {[&] { F::npkBreakdown(lb50, 0, -1, 0); }, npk},
        {[&] { F::npkBreakdown(lb50, 0, 0, nan); }, npk},
        {[&] { F::npkBreakdown(Quantity(-1, Unit::pound), 10, 10, 10); }, npk},
        {[&] { F::fertilizerForTarget(lb50, 0); }, target},
        {[&] { F::fertilizerForTarget(lb50, 100.5); }, target},
        {[&] { F::fertilizerForTarget(lb50, inf); }, target},
        {[&] { F::fertilizerForTarget(Quantity(-1, Unit::pound), 10); }, target},
        {[&] { F::nutrientFromProduct("N", lb50, nan); },
         "Invalid product mass or nutrient percentage"},
        {[&] { F::nutrientFromProduct("N", Quantity(-1, Unit::pound), 10); },
         "Invalid product mass or nutrient percentage"},
        {[&] {
             // 2 L of stock cannot end up in a final volume of 1 L.
             F::dilution(Quantity(1000, Unit::milligramPerLiter), Quantity(2, Unit::liter),
                         Quantity(1, Unit::liter));
         },
         "Final solution volume must be positive and at least the stock volume."},
        {[] {
             // A negative concentration gets the same message as a bad volume: one text covers all
             // the refusals of this calculator listed here.
             fert("Dilution from stock solution", {{"c", -1}});
         },
         "Final solution volume must be positive and at least the stock volume."},
        {[] {
             fert("Dissolved concentration", {{"volume", 0}});
         },
         "Mass cannot be negative and final volume must be positive"},
        {[] {
             fert("Dissolved concentration", {{"mass", -2}});
         },
         "Mass cannot be negative and final volume must be positive"},
        {[] {
             fert("Nutrient mg/L from soluble product", {{"mass", -2}});
         },
         "Invalid mass, nutrient percentage, volume or factor."},
        {[] {
             fert("Nutrient mg/L from soluble product", {{"volume", 0}});
         },
         "Invalid mass, nutrient percentage, volume or factor."},
        {[] {
             fert("Nutrient application per 1000 ft²", {{"mass", -5}});
         },
         "Invalid product mass, area or label percentage."},
        {[] {
             fert("Nutrient application per 1000 ft²", {{"area", 0}});
         },
         "Invalid product mass, area or label percentage."},
        {[] {
             // Just over the limit of 100, to show that the bound is not rounded.
             fert("Nutrient application per 1000 ft²", {{"percent", 100.01}});
         },
         "Invalid product mass, area or label percentage."},
        {[] {
             fert("Granular spreader application", {{"mass", -2}});
         },
         "Mass must be nonnegative and dimensions positive"},
        {[] {
             fert("Granular spreader application", {{"swath", 0}});
         },
         "Mass must be nonnegative and dimensions positive"},
        {[] {
             fert("P₂O₅ to elemental phosphorus", {{"mass", -1}});
         },
         "Mass cannot be negative"},
        {[] {
             // Phosphorus and potassium share no conversion factor; the next row tries the same
             // with their oxides, in the other direction.
             F::nutrientEquivalent(NutrientForm::phosphorusP, Quantity(1, Unit::pound),
                                   NutrientForm::potassiumK);
         },
         "Cannot convert between unrelated elements"},
        {[] {
             F::nutrientEquivalent(NutrientForm::potashK2O, Quantity(1, Unit::pound),
                                   NutrientForm::phosphateP2O5);
         },
         "Cannot convert between unrelated elements"},
        {[] {
             // 1e308 is a finite, nonnegative mass, so this row expects the general "Must be
             // finite" and not the calculator's own message for a bad mass.
             fert("Label nitrogen (N) mass", {{"mass", 1e308}});
         },
         "Must be finite"},
        {[] { F::nutrientFromProduct("N", Quantity(1, Unit::liter), 10); },
         "Expected Dimension.mass, received Dimension.volume"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.f), c.message);
    }
    // errorOf returns only the message, so the parameter name needs its own try block. The first
    // two arguments have the right dimensions and the third is a mass instead of a volume, so the
    // name must point to the third.
    try {
        F::dilution(Quantity(1, Unit::milligramPerLiter), Quantity(1, Unit::liter),
                    Quantity(1, Unit::kilogram));
        // Without this, a call that raised nothing would pass unnoticed.
        FAIL();
    } catch (const core::ArgumentError& e) {
        EXPECT_EQ(e.name(), "finalVolume");
    }
}

}  // namespace
}  // namespace plotwright::calculators
