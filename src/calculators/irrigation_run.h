#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/display_policy.h"
#include "core/quantity.h"
#include "core/unit_system.h"

namespace plotwright::calculators {

enum class IrrigationPartType { pipe, joint, riser, valve, outlet };

inline constexpr IrrigationPartType irrigationPartTypes[] = {
    IrrigationPartType::pipe, IrrigationPartType::joint, IrrigationPartType::riser,
    IrrigationPartType::valve, IrrigationPartType::outlet};

// The member name ("pipe"), used as display text and matched against saved component kinds.
std::string irrigationPartTypeName(IrrigationPartType type);
std::optional<IrrigationPartType> irrigationPartTypeFromName(std::string_view name);

// The language-independent key ("pipe", "joint", "riser", "valve", "outlet") stored in jobs and
// sessions: the member name, which the stored component kinds already use.
std::string irrigationPartTypeKey(IrrigationPartType type);
std::optional<IrrigationPartType> irrigationPartTypeFromKey(std::string_view key);

// The fitting kinds a joint offers, in the order the screen lists them.
enum class IrrigationJointKind { coupling, elbow45, elbow90, tee, reducer, other };

inline constexpr IrrigationJointKind irrigationJointKindList[] = {
    IrrigationJointKind::coupling, IrrigationJointKind::elbow45, IrrigationJointKind::elbow90,
    IrrigationJointKind::tee,      IrrigationJointKind::reducer, IrrigationJointKind::other};

// "coupling", "elbow-45", "elbow-90", "tee", "reducer", "other".
std::string irrigationJointKindKey(IrrigationJointKind kind);
std::optional<IrrigationJointKind> irrigationJointKindFromKey(std::string_view key);
// The shown text, also the part's label in the worksheet: "Coupling", "45° elbow", "90° elbow",
// "Tee", "Reducer", "Other".
std::string irrigationJointKindLabel(IrrigationJointKind kind);
std::optional<IrrigationJointKind> irrigationJointKindFromLabel(std::string_view label);

// One part of a run, in water-flow order. Which optional fields are read depends on the type.
struct IrrigationPart {
    IrrigationPartType type;
    std::string label;  // display only: the joint kind for a joint, else the type's name
    std::optional<core::Quantity> insideDiameter;
    std::optional<core::Quantity> length;
    double hazenWilliamsC = 150;
    std::optional<double> kFactor;
    std::optional<core::Quantity> elevationGain;  // absent means 0 ft
    core::Quantity outletFlow;
};

// One worksheet row (columns A, B, R to V).
struct IrrigationPartResult {
    IrrigationPart part;
    double pressureInPsi;            // A
    double flowInGpm;                // B
    double frictionFactor;           // R: psi per 100 ft, K, or 0
    std::string frictionFactorUnit;  // "psi/100 ft", "K" or "—"
    double pressureLossPsi;          // S
    double pressureOutPsi;           // T
    double outletDrawGpm;            // U
    double flowOutGpm;               // V
    std::string note;                // as US customary records it
    core::Line noteLine = {};        // the same with its units
};

struct IrrigationRunResult {
    std::vector<IrrigationPartResult> parts;
    double totalPressureLossPsi;  // W
    double finalPressurePsi;      // X
    double totalOutletDrawGpm;    // Y
    double remainingFlowGpm;      // Z
};

// The units a run's figures are typed in and shown in: psi, GPM, inches and feet, or in metric
// bar (as gauges read it), L/min, millimetres and metres. The screen, plotwright-calc and the
// worksheet all follow these.
struct IrrigationRunUnits {
    core::Unit pressure;
    core::Unit flow;
    core::Unit diameter;
    core::Unit length;
};
IrrigationRunUnits irrigationRunUnits(core::UnitSystem system);

namespace IrrigationRunCalculators {

// Walks pressure and flow through the parts in order. The first failing check raises an
// ArgumentError and no partial result is returned.
IrrigationRunResult calculate(const core::Quantity& initialPressure,
                              const core::Quantity& initialFlow,
                              const std::vector<IrrigationPart>& parts);

// The worksheet as the run screen shows it, numbers with three decimals. Metric shows pressures
// in bar, the friction gradient in kPa per 100 m, flows in L/min and sizes in mm and m.
const std::vector<std::string>& worksheetColumns(
    core::UnitSystem units = core::UnitSystem::usCustomary);
// The cells of the row at 1-based `position`.
std::vector<std::string> worksheetCells(const IrrigationPartResult& row, std::size_t position,
                                        core::UnitSystem units = core::UnitSystem::usCustomary);
// "Part {n}: {note} T=A−S={t} psi; V=B−U={v} GPM."
std::string worksheetNoteLine(const IrrigationPartResult& row, std::size_t position,
                              core::UnitSystem units = core::UnitSystem::usCustomary);
// The four totals, each with its unit: W and X pressures, Y and Z flows.
std::vector<std::string> worksheetTotals(const IrrigationRunResult& run,
                                         core::UnitSystem units = core::UnitSystem::usCustomary);
// A pressure in psi as the worksheet shows it (bar in metric), without its unit.
std::string pressureCell(double psi, core::UnitSystem units);
// A flow in GPM as the worksheet shows it (L/min in metric), without its unit.
std::string flowCell(double gpm, core::UnitSystem units);

}  // namespace IrrigationRunCalculators
}  // namespace plotwright::calculators
