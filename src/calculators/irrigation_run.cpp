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

constexpr double waterDensity = 998.2;
constexpr double waterWeightDensity = 9788.99803;  // ρg, Pa per metre of water
constexpr double psiInPascals = 6894.757293168;
constexpr double twicePsiInPascals = 13789.514586336;  // ρv²/2 in Pa to psi in one division
constexpr double gpmInCubicMetersPerSecond = 0.0000630901964;
constexpr double pi = 3.141592653589793;
constexpr double drawTolerance = 1e-9;      // GPM
constexpr double pressureTolerance = 1e-8;  // psi

std::string partPrefix(std::size_t n) {
    return "Part " + std::to_string(n) + ": ";
}

bool validK(double k) {
    return std::isfinite(k) && k >= 0;
}

// Velocity head loss K·ρv²/2 expressed in psi.
double kLossPsi(double k, double velocity) {
    return (((k * waterDensity) * velocity) * velocity) / twicePsiInPascals;
}

double velocityOf(double flowGpm, double diameterMeters) {
    return (flowGpm * gpmInCubicMetersPerSecond) /
           (((diameterMeters / 2) * (diameterMeters / 2)) * pi);
}

}  // namespace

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
    return {};
}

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

constexpr JointKindInfo jointKindInfo[] = {
    {IrrigationJointKind::coupling, "coupling", "Coupling"},
    {IrrigationJointKind::elbow45, "elbow-45", "45° elbow"},
    {IrrigationJointKind::elbow90, "elbow-90", "90° elbow"},
    {IrrigationJointKind::tee, "tee", "Tee"},
    {IrrigationJointKind::reducer, "reducer", "Reducer"},
    {IrrigationJointKind::other, "other", "Other"},
};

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

std::optional<IrrigationJointKind> irrigationJointKindFromLabel(std::string_view label) {
    for (const auto& info : jointKindInfo) {
        if (label == info.label) {
            return info.kind;
        }
    }
    return std::nullopt;
}

namespace IrrigationRunCalculators {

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

        const Quantity elevation = part.elevationGain.value_or(Quantity(0, Unit::foot));
        elevation.requireDimension(Dimension::length, "elevationGain");

        double factor = 0;
        std::string factorUnit;
        double loss = 0;
        std::string note;
        switch (part.type) {
            case IrrigationPartType::pipe:
            case IrrigationPartType::riser: {
                if (!part.length || !part.insideDiameter) {
                    throw ArgumentError(prefix + "pipe/riser needs a length and inside diameter.");
                }
                part.length->requireDimension(Dimension::length, "length");
                part.insideDiameter->requireDimension(Dimension::length, "insideDiameter");
                const double c = part.hazenWilliamsC;
                if (part.length->si() < 0 || !(part.insideDiameter->si() > 0) ||
                    !std::isfinite(c) || !(c > 0)) {
                    throw ArgumentError(prefix + "invalid length, diameter or C.");
                }
                // Friction gradient at the entering flow, per 100 ft of this pipe.
                factor = IrrigationCalculators::hazenWilliamsPressureLoss(
                             Quantity(100, Unit::foot), *part.insideDiameter,
                             Quantity(flow, Unit::gallonPerMinute), c)
                             .value();
                const double friction = (part.length->to(Unit::foot).value() * factor) / 100;
                const double elevationPsi = (elevation.si() * waterWeightDensity) / psiInPascals;
                note = "R × length/100 = " + fixedText(friction, 4) + " psi friction; elevation " +
                       fixedText(elevationPsi, 4) + " psi; C=" + fixedText(c, 1) + ".";
                loss = friction + elevationPsi;
                if (part.type == IrrigationPartType::riser && part.kFactor) {
                    const double k = *part.kFactor;
                    if (!validK(k)) {
                        throw ArgumentError("Riser K must be nonnegative and finite.");
                    }
                    const double kLoss = kLossPsi(k, velocityOf(flow, part.insideDiameter->si()));
                    note += " Additional K=" + plainNumberText(k) +
                            " loss: " + plainNumberText(kLoss) + " psi.";
                    loss += kLoss;
                }
                factorUnit = "psi/100 ft";
                break;
            }
            case IrrigationPartType::joint:
            case IrrigationPartType::valve: {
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
        const double draw = part.outletFlow.to(Unit::gallonPerMinute).value();
        if (draw < 0 || draw > flow + drawTolerance) {
            throw ArgumentError(prefix + "outlet draw must be between 0 and entering flow.");
        }

        double pressureOut = pressure - loss;
        if (pressureOut < -pressureTolerance) {
            throw ArgumentError(prefix + "estimated pressure falls below 0 psi; review the run.");
        }
        // Overflowing friction and elevation terms of opposite sign would leave a NaN row.
        if (!std::isfinite(loss) || !std::isfinite(pressureOut)) {
            throw ArgumentError("Must be finite", "value", loss);
        }
        if (pressureOut < 0) {
            pressureOut = 0;
        }
        double flowOut = flow - draw;
        if (flowOut < 0) {
            flowOut = 0;
        }

        run.parts.push_back(
            {part, pressure, flow, factor, factorUnit, loss, pressureOut, draw, flowOut, note});
        run.totalOutletDrawGpm += draw;
        run.totalPressureLossPsi += loss;
        pressure = pressureOut;
        flow = flowOut;
    }
    run.finalPressurePsi = pressure;
    run.remainingFlowGpm = flow;
    return run;
}

const std::vector<std::string>& worksheetColumns() {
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
    return columns;
}

std::vector<std::string> worksheetCells(const IrrigationPartResult& row, std::size_t position) {
    const IrrigationPart& part = row.part;
    return {
        std::to_string(position) + ": " + irrigationPartTypeName(part.type),
        fixedText(row.pressureInPsi, 3),
        fixedText(row.flowInGpm, 3),
        part.insideDiameter ? fixedText(part.insideDiameter->to(Unit::inch).value(), 3) : "—",
        part.length ? fixedText(part.length->to(Unit::foot).value(), 3) + " ft" : part.label,
        fixedText(row.frictionFactor, 3) + " " + row.frictionFactorUnit,
        fixedText(row.pressureLossPsi, 3),
        fixedText(row.pressureOutPsi, 3),
        fixedText(row.outletDrawGpm, 3),
        fixedText(row.flowOutGpm, 3),
    };
}

std::string worksheetNoteLine(const IrrigationPartResult& row, std::size_t position) {
    return partPrefix(position) + row.note + " T=A−S=" + fixedText(row.pressureOutPsi, 3) +
           " psi; V=B−U=" + fixedText(row.flowOutGpm, 3) + " GPM.";
}

}  // namespace IrrigationRunCalculators
}  // namespace plotwright::calculators
