/*
 * Computes precipitation, water volume, pipe friction, velocity and elevation pressure for
 * irrigation, and lists these calculators for the catalog. Each function checks dimensions and
 * ranges first, works on SI values, converts the answer to its display unit and passes it to
 * resultOf with the formula, the worked steps and the assumptions. irrigationEntries joins form
 * fields to these functions: a compute lambda takes the entered numbers by key, wraps them in the
 * unit of the field's label and makes the call. The friction arithmetic stands apart from its
 * texts so that it can also be used alone.
 */
#include "calculators/irrigation.h"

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
using core::Quantity;
using core::resultOf;
using core::Unit;

namespace {

// Multiplied with standardGravity this turns metres of head into pascals: 998.2 × 9.80665 =
// 9788.99803 Pa for one metre, about 1.42 psi.
constexpr double waterDensity = 998.2;  // kg/m³, water near 20 °C
constexpr double standardGravity = 9.80665;
// ρg folded into one constant, Pa per metre of water; kept separate from the two-step product
// above because the two are not bit-identical.
constexpr double waterWeightDensity = 9788.99803;
constexpr double pi = 3.141592653589793;

}  // namespace

namespace IrrigationCalculators {

// Dividing m³/s by m² leaves a depth per second in metres, which is then shown in inches per hour.
// With 5 GPM over 900 ft² the rate is about 0.5347 in/h.
CalculationResult precipitationRate(const Quantity& totalHeadFlow, const Quantity& irrigatedArea) {
    totalHeadFlow.requireDimension(Dimension::flow, "totalHeadFlow");
    irrigatedArea.requireDimension(Dimension::area, "irrigatedArea");
    // The area divides below, so zero is refused; written as !(x > 0), the test also refuses NaN,
    // which x <= 0 would let through.
    if (totalHeadFlow.value() < 0 || !(irrigatedArea.si() > 0)) {
        throw ArgumentError("Flow must be nonnegative and area positive");
    }
    Quantity rate = Quantity(totalHeadFlow.si() / irrigatedArea.si(), Unit::meterPerSecondPrecip)
                        .to(Unit::inchPerHour);
    return resultOf("Average irrigation precipitation rate", rate,
                    "Precipitation = total flow / wetted area",
                    {"Total head flow: " + figureIn(totalHeadFlow, Unit::gallonPerMinute, 4),
                     "Area: " + figureIn(irrigatedArea, Unit::squareFoot, 2),
                     "Average precipitation: " + figureOf(rate, 4)},
                    {"Represents area-average applied depth, not distribution uniformity.",
                     "Does not account for runoff, wind, or infiltration."});
}

// m³/s times seconds gives m³, converted to gallons: 12 GPM for 20 minutes is 240 gal. Zero flow
// or zero time is accepted and gives zero.
CalculationResult waterUsed(const Quantity& flowRate, const Quantity& runTime) {
    flowRate.requireDimension(Dimension::flow, "flowRate");
    runTime.requireDimension(Dimension::time, "runTime");
    if (flowRate.value() < 0 || runTime.value() < 0) {
        throw ArgumentError("Flow and run time must not be negative");
    }
    Quantity volume = Quantity(flowRate.si() * runTime.si(), Unit::cubicMeter).to(Unit::usGallon);
    return resultOf("Water used", volume, "Volume = flow rate × time",
                    {"Flow rate: " + figureIn(flowRate, Unit::gallonPerMinute, 4),
                     "Runtime: " + figureIn(runTime, Unit::minute, 4).bare() + " minutes",
                     "Water used: " + figureOf(volume, 4)},
                    {});
}

// Gets the head loss in metres from the Hazen–Williams formula in SI units, then the pressure of
// that water column. For 100 ft of 1 in pipe at 12 GPM and C = 150 the head loss is about 2.97 m,
// or 4.21 psi. Zero length or zero flow is valid and gives no loss.
Quantity hazenWilliamsPressureLoss(const Quantity& pipeLength, const Quantity& insideDiameter,
                                   const Quantity& flowRate, double hazenWilliamsC,
                                   double* headLoss) {
    pipeLength.requireDimension(Dimension::length, "pipeLength");
    insideDiameter.requireDimension(Dimension::length, "insideDiameter");
    flowRate.requireDimension(Dimension::flow, "flowRate");
    const double c = hazenWilliamsC;
    // Diameter and C stand in the denominator and must be above zero. An infinite C would pass
    // that test and give a loss of zero, hence the separate isfinite check.
    if (pipeLength.value() < 0 || !(insideDiameter.si() > 0) || flowRate.value() < 0 ||
        !std::isfinite(c) || !(c > 0)) {
        throw ArgumentError("Invalid Hazen–Williams input");
    }
    const double length = pipeLength.si();
    const double diameter = insideDiameter.si();
    const double flow = flowRate.si();
    // Evaluated in exactly this order so the figures match to the last bit.
    const double metres = ((length * 10.67) * std::pow(flow, 1.852)) /
                          (std::pow(c, 1.852) * std::pow(diameter, 4.871));
    // Written only once the checks have passed, so a throw leaves the caller's variable as it was.
    if (headLoss) {
        *headLoss = metres;
    }
    return Quantity((waterDensity * metres) * standardGravity, Unit::pascal).to(Unit::psi);
}

CalculationResult hazenWilliamsFrictionLoss(const Quantity& pipeLength,
                                            const Quantity& insideDiameter,
                                            const Quantity& flowRate, double hazenWilliamsC) {
    double headLoss = 0;
    // The loss and the head shown in the steps come from this one call, so the two figures cannot
    // drift apart, and the input checks run in there before a text is built.
    const Quantity loss =
        hazenWilliamsPressureLoss(pipeLength, insideDiameter, flowRate, hazenWilliamsC, &headLoss);
    const double c = hazenWilliamsC;
    return resultOf(
        "Hazen–Williams friction loss", loss,
        "h_f = 10.67 LQ^1.852 / (C^1.852 d^4.871); ΔP = ρgh_f",
        {"Pipe length: " + figureIn(pipeLength, Unit::foot, 3),
         "Inside diameter: " + figureIn(insideDiameter, Unit::inch, 3),
         "Water flow: " + figureIn(flowRate, Unit::gallonPerMinute, 3),
         "Hazen–Williams C: " + core::plainNumberText(c),
         "Calculated head loss: " + figureOf(Quantity(headLoss, Unit::meter), 4),
         "Friction pressure loss: " + figureOf(loss, 4)},
        {"Uses the empirical Hazen–Williams equation for steady water flow in a full pipe.",
         "Water near 20 °C; fitting/valve losses are not included.",
         "C must be chosen for the actual pipe condition; no C value is assumed."});
}

// Divides the flow by the area of the bore. At 12 GPM a 1 in bore has about 0.000507 m² and the
// water moves at about 4.90 ft/s; half the diameter would give four times that.
CalculationResult pipeVelocity(const Quantity& flowRate, const Quantity& insideDiameter) {
    flowRate.requireDimension(Dimension::flow, "flowRate");
    insideDiameter.requireDimension(Dimension::length, "insideDiameter");
    if (flowRate.value() < 0 || !(insideDiameter.si() > 0)) {
        throw ArgumentError("Flow must be nonnegative and diameter positive");
    }
    const double d = insideDiameter.si();
    const double area = ((d / 2) * (d / 2)) * pi;
    Quantity velocity =
        Quantity(flowRate.si() / area, Unit::meterPerSecond).to(Unit::footPerSecond);
    return resultOf("Pipe water velocity", velocity, "v = Q / (πd²/4)",
                    {"Flow: " + figureIn(flowRate, Unit::gallonPerMinute, 4),
                     "Actual internal diameter: " + figureIn(insideDiameter, Unit::inch, 4),
                     "Pipe cross-sectional area: " + figureOf(Quantity(area, Unit::squareMeter), 7),
                     "Velocity: " + figureOf(velocity, 4)},
                    {"Uses actual pipe inside diameter, not nominal pipe size."});
}

// Climbing costs pressure and a negative gain adds it. From 55 psi, a rise of 8 ft (2.4384 m)
// takes about 3.46 psi and leaves about 51.54 psi.
CalculationResult pressureAfterElevation(const Quantity& sourcePressure,
                                         const Quantity& elevationGain) {
    sourcePressure.requireDimension(Dimension::pressure, "sourcePressure");
    elevationGain.requireDimension(Dimension::length, "elevationGain");
    const double change = elevationGain.si() * waterWeightDensity;
    // The subtraction is done in pascals, and only the result goes back to the unit the caller
    // used.
    Quantity result =
        Quantity(sourcePressure.si() - change, Unit::pascal).to(sourcePressure.unit());
    // Supply pressures read in bar where irrigation is metric.
    return resultOf(
        "Pressure after elevation change", result, "P₂ = P₁ − ρgΔh",
        {"Starting pressure: " + figureIn(sourcePressure, Unit::psi, 4).metricIn(Unit::bar),
         "Elevation gain: " + figureIn(elevationGain, Unit::foot, 4) + " (negative is downhill)",
         "Elevation pressure change: " +
             figureIn(Quantity(change, Unit::pascal), Unit::psi, 4).metricIn(Unit::bar),
         "Result: " + figureOf(result, 4).metricIn(Unit::bar)},
        {"Static pressure contribution only; ignores friction, pumps, and water velocity.",
         "Water density assumed 998.2 kg/m³ at approximately 20 °C."},
        Unit::bar);
}

}  // namespace IrrigationCalculators

// The unit in a lambda must be the one its field's label names, because the form reader delivers
// the number in that unit whatever system it was typed in. The keys in the field list and in the
// lambda must match too, as they are plain strings the compiler does not compare.
std::vector<CalculatorDefinition> irrigationEntries() {
    namespace I = IrrigationCalculators;
    // Captured by copy in the lambdas below, since they outlive this function and a reference
    // would dangle.
    auto q = [](const ComputeInputs& in, const char* key, Unit unit) {
        return Quantity(inputValue(in, key), unit);
    };
    // The multi-part run has neither fields nor a compute lambda here; it names a dedicated screen
    // instead.
    return {
        {"Pressure and elevation",
         {{"pressure", "Starting pressure", "55", "psi"},
          {"elevation", "Elevation gain (negative = downhill)", "8", "ft", true}},
         [q](const ComputeInputs& in) {
             return I::pressureAfterElevation(q(in, "pressure", Unit::psi),
                                              q(in, "elevation", Unit::foot));
         },
         {}},
        {"Pipe water velocity",
         {{"flow", "Flow", "12", "GPM"}, {"diameter", "Actual inside diameter", "1", "in"}},
         [q](const ComputeInputs& in) {
             return I::pipeVelocity(q(in, "flow", Unit::gallonPerMinute),
                                    q(in, "diameter", Unit::inch));
         },
         {}},
        {"Hazen–Williams friction loss",
         {{"length", "Pipe length", "100", "ft"},
          {"diameter", "Actual inside diameter", "1", "in"},
          {"flow", "Flow", "12", "GPM"},
          {"c", "Hazen–Williams C (user-supplied)", "150", ""}},
         [q](const ComputeInputs& in) {
             // C goes in through inputValue without a unit: its label is empty, so no system
             // converts it.
             return I::hazenWilliamsFrictionLoss(
                 q(in, "length", Unit::foot), q(in, "diameter", Unit::inch),
                 q(in, "flow", Unit::gallonPerMinute), inputValue(in, "c"));
         },
         {}},
        {"Multi-part pipe, joint & riser run", {}, {}, DedicatedScreen::irrigationRun},
        {"Water usage",
         {{"flow", "Flow", "12", "GPM"}, {"minutes", "Run time", "20", "minutes"}},
         [q](const ComputeInputs& in) {
             // The label "minutes" is not treated as a unit by fieldUnit, so the number arrives as
             // typed and is taken as minutes here.
             return I::waterUsed(q(in, "flow", Unit::gallonPerMinute),
                                 q(in, "minutes", Unit::minute));
         },
         {}},
        {"Average precipitation",
         {{"flow", "Total nozzle flow", "5", "GPM"}, {"area", "Wetted area", "900", "ft²"}},
         [q](const ComputeInputs& in) {
             return I::precipitationRate(q(in, "flow", Unit::gallonPerMinute),
                                         q(in, "area", Unit::squareFoot));
         },
         {}},
    };
}

}  // namespace plotwright::calculators
