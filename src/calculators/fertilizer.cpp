/*
 * Computes nutrient masses, application rates and solution concentrations for fertilizers, and
 * offers these computations as form entries. An entry's compute function reads plain doubles by
 * key, wraps masses, volumes and the like in quantities of a fixed unit, and calls one function of
 * FertilizerCalculators. That function checks dimensions and ranges first, throwing ArgumentError
 * for values out of range, then calculates and returns the value together with its formula, worked
 * steps and notes. Phosphorus and potassium on a label count as the oxides P₂O₅ and K₂O, so
 * elemental masses need a conversion factor. Nothing is kept between calls.
 */
#include "calculators/fertilizer.h"

#include <cmath>

#include "calculators/catalog.h"
#include "core/display_policy.h"
#include "core/errors.h"
#include "core/number_text.h"

namespace plotwright::calculators {

using core::ArgumentError;
using core::CalculationResult;
using core::Dimension;
using core::figureIn;
using core::figureOf;
using core::fixedText;
using core::plainFigureOf;
using core::plainNumberText;
using core::Quantity;
using core::resultOf;
using core::Unit;

namespace {

// Elemental share of the label oxides, by molar mass.
constexpr double phosphorusPerPhosphate = 0.436426;
// One unit of K₂O mass holds 0.830147 units of potassium. The same digits also stand in the
// formula and step texts of npkBreakdown, and their reciprocals are literals in conversionFactor,
// so a change to either share has to be made in all of these places.
constexpr double potassiumPerPotash = 0.830147;

// Both ends count as valid, so a label of 0% gives a zero nutrient mass and not an error. NaN and
// infinities are refused.
bool validPercent(double percent) {
    return std::isfinite(percent) && percent >= 0 && percent <= 100;
}

}  // namespace

// These identifiers end up in the steps of nutrientEquivalent, so a change here changes the text
// of its results.
std::string nutrientFormName(NutrientForm form) {
    switch (form) {
        case NutrientForm::phosphateP2O5:
            return "phosphateP2O5";
        case NutrientForm::phosphorusP:
            return "phosphorusP";
        case NutrientForm::potashK2O:
            return "potashK2O";
        case NutrientForm::potassiumK:
            return "potassiumK";
    }
    // Reached only by a value outside the enumerators. With no default case in the switch, a
    // compiler can warn when a new form is left out.
    return {};
}

namespace FertilizerCalculators {

// Gives the number by which a mass in fromForm is multiplied to get the mass in toForm. Only the
// two forms of the same element can be converted, in either direction; 1 lb of P₂O₅ becomes
// 0.436426 lb of P, and 1 lb of P becomes about 2.29 lb of P₂O₅.
double conversionFactor(NutrientForm fromForm, NutrientForm toForm) {
    using F = NutrientForm;
    // Equal forms are settled first, so that converting a form to itself returns 1 and does not
    // fall through to the error at the end.
    if (fromForm == toForm) {
        return 1;
    }
    if (fromForm == F::phosphateP2O5 && toForm == F::phosphorusP) {
        return phosphorusPerPhosphate;
    }
    if (fromForm == F::phosphorusP && toForm == F::phosphateP2O5) {
        return 2.2913391961065566;  // 1 / 0.436426
    }
    if (fromForm == F::potashK2O && toForm == F::potassiumK) {
        return potassiumPerPotash;
    }
    if (fromForm == F::potassiumK && toForm == F::potashK2O) {
        return 1.2046059312386843;  // 1 / 0.830147
    }
    // Phosphorus and potassium forms have no common basis, so a pair such as P₂O₅ and K₂O ends
    // here instead of returning a made-up factor.
    throw ArgumentError("Cannot convert between unrelated elements");
}

// Works for any nutrient given as a mass percentage; nutrientName only goes into the texts and
// does not affect the number. No oxide conversion takes place, so a P₂O₅ percentage yields a P₂O₅
// mass.
CalculationResult nutrientFromProduct(const std::string& nutrientName, const Quantity& productMass,
                                      double labelPercent) {
    productMass.requireDimension(Dimension::mass, "productMass");
    if (productMass.value() < 0 || !validPercent(labelPercent)) {
        throw ArgumentError("Invalid product mass or nutrient percentage");
    }
    // The product is brought to kilograms, the percentage is applied, and the answer goes back to
    // the unit the caller used. For 50 lb at 10% that is about 22.68 kg, then 2.268 kg, then 5 lb.
    Quantity nutrient =
        Quantity(((factorOf(productMass.unit()) * productMass.value()) * labelPercent) / 100,
                 Unit::kilogram)
            .to(productMass.unit());
    return resultOf(
        "Nutrient content (" + nutrientName + ")", nutrient,
        "Nutrient mass = product mass × label % / 100",
        {"Product: " + figureOf(productMass, 4),
         nutrientName + " on product label: " + plainNumberText(labelPercent) + "%",
         "Labeled nutrient equivalent: " + figureOf(nutrient, 4)},
        {"For N–P–K label numbers, N is elemental nitrogen while P and K are listed as P₂O₅ "
         "and K₂O equivalents."});
}

// Splits a product into its three label masses and the elemental P and K within them. The returned
// value is the nitrogen mass alone; the other four masses appear only in the steps.
CalculationResult npkBreakdown(const Quantity& productMass, double nitrogenPercent,
                               double phosphatePercent, double potashPercent) {
    productMass.requireDimension(Dimension::mass, "productMass");
    // Each percentage must be valid by itself and the three together may not exceed 100. The small
    // allowance above 100 keeps rounding in the sum from refusing a label that totals exactly 100,
    // while 40, 40 and 21 are still refused.
    if (productMass.value() < 0 || !validPercent(nitrogenPercent) ||
        !validPercent(phosphatePercent) || !validPercent(potashPercent) ||
        ((0 + nitrogenPercent) + phosphatePercent) + potashPercent > 100.000000001) {
        throw ArgumentError("NPK percentages must be 0–100 and total at most 100%.");
    }
    // Shares of a mass do not depend on its unit, so everything here stays in the product's own
    // unit without a trip through kilograms.
    const double m = productMass.value();
    const double n = (nitrogenPercent * m) / 100;
    const double p2o5 = (phosphatePercent * m) / 100;
    const double k2o = (potashPercent * m) / 100;
    // The factors apply to the oxide masses, not to the product mass. For 50 lb of 10-10-10 each
    // label mass is 5 lb, which gives about 2.182 lb of elemental P and 4.151 lb of elemental K.
    const double p = phosphorusPerPhosphate * p2o5;
    const double k = potassiumPerPotash * k2o;
    const core::Unit unit = productMass.unit();
    const core::Figure mText = plainFigureOf(productMass).bare();
    // Attaches the product's unit to a plain number, so it may only be given masses already
    // expressed in that unit.
    auto mass = [unit](double value) { return figureOf(Quantity(value, unit), 4); };
    return resultOf(
        "N–P₂O₅–K₂O label breakdown", Quantity(n, unit),
        "Each label mass = product × %/100; P = P₂O₅ × 0.436426; K = K₂O × 0.830147",
        {"Product: " + mass(m),
         "N = " + mText + " × " + plainNumberText(nitrogenPercent) + "% = " + mass(n) +
             " elemental N",
         "P₂O₅ = " + mText + " × " + plainNumberText(phosphatePercent) + "% = " + mass(p2o5) +
             " label equivalent",
         "Elemental P = " + mass(p2o5).bare() + " × 0.436426 = " + mass(p),
         "K₂O = " + mText + " × " + plainNumberText(potashPercent) + "% = " + mass(k2o) +
             " label equivalent",
         "Elemental K = " + mass(k2o).bare() + " × 0.830147 = " + mass(k)},
        {"Fertilizer label N, P and K entries are respectively elemental N, P₂O₅-equivalent "
         "and K₂O-equivalent percentages by mass."});
}

// Restates a mass of one form as the mass of the other form with the same amount of the element.
// The unit is kept: 1 lb of K₂O gives 0.830147 lb of K.
CalculationResult nutrientEquivalent(NutrientForm fromForm, const Quantity& mass,
                                     NutrientForm toForm) {
    mass.requireDimension(Dimension::mass, "mass");
    if (mass.value() < 0) {
        throw ArgumentError("Mass cannot be negative");
    }
    // An unrelated pair of forms throws inside this call, before a result is put together.
    const double factor = conversionFactor(fromForm, toForm);
    Quantity result(mass.value() * factor, mass.unit());
    return resultOf("Nutrient mass equivalent", result,
                    "Equivalent mass = original mass × stoichiometric factor",
                    {"Starting form: " + nutrientFormName(fromForm),
                     "Conversion factor: " + fixedText(factor, 8),
                     "Ending form: " + nutrientFormName(toForm), figureOf(result, 5)},
                    {"Mass equivalents only; this is not a chemical mixing recipe."});
}

// The reverse of nutrientFromProduct: it divides by the label share instead of multiplying, so
// feeding its answer back with the same percentage returns the target, apart from rounding. The
// target must be on the label's basis, so a phosphorus target is given as P₂O₅ when the label
// states P₂O₅.
CalculationResult fertilizerForTarget(const Quantity& targetNutrientMass, double labelPercent) {
    targetNutrientMass.requireDimension(Dimension::mass, "targetNutrientMass");
    // validPercent would let 0 through, but here the percentage is a divisor, so it must be above
    // 0. A target of zero is accepted and needs zero product.
    if (targetNutrientMass.value() < 0 || !std::isfinite(labelPercent) || labelPercent <= 0 ||
        labelPercent > 100) {
        throw ArgumentError("Target must be nonnegative and label % within (0,100]");
    }
    // With a target of 2 lb at 10%, about 0.907 kg is divided by 0.1 to give 9.07 kg, which is 20
    // lb in the target's unit.
    Quantity product = Quantity((factorOf(targetNutrientMass.unit()) * targetNutrientMass.value()) /
                                    (labelPercent / 100),
                                Unit::kilogram)
                           .to(targetNutrientMass.unit());
    return resultOf("Fertilizer required for target nutrient", product,
                    "Product mass = nutrient target / (label % / 100)",
                    {"Target nutrient: " + figureOf(targetNutrientMass, 4),
                     "Label concentration: " + plainNumberText(labelPercent) + "%",
                     "Product required: " + figureOf(product, 4)},
                    {});
}

// Spreads the nutrient part of the product, not the whole product, over the area. For 5 lb at 10%
// on 1000 ft² the nutrient is 0.5 lb and the rate 0.5 lb per 1000 ft².
CalculationResult nutrientApplicationRate(const Quantity& productMass, const Quantity& appliedArea,
                                          double labelPercent) {
    productMass.requireDimension(Dimension::mass, "productMass");
    appliedArea.requireDimension(Dimension::area, "appliedArea");
    // The area is a divisor, so zero is refused. Writing the test as a negated "greater than" also
    // catches NaN, which a plain "<= 0" would let pass.
    if (productMass.value() < 0 || !(appliedArea.si() > 0) || !validPercent(labelPercent)) {
        throw ArgumentError("Invalid product mass, area or label percentage.");
    }
    // Taken in SI units so that dividing by square meters gives kilograms per square meter
    // directly. The value is used again for the nutrient step below.
    const double nutrientKg = (productMass.si() * labelPercent) / 100;
    Quantity rate = Quantity(nutrientKg / appliedArea.si(), Unit::kilogramPerSquareMeter)
                        .to(Unit::poundPerThousandSquareFeet);
    return resultOf(
        "Label nutrient application rate", rate, "Rate = product mass × label %/100 ÷ treated area",
        {"Product = " + figureIn(productMass, Unit::pound, 3),
         "Area = " + figureIn(appliedArea, Unit::squareFoot, 2),
         "Label nutrient label concentration = " + plainNumberText(labelPercent) + "%",
         "Nutrient = " + figureIn(Quantity(nutrientKg, Unit::kilogram), Unit::pound, 4),
         "Rate = " + figureOf(rate, 4)},
        {"Rate is for the label nutrient form entered; P₂O₅ and K₂O are not elemental P and K.",
         "Assumes uniform coverage over the entered area."});
}

// Turns a calibration pass into a rate of product per area. No label percentage is involved, so
// this is the rate of the material itself, unlike nutrientApplicationRate.
CalculationResult spreaderApplicationRate(const Quantity& dispensedMass,
                                          const Quantity& effectiveSwathWidth,
                                          const Quantity& traveledDistance) {
    dispensedMass.requireDimension(Dimension::mass, "dispensedMass");
    effectiveSwathWidth.requireDimension(Dimension::length, "effectiveSwathWidth");
    traveledDistance.requireDimension(Dimension::length, "traveledDistance");
    if (dispensedMass.value() < 0 || !(effectiveSwathWidth.si() > 0) ||
        !(traveledDistance.si() > 0)) {
        throw ArgumentError("Mass must be nonnegative and dimensions positive");
    }
    // The pass is treated as one rectangle of swath times distance. A 10 ft swath over 100 ft
    // covers 1000 ft², so 2 lb dispensed is a rate of 2 lb per 1000 ft².
    const double covered = effectiveSwathWidth.si() * traveledDistance.si();
    Quantity rate = Quantity(dispensedMass.si() / covered, Unit::kilogramPerSquareMeter)
                        .to(Unit::poundPerThousandSquareFeet);
    return resultOf(
        "Granular spreader application rate", rate,
        "Rate = mass dispensed / (effective swath width × travel distance)",
        {"Mass dispensed: " + figureIn(dispensedMass, Unit::pound, 4),
         "Effective width: " + figureIn(effectiveSwathWidth, Unit::foot, 3),
         "Distance: " + figureIn(traveledDistance, Unit::foot, 3),
         "Area covered: " + figureIn(Quantity(covered, Unit::squareMeter), Unit::squareFoot, 2),
         "Application: " + figureOf(rate, 4)},
        {"Effective swath width should come from field calibration for this material.",
         "Reported rate is for the tested pass pattern, not multiple full-rate passes."});
}

// The caller supplies the mass of the nutrient itself; for a product with a label percentage,
// nutrientSolutionFromProduct does the extra step.
CalculationResult dissolvedMassConcentration(const Quantity& soluteMass,
                                             const Quantity& finalSolutionVolume) {
    soluteMass.requireDimension(Dimension::mass, "soluteMass");
    finalSolutionVolume.requireDimension(Dimension::volume, "finalSolutionVolume");
    if (soluteMass.value() < 0 || !(finalSolutionVolume.si() > 0)) {
        throw ArgumentError("Mass cannot be negative and final volume must be positive");
    }
    // One kilogram per cubic meter equals 1000 mg/L. For 2 g in 10 L this is 0.002 kg over 0.01
    // m³, or 0.2 kg/m³, which comes out as 200 mg/L.
    Quantity concentration =
        Quantity(soluteMass.si() / finalSolutionVolume.si(), Unit::kilogramPerCubicMeter)
            .to(Unit::milligramPerLiter);
    return resultOf("Dissolved mass concentration", concentration,
                    "Concentration (mg/L) = solute mass (mg) / final solution volume (L)",
                    {"Solute mass: " + figureIn(soluteMass, Unit::milligram, 3),
                     "Final solution volume: " + figureIn(finalSolutionVolume, Unit::liter, 3),
                     "Concentration: " + figureOf(concentration, 3)},
                    {"mg/L is not always numerically equal to mass-based ppm.",
                     "ppm ≈ mg/L only for dilute water-like solutions near 1 kg/L density.",
                     "Use the final solution volume, not only the initial water volume."});
}

// The solute in the stock stays the same while the volume grows, so the concentration falls by the
// ratio of the volumes: 1000 mg/L with 1 L made up to 10 L becomes 100 mg/L.
CalculationResult dilution(const Quantity& stockConcentration, const Quantity& stockVolume,
                           const Quantity& finalVolume) {
    stockConcentration.requireDimension(Dimension::massPerVolume, "stockConcentration");
    stockVolume.requireDimension(Dimension::volume, "stockVolume");
    finalVolume.requireDimension(Dimension::volume, "finalVolume");
    const double v1 = stockVolume.si();
    const double v2 = finalVolume.si();
    // The volumes are compared in SI because the two quantities may carry different units. The
    // final volume includes the stock, so it cannot be smaller; equal volumes are allowed and
    // leave the concentration unchanged.
    if (stockConcentration.value() < 0 || v1 < 0 || !(v2 > 0) || v2 < v1) {
        throw ArgumentError(
            "Final solution volume must be positive and at least the stock volume.");
    }
    Quantity c2 = Quantity((stockConcentration.si() * v1) / v2, Unit::kilogramPerCubicMeter)
                      .to(Unit::milligramPerLiter);
    return resultOf("Diluted nutrient concentration", c2, "C₂ = C₁ × V₁ / V₂",
                    {"C₁ = " + figureIn(stockConcentration, Unit::milligramPerLiter, 3),
                     "V₁ = " + figureIn(stockVolume, Unit::liter, 3),
                     "V₂ = " + figureIn(finalVolume, Unit::liter, 3), "C₂ = " + figureOf(c2, 3)},
                    {"Perfect mixing and no solute loss or chemical reaction.",
                     "Use actual final solution volume; mg/L is not necessarily mass-based ppm."});
}

// Combines the label share of nutrientFromProduct with the division by volume of
// dissolvedMassConcentration. The name and basis are fixed to elemental N, so an oxide percentage
// passed here would be reported as nitrogen.
CalculationResult nutrientSolutionFromProduct(const Quantity& productMass, double labelPercent,
                                              const Quantity& finalSolutionVolume) {
    productMass.requireDimension(Dimension::mass, "productMass");
    finalSolutionVolume.requireDimension(Dimension::volume, "finalSolutionVolume");
    if (productMass.value() < 0 || !validPercent(labelPercent) || !(finalSolutionVolume.si() > 0)) {
        throw ArgumentError("Invalid mass, nutrient percentage, volume or factor.");
    }
    // The label states elemental N directly, so the basis factor is 1.
    const std::string name = "Elemental N";
    const double basisFactor = 1.0;
    // For 2 g at 10% this is 0.0002 kg of nitrogen; in 10 L, or 0.01 m³, that makes 0.02 kg/m³,
    // shown as 20 mg/L.
    const double nutrientKg = ((productMass.si() * labelPercent) / 100) * basisFactor;
    Quantity concentration =
        Quantity(nutrientKg / finalSolutionVolume.si(), Unit::kilogramPerCubicMeter)
            .to(Unit::milligramPerLiter);
    return resultOf(
        name + " solution concentration", concentration,
        "mg/L = product mass × label %/100 × basis factor ÷ final volume",
        {"Product mass = " + figureIn(productMass, Unit::gram, 4),
         name + " label entry = " + plainNumberText(labelPercent) +
             "%; basis factor = " + plainNumberText(basisFactor),
         "Dissolved " + name + " = " +
             figureIn(Quantity(nutrientKg, Unit::kilogram), Unit::milligram, 3),
         "Final volume = " + figureIn(finalSolutionVolume, Unit::liter, 3),
         "Concentration = " + figureOf(concentration, 3)},
        {"Assumes the selected labeled nutrient fully dissolves and remains in solution.",
         "Actual solubility, nutrient speciation and product impurities are not modeled.",
         "mg/L approximates ppm only for dilute water-like mixtures."});
}

}  // namespace FertilizerCalculators

// Each title must also be in the catalog's key table and each unit label must be one the catalog
// can resolve, otherwise building the catalog fails. The unit label and the unit passed to q in
// the compute function are written separately and must agree, since the typed number arrives as a
// plain double.
std::vector<CalculatorDefinition> fertilizerEntries() {
    namespace F = FertilizerCalculators;
    // Captures nothing, so the compute functions can hold their own copy and go on using it after
    // this function has returned.
    auto q = [](const ComputeInputs& in, const char* key, Unit unit) {
        return Quantity(inputValue(in, key), unit);
    };
    // Shared form for the three label masses, which differ only in their texts. The nutrient name
    // is a std::string copied into the closure, so it outlives this call.
    auto labelMass = [q](const char* title, const char* percentLabel, std::string nutrientName) {
        return CalculatorDefinition{
            title,
            {{"mass", "Fertilizer product mass", "50", "lb"}, {"percent", percentLabel, "10", "%"}},
            [q, nutrientName](const ComputeInputs& in) {
                return F::nutrientFromProduct(nutrientName, q(in, "mass", Unit::pound),
                                              inputValue(in, "percent"));
            },
            {}};
    };
    // Shared form for the four oxide and element conversions. The direction is fixed by the two
    // forms captured here; the user enters only the mass.
    auto equivalent = [q](const char* title, const char* massLabel, NutrientForm fromForm,
                          NutrientForm toForm) {
        return CalculatorDefinition{title,
                                    {{"mass", massLabel, "1", "lb"}},
                                    [q, fromForm, toForm](const ComputeInputs& in) {
                                        return F::nutrientEquivalent(
                                            fromForm, q(in, "mass", Unit::pound), toForm);
                                    },
                                    {}};
    };
    using NF = NutrientForm;
    return {
        labelMass("Label nitrogen (N) mass", "Label nitrogen (N)", "N"),
        labelMass("Label phosphate (P₂O₅) mass", "Label phosphate equivalent (P₂O₅)",
                  "P₂O₅ equivalent"),
        labelMass("Label potash (K₂O) mass", "Label potash equivalent (K₂O)", "K₂O equivalent"),
        equivalent("P₂O₅ to elemental phosphorus", "P₂O₅-equivalent mass", NF::phosphateP2O5,
                   NF::phosphorusP),
        equivalent("Elemental P to P₂O₅", "Elemental phosphorus mass", NF::phosphorusP,
                   NF::phosphateP2O5),
        equivalent("K₂O to elemental potassium", "K₂O-equivalent mass", NF::potashK2O,
                   NF::potassiumK),
        equivalent("Elemental K to K₂O", "Elemental potassium mass", NF::potassiumK, NF::potashK2O),
        {"Complete N–P₂O₅–K₂O breakdown",
         {{"mass", "Fertilizer product mass", "50", "lb"},
          {"n", "N label analysis", "10", "%"},
          {"p", "P₂O₅ label analysis", "10", "%"},
          {"k", "K₂O label analysis", "10", "%"}},
         [q](const ComputeInputs& in) {
             // The percentages are passed by position in the order N, P₂O₅, K₂O; all are doubles,
             // so swapping two of them would compile and give wrong masses.
             return F::npkBreakdown(q(in, "mass", Unit::pound), inputValue(in, "n"),
                                    inputValue(in, "p"), inputValue(in, "k"));
         },
         {}},
        {"Fertilizer for nutrient target",
         {{"target", "Target nutrient mass (use label basis)", "2", "lb"},
          {"percent", "Label nutrient analysis", "10", "%"}},
         [q](const ComputeInputs& in) {
             return F::fertilizerForTarget(q(in, "target", Unit::pound), inputValue(in, "percent"));
         },
         {}},
        {"Dissolved concentration",
         {{"mass", "Dissolved nutrient mass", "2", "g"},
          {"volume", "Final solution volume", "10", "L"}},
         [q](const ComputeInputs& in) {
             return F::dissolvedMassConcentration(q(in, "mass", Unit::gram),
                                                  q(in, "volume", Unit::liter));
         },
         {}},
        {"Dilution from stock solution",
         {{"c", "Original concentration", "1000", "mg/L"},
          {"v1", "Stock volume", "1", "L"},
          {"v2", "Final mixed solution volume", "10", "L"}},
         [q](const ComputeInputs& in) {
             // Stock volume comes before final volume. Both have the same type, and swapping them
             // would make the check in dilution refuse ordinary input.
             return F::dilution(q(in, "c", Unit::milligramPerLiter), q(in, "v1", Unit::liter),
                                q(in, "v2", Unit::liter));
         },
         {}},
        {"Nutrient mg/L from soluble product",
         {{"mass", "Fertilizer product mass", "2", "g"},
          {"n", "Elemental N analysis", "10", "%"},
          {"volume", "Final solution volume", "10", "L"}},
         [q](const ComputeInputs& in) {
             return F::nutrientSolutionFromProduct(q(in, "mass", Unit::gram), inputValue(in, "n"),
                                                   q(in, "volume", Unit::liter));
         },
         {}},
        {"Micronutrient from product",
         {{"mass", "Product mass", "100", "g"},
          {"percent", "Labeled elemental micronutrient", "2", "%"}},
         [q](const ComputeInputs& in) {
             // Reuses the label calculation with grams in place of pounds, and the answer stays in
             // grams: the default 100 g at 2% gives 2 g.
             return F::nutrientFromProduct("elemental micronutrient", q(in, "mass", Unit::gram),
                                           inputValue(in, "percent"));
         },
         {}},
        {"Nutrient application per 1000 ft²",
         {{"mass", "Product applied", "5", "lb"},
          {"area", "Treated area", "1000", "ft²"},
          {"percent", "Label nutrient percentage", "10", "%"}},
         [q](const ComputeInputs& in) {
             return F::nutrientApplicationRate(q(in, "mass", Unit::pound),
                                               q(in, "area", Unit::squareFoot),
                                               inputValue(in, "percent"));
         },
         {}},
        {"Granular spreader application",
         {{"mass", "Product dispensed", "2", "lb"},
          {"swath", "Measured effective swath width", "10", "ft"},
          {"distance", "Traveled distance", "100", "ft"}},
         [q](const ComputeInputs& in) {
             return F::spreaderApplicationRate(q(in, "mass", Unit::pound),
                                               q(in, "swath", Unit::foot),
                                               q(in, "distance", Unit::foot));
         },
         {}},
    };
}

}  // namespace plotwright::calculators
