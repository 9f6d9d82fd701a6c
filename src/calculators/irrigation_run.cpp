/*
 * Follows water through a chain of pipes, joints, risers, valves and outlets, and lays the outcome
 * out as a worksheet. calculate takes the parts in order: the pressure and flow leaving one part
 * enter the next, and the totals build up alongside. It works in psi and GPM whatever units come
 * in; the worksheet functions convert to the chosen system only when they write text. The name and
 * key functions above it translate part types and joint kinds to and from strings.
 */
#include "calculators/irrigation_run.h"

#include <cmath>

#include "calculators/irrigation.h"
#include "core/errors.h"
#include "core/number_text.h"

namespace plotwright::calculators {

using core::ArgumentError;
using core::Dimension;
using core::fixedText;
using core::plainNumberText;
using core::Quantity;
using core::Unit;

namespace {

// The density and ρg repeat the values irrigation.cpp uses; change them together, or a run and the
// single elevation calculator will disagree on the same climb.
constexpr double waterDensity = 998.2;
constexpr double waterWeightDensity = 9788.99803;  // ρg, Pa per metre of water
constexpr double psiInPascals = 6894.757293168;
constexpr double twicePsiInPascals = 13789.514586336;  // ρv²/2 in Pa to psi in one division
constexpr double gpmInCubicMetersPerSecond = 0.0000630901964;
constexpr double pi = 3.141592653589793;
// Lets a draw that should equal the entering flow pass when unit conversion leaves it a hair
// above; the flow left is then set to 0.
constexpr double drawTolerance = 1e-9;      // GPM
// Plays the same part for a pressure that should end at exactly 0 psi but comes out slightly
// negative.
constexpr double pressureTolerance = 1e-8;  // psi

// A pressure of the run's notes: psi, or bar where irrigation is metric.
core::Figure psiFigure(double psi, int digits) {
    return core::figureOfValue(psi, Unit::psi, digits)
        .metricIn(irrigationRunUnits(core::UnitSystem::metric).pressure);
}

// Takes the position counted from 1, so callers with a zero-based index add one first.
std::string partPrefix(std::size_t n) {
    return "Part " + std::to_string(n) + ": ";
}

// Zero is a valid K and means no loss; NaN and infinity fail on isfinite.
bool validK(double k) {
    return std::isfinite(k) && k >= 0;
}

// Velocity head loss K·ρv²/2 expressed in psi.
double kLossPsi(double k, double velocity) {
    // Velocity is in m/s. For K = 0.9 at 1.5 m/s this is 0.9 × 998.2 × 2.25 / 13789.51, about
    // 0.147 psi; doubling the speed makes it four times as much.
    return (((k * waterDensity) * velocity) * velocity) / twicePsiInPascals;
}

// Gives m/s from GPM and metres. The diameter divides here, so callers check that it is positive
// before the call.
double velocityOf(double flowGpm, double diameterMeters) {
    return (flowGpm * gpmInCubicMetersPerSecond) /
           (((diameterMeters / 2) * (diameterMeters / 2)) * pi);
}

}  // namespace

// Both lists fill the struct by position, so they must keep the same order: pressure, flow,
// diameter, length.
IrrigationRunUnits irrigationRunUnits(core::UnitSystem system) {
    if (system == core::UnitSystem::metric) {
        return {Unit::bar, Unit::literPerMinute, Unit::millimeter, Unit::meter};
    }
    return {Unit::psi, Unit::gallonPerMinute, Unit::inch, Unit::foot};
}

std::string irrigationPartTypeName(IrrigationPartType type) {
    switch (type) {
        case IrrigationPartType::pipe:
            return "pipe";
        case IrrigationPartType::joint:
            return "joint";
        case IrrigationPartType::riser:
            return "riser";
        case IrrigationPartType::valve:
            return "valve";
        case IrrigationPartType::outlet:
            return "outlet";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new type is left out.
    return {};
}

// Compares with the output of irrigationPartTypeName instead of keeping a second list, so the two
// directions stay in step. The match is exact, and an unknown name gives none.
std::optional<IrrigationPartType> irrigationPartTypeFromName(std::string_view name) {
    for (auto type : irrigationPartTypes) {
        if (irrigationPartTypeName(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

// The member name is fixed by the stored component kinds, so it serves as the key as well.
std::string irrigationPartTypeKey(IrrigationPartType type) {
    return irrigationPartTypeName(type);
}

std::optional<IrrigationPartType> irrigationPartTypeFromKey(std::string_view key) {
    return irrigationPartTypeFromName(key);
}

namespace {

struct JointKindInfo {
    IrrigationJointKind kind;
    const char* key;
    const char* label;
};

// infoOf picks a row by the numeric value of the enum, while the searches by key and label return
// the row's `kind`. Rows must therefore stand in the order of the enumerators, or the two
// directions would disagree.
constexpr JointKindInfo jointKindInfo[] = {
    {IrrigationJointKind::coupling, "coupling", "Coupling"},
    {IrrigationJointKind::elbow45, "elbow-45", "45° elbow"},
    {IrrigationJointKind::elbow90, "elbow-90", "90° elbow"},
    {IrrigationJointKind::tee, "tee", "Tee"},
    {IrrigationJointKind::reducer, "reducer", "Reducer"},
    {IrrigationJointKind::other, "other", "Other"},
};

// Does no range check: `kind` must be one of the kinds the table lists.
const JointKindInfo& infoOf(IrrigationJointKind kind) {
    return jointKindInfo[static_cast<std::size_t>(kind)];
}

}  // namespace

std::string irrigationJointKindKey(IrrigationJointKind kind) {
    return infoOf(kind).key;
}

std::optional<IrrigationJointKind> irrigationJointKindFromKey(std::string_view key) {
    for (const auto& info : jointKindInfo) {
        if (key == info.key) {
            return info.kind;
        }
    }
    return std::nullopt;
}

std::string irrigationJointKindLabel(IrrigationJointKind kind) {
    return infoOf(kind).label;
}

// Matches the whole label exactly, degree sign included, and gives none for other text.
std::optional<IrrigationJointKind> irrigationJointKindFromLabel(std::string_view label) {
    for (const auto& info : jointKindInfo) {
        if (label == info.label) {
            return info.kind;
        }
    }
    return std::nullopt;
}

namespace IrrigationRunCalculators {

// For 55 psi and 12 GPM into 100 ft of 1 in pipe with C = 150 that climbs 8 ft, friction takes
// about 4.21 psi and the climb 3.46, so about 47.33 psi enters the next part. The first part that
// fails a check ends the whole run with an exception, so a result that is returned covers all the
// parts.
IrrigationRunResult calculate(const Quantity& initialPressure, const Quantity& initialFlow,
                              const std::vector<IrrigationPart>& parts) {
    initialPressure.requireDimension(Dimension::pressure, "initialPressure");
    initialFlow.requireDimension(Dimension::flow, "initialFlow");
    double pressure = initialPressure.to(Unit::psi).value();
    double flow = initialFlow.to(Unit::gallonPerMinute).value();
    if (pressure < 0 || flow < 0 || parts.empty()) {
        throw ArgumentError("Pressure and flow must be nonnegative, and a part is required.");
    }

    IrrigationRunResult run{{}, 0, 0, 0, 0};
    run.parts.reserve(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const IrrigationPart& part = parts[i];
        const std::string prefix = partPrefix(i + 1);

        // A missing gain counts as level. The dimension is checked for every part type, but only
        // pipes and risers add the gain to their loss.
        const Quantity elevation = part.elevationGain.value_or(Quantity(0, Unit::foot));
        elevation.requireDimension(Dimension::length, "elevationGain");

        // Declared inside the loop so that they start afresh for each part; an outlet relies on
        // this, as it leaves factor and loss at zero.
        double factor = 0;
        std::string factorUnit;
        double loss = 0;
        core::Line note;
        switch (part.type) {
            case IrrigationPartType::pipe:
            case IrrigationPartType::riser: {
                if (!part.length || !part.insideDiameter) {
                    throw ArgumentError(prefix + "pipe/riser needs a length and inside diameter.");
                }
                part.length->requireDimension(Dimension::length, "length");
                part.insideDiameter->requireDimension(Dimension::length, "insideDiameter");
                const double c = part.hazenWilliamsC;
                // hazenWilliamsPressureLoss would refuse the same diameter and C, but without
                // saying which part is at fault. It also never sees this length, since it is
                // called with 100 ft.
                if (part.length->si() < 0 || !(part.insideDiameter->si() > 0) ||
                    !std::isfinite(c) || !(c > 0)) {
                    throw ArgumentError(prefix + "invalid length, diameter or C.");
                }
                // Friction gradient at the entering flow, per 100 ft of this pipe.
                factor = IrrigationCalculators::hazenWilliamsPressureLoss(
                             Quantity(100, Unit::foot), *part.insideDiameter,
                             Quantity(flow, Unit::gallonPerMinute), c)
                             .value();
                // The gradient holds for 100 ft, so 50 ft at 4.21 psi per 100 ft costs about 2.11
                // psi.
                const double friction = (part.length->to(Unit::foot).value() * factor) / 100;
                // Negative when the part runs downhill, which can make the whole loss negative and
                // the pressure rise along the part.
                const double elevationPsi = (elevation.si() * waterWeightDensity) / psiInPascals;
                // Built from figures, not finished text, so that worksheetNoteLine can later write
                // the same note in psi or in bar.
                note = "R × length/100 = " + psiFigure(friction, 4) + " friction; elevation " +
                       psiFigure(elevationPsi, 4) + "; C=" + fixedText(c, 1) + ".";
                loss = friction + elevationPsi;
                // The K of a riser is optional and comes on top of friction and elevation; a K set
                // on a plain pipe has no effect.
                if (part.type == IrrigationPartType::riser && part.kFactor) {
                    const double k = *part.kFactor;
                    if (!validK(k)) {
                        throw ArgumentError("Riser K must be nonnegative and finite.");
                    }
                    const double kLoss = kLossPsi(k, velocityOf(flow, part.insideDiameter->si()));
                    note += " Additional K=" + plainNumberText(k) + " loss: ";
                    note += psiFigure(kLoss, -1);
                    note += ".";
                    loss += kLoss;
                }
                // worksheetCells compares with this exact text to decide whether the factor needs
                // converting, so change both together.
                factorUnit = "psi/100 ft";
                break;
            }
            case IrrigationPartType::joint:
            case IrrigationPartType::valve: {
                // K alone sets the loss of a fitting or valve, so both K and the diameter that
                // gives the velocity are required.
                if (!part.insideDiameter || !part.kFactor) {
                    throw ArgumentError(prefix + "fitting/valve needs an inside diameter and K.");
                }
                part.insideDiameter->requireDimension(Dimension::length, "insideDiameter");
                const double k = *part.kFactor;
                if (!(part.insideDiameter->si() > 0) || !validK(k)) {
                    throw ArgumentError(prefix + "diameter must be positive and K nonnegative.");
                }
                const double velocity = velocityOf(flow, part.insideDiameter->si());
                loss = kLossPsi(k, velocity);
                note = "S = K × ρv²/2; K=" + fixedText(k, 3) +
                       ", velocity=" + fixedText(velocity, 3) + " m/s.";
                // The factor column holds K itself here, not a gradient, and K has no unit to
                // convert.
                factor = k;
                factorUnit = "K";
                break;
            }
            case IrrigationPartType::outlet:
                note = "Outlet draw only; no nozzle pressure loss estimated.";
                factorUnit = "—";
                break;
        }

        part.outletFlow.requireDimension(Dimension::flow, "outletFlow");
        // Read for every part type, so a joint may draw water as well as an outlet. The losses
        // above use the entering flow; the draw only lowers what goes on to the next part.
        const double draw = part.outletFlow.to(Unit::gallonPerMinute).value();
        if (draw < 0 || draw > flow + drawTolerance) {
            throw ArgumentError(prefix + "outlet draw must be between 0 and entering flow.");
        }

        double pressureOut = pressure - loss;
        // Must leave a small margin below zero for rounding. NaN compares false and passes on to
        // the finite check, whereas an infinite positive loss stops here as a pressure below zero.
        if (pressureOut < -pressureTolerance) {
            throw ArgumentError(prefix + "estimated pressure falls below 0 psi; review the run.");
        }
        // Overflowing friction and elevation terms of opposite sign would leave a NaN row.
        if (!std::isfinite(loss) || !std::isfinite(pressureOut)) {
            throw ArgumentError("Must be finite", "value", loss);
        }
        // What remains below zero now is within the tolerance, and clearing it keeps a negative
        // pressure from entering the next part.
        if (pressureOut < 0) {
            pressureOut = 0;
        }
        double flowOut = flow - draw;
        if (flowOut < 0) {
            flowOut = 0;
        }

        // The note is stored twice, as US customary text and as the convertible line.
        // worksheetNoteLine compares the two, so they must come from the same `note`.
        run.parts.push_back({part, pressure, flow, factor, factorUnit, loss, pressureOut, draw,
                             flowOut, note.text(core::UnitSystem::usCustomary), note});
        run.totalOutletDrawGpm += draw;
        // Signed sum: a downhill part with a negative loss lowers the total.
        run.totalPressureLossPsi += loss;
        // The hand-over to the next part; it has to follow the push_back above, which still
        // records the entering values.
        pressure = pressureOut;
        flow = flowOut;
    }
    run.finalPressurePsi = pressure;
    run.remainingFlowGpm = flow;
    return run;
}

// The ten headings stand in the order in which worksheetCells returns its ten cells, so a column
// added or moved here needs the same change there. The lists are static because the function
// returns a reference.
const std::vector<std::string>& worksheetColumns(core::UnitSystem units) {
    static const std::vector<std::string> columns = {"Part",
                                                     "A • psi in",
                                                     "B • GPM in",
                                                     "C • ID (in)",
                                                     "D • length/kind",
                                                     "R • friction factor",
                                                     "S • psi loss",
                                                     "T • psi subtotal",
                                                     "U • flow draw",
                                                     "V • flow subtotal"};
    static const std::vector<std::string> metricColumns = {"Part",
                                                           "A • bar in",
                                                           "B • L/min in",
                                                           "C • ID (mm)",
                                                           "D • length/kind",
                                                           "R • friction factor",
                                                           "S • bar loss",
                                                           "T • bar subtotal",
                                                           "U • flow draw",
                                                           "V • flow subtotal"};
    return units == core::UnitSystem::metric ? metricColumns : columns;
}

// Written without its unit, as the pressure headings already name psi or bar.
std::string pressureCell(double psi, core::UnitSystem units) {
    return psiFigure(psi, 3).bare().text(units);
}

std::string flowCell(double gpm, core::UnitSystem units) {
    return core::figureOfValue(gpm, Unit::gallonPerMinute, 3).bare().text(units);
}

std::vector<std::string> worksheetCells(const IrrigationPartResult& row, std::size_t position,
                                        core::UnitSystem units) {
    const IrrigationPart& part = row.part;
    std::string factor = fixedText(row.frictionFactor, 3) + " " + row.frictionFactorUnit;
    // Only a friction gradient is converted; K and the dash of an outlet read the same in both
    // systems.
    if (units == core::UnitSystem::metric && row.frictionFactorUnit == "psi/100 ft") {
        // The same gradient per 100 m of pipe.
        const double perMeter =
            Quantity(row.frictionFactor / 100, Unit::psi).to(Unit::kilopascal).value() /
            Quantity(1, Unit::foot).to(Unit::meter).value();
        factor = fixedText(perMeter * 100, 3) + " kPa/100 m";
    }
    // A part without a diameter shows a dash, and one without a length shows its own label in the
    // length column.
    return {
        std::to_string(position) + ": " + irrigationPartTypeName(part.type),
        pressureCell(row.pressureInPsi, units),
        flowCell(row.flowInGpm, units),
        part.insideDiameter ? core::figureIn(*part.insideDiameter, Unit::inch, 3).bare().text(units)
                            : "—",
        part.length ? core::figureIn(*part.length, Unit::foot, 3).text(units) : part.label,
        factor,
        pressureCell(row.pressureLossPsi, units),
        pressureCell(row.pressureOutPsi, units),
        flowCell(row.outletDrawGpm, units),
        flowCell(row.flowOutGpm, units),
    };
}

std::string worksheetNoteLine(const IrrigationPartResult& row, std::size_t position,
                              core::UnitSystem units) {
    // The convertible line is used only while its US customary text equals the stored note. When
    // they differ, the stored text wins and is shown as it stands, without unit conversion, so a
    // note is not replaced by one that says something else.
    const core::Line note = row.noteLine.text(core::UnitSystem::usCustomary) == row.note
                                ? row.noteLine
                                : core::Line(row.note);
    core::Line line(partPrefix(position));
    line.append(note);
    // Spells out the last two sums of the row, pressure out and flow out, from the stored numbers,
    // so they follow `units` even when the note itself is fixed text.
    line += " T=A−S=";
    line += psiFigure(row.pressureOutPsi, 3);
    line += "; V=B−U=";
    line += core::figureOfValue(row.flowOutGpm, Unit::gallonPerMinute, 3);
    line += ".";
    return line.text(units);
}

// Returns four texts in a fixed order: total loss, final pressure, total draw, remaining flow.
// Unlike the cells, they carry their units, as no heading supplies one here.
std::vector<std::string> worksheetTotals(const IrrigationRunResult& run, core::UnitSystem units) {
    auto pressure = [units](double psi) { return psiFigure(psi, 3).text(units); };
    auto flow = [units](double gpm) {
        return core::figureOfValue(gpm, Unit::gallonPerMinute, 3).text(units);
    };
    return {pressure(run.totalPressureLossPsi), pressure(run.finalPressurePsi),
            flow(run.totalOutletDrawGpm), flow(run.remainingFlowGpm)};
}

}  // namespace IrrigationRunCalculators
}  // namespace plotwright::calculators
