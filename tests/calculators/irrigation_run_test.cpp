/*
 * Sends short irrigation runs through R::calculate and checks the row it returns for each part,
 * the totals and the worksheet texts. Pressure and flow enter the first part, and what leaves one
 * part enters the next, so the order of the parts affects the result. Small builders make valid
 * parts, and a test then spoils one or two fields to see which error comes first. The last tests
 * pin the text keys of part types and joint kinds.
 */
#include "calculators/irrigation_run.h"

#include <limits>

#include <gtest/gtest.h>

#include "entry_runner.h"

namespace plotwright::calculators {
namespace {

using core::Quantity;
using core::Unit;
using testing::errorOf;
namespace R = IrrigationRunCalculators;

Quantity psi(double v) {
    return Quantity(v, Unit::psi);
}
Quantity gpm(double v) {
    return Quantity(v, Unit::gallonPerMinute);
}
Quantity inches(double v) {
    return Quantity(v, Unit::inch);
}
Quantity feet(double v) {
    return Quantity(v, Unit::foot);
}

// The initializer goes by position: type, label, inside diameter, length, C, K, elevation gain,
// outlet draw. A new or moved member of IrrigationPart means revising this builder and the two
// below. With the defaults and 12 GPM entering, the pipe loses 4.2122 psi.
IrrigationPart pipe(double lengthFt = 100, double diameterIn = 1, double c = 150,
                    double elevationFt = 0, double drawGpm = 0) {
    return {IrrigationPartType::pipe, "pipe",      inches(diameterIn),
            feet(lengthFt),           c,           std::nullopt,
            feet(elevationFt),        gpm(drawGpm)};
}
// Length and elevation stay empty because a fitting loses pressure only through K. The 150 fills
// the place of C, which plays no part in the K formula.
IrrigationPart fitting(IrrigationPartType type, double diameterIn, std::optional<double> k,
                       double drawGpm = 0) {
    return {type, "90° elbow", inches(diameterIn), std::nullopt,
            150,  k,           std::nullopt,       gpm(drawGpm)};
}
IrrigationPart outlet(double drawGpm) {
    return {IrrigationPartType::outlet,
            "outlet",
            std::nullopt,
            std::nullopt,
            150,
            std::nullopt,
            std::nullopt,
            gpm(drawGpm)};
}
// A riser is a pipe with an optional K on top, so it starts as a 10 ft pipe of 1 in diameter. An
// empty K and a K of 0 are different inputs, as RiserAndJointK shows.
IrrigationPart riser(std::optional<double> k) {
    auto part = pipe(10);
    part.type = IrrigationPartType::riser;
    part.label = "riser";
    part.kFactor = k;
    return part;
}

TEST(IrrigationRun, DefaultRunWorksheet) {
    auto run = R::calculate(psi(55), gpm(12), {pipe()});
    ASSERT_EQ(run.parts.size(), 1u);
    const auto& row = run.parts[0];
    EXPECT_DOUBLE_EQ(row.pressureInPsi, 55) << "converted to psi with its factor both ways";
    EXPECT_EQ(row.flowInGpm, 12);
    EXPECT_EQ(row.frictionFactorUnit, "psi/100 ft");
    EXPECT_EQ(row.note, "R × length/100 = 4.2122 psi friction; elevation 0.0000 psi; C=150.0.");
    // The cells follow the worksheet letters used in the note: A is 55.000, S is 4.212 and T = A −
    // S is 50.788; B is 12.000, U is 0.000 and V = B − U is 12.000.
    EXPECT_EQ(R::worksheetCells(row, 1),
              (std::vector<std::string>{"1: pipe", "55.000", "12.000", "1.000", "100.000 ft",
                                        "4.212 psi/100 ft", "4.212", "50.788", "0.000", "12.000"}));
    EXPECT_EQ(R::worksheetNoteLine(row, 1),
              "Part 1: R × length/100 = 4.2122 psi friction; elevation 0.0000 psi; C=150.0. "
              "T=A−S=50.788 psi; V=B−U=12.000 GPM.");
    // With a single part the totals must be exactly that part's own figures, without further
    // rounding.
    EXPECT_EQ(run.totalPressureLossPsi, row.pressureLossPsi);
    EXPECT_EQ(run.finalPressurePsi, row.pressureOutPsi);
    EXPECT_EQ(run.totalOutletDrawGpm, 0);
    EXPECT_EQ(run.remainingFlowGpm, 12);
    // One heading for each of the ten cells compared above.
    EXPECT_EQ(R::worksheetColumns().size(), 10u);

    // The gradient is the single-pipe calculator's loss over 100 ft at the entering flow.
    EXPECT_EQ(row.frictionFactor,
              testing::runEntry("Irrigation/Hazen–Williams friction loss").quantity.value());
}

TEST(IrrigationRun, FittingsElevationAndOutlets) {
    auto joint = R::calculate(psi(55), gpm(12), {fitting(IrrigationPartType::joint, 1, 0.75)});
    const auto& j = joint.parts[0];
    // At 1.494 m/s the velocity pressure ρv²/2 is about 1114 Pa; times 0.75 that is about 836 Pa,
    // or 0.121 psi.
    EXPECT_EQ(j.note, "S = K × ρv²/2; K=0.750, velocity=1.494 m/s.");
    EXPECT_EQ(core::fixedText(j.pressureLossPsi, 3), "0.121");
    // For a joint frictionFactor holds K and not a pressure gradient, which is why the cell reads
    // "0.750 K".
    EXPECT_EQ(j.frictionFactor, 0.75);
    EXPECT_EQ(R::worksheetCells(j, 1)[4], "90° elbow") << "a joint shows its kind under D";
    EXPECT_EQ(R::worksheetCells(j, 1)[5], "0.750 K");

    // Subtracting the loss of the level pipe leaves the elevation share alone: 10 ft of water at
    // about 0.43275 psi per foot is 4.3275 psi, added uphill and taken off downhill.
    auto flat = R::calculate(psi(55), gpm(12), {pipe()}).parts[0].pressureLossPsi;
    auto up = R::calculate(psi(55), gpm(12), {pipe(100, 1, 150, 10)}).parts[0];
    auto down = R::calculate(psi(55), gpm(12), {pipe(100, 1, 150, -10)}).parts[0];
    EXPECT_EQ(core::fixedText(up.pressureLossPsi - flat, 4), "4.3275");
    EXPECT_EQ(core::fixedText(flat - down.pressureLossPsi, 4), "4.3275");
    EXPECT_NE(up.note.find("elevation 4.3275 psi"), std::string::npos);
    EXPECT_NE(down.note.find("elevation -4.3275 psi"), std::string::npos);
    // Friction over 10 ft is about 0.421 psi, but a drop of 20 ft gives back 8.655 psi. The loss
    // is then about -8.234 psi and must not be cut off at zero, so the pressure rises.
    auto steepDown = R::calculate(psi(55), gpm(12), {pipe(10, 1, 150, -20)}).parts[0];
    EXPECT_LT(steepDown.pressureLossPsi, 0);
    EXPECT_GT(steepDown.pressureOutPsi, steepDown.pressureInPsi);

    // Drawing the whole flow leaves nothing to lose friction or velocity head on.
    auto drained = R::calculate(psi(55), gpm(12),
                                {outlet(12), pipe(), fitting(IrrigationPartType::valve, 1, 2)});
    EXPECT_EQ(drained.parts[0].flowOutGpm, 0);
    // An outlet has neither a friction factor nor a diameter, so its row shows a dash for both.
    EXPECT_EQ(drained.parts[0].frictionFactorUnit, "—");
    EXPECT_EQ(R::worksheetCells(drained.parts[0], 1)[3], "—");
    EXPECT_EQ(R::worksheetCells(drained.parts[0], 1)[4], "outlet");
    EXPECT_EQ(drained.parts[1].pressureLossPsi, 0);
    EXPECT_EQ(drained.parts[2].pressureLossPsi, 0);
    EXPECT_EQ(drained.finalPressurePsi, drained.parts[0].pressureInPsi);
    EXPECT_EQ(drained.totalOutletDrawGpm, 12);
    EXPECT_EQ(drained.remainingFlowGpm, 0);

    // An overdraw of 5e-10 GPM passes as rounding error and the remaining flow is set to exactly
    // 0, so no negative flow reaches a later part. An overdraw of 1e-8 is already an error.
    auto overByLittle = R::calculate(psi(55), gpm(12), {outlet(12 + 5e-10)});
    EXPECT_EQ(overByLittle.parts[0].flowOutGpm, 0);
    EXPECT_EQ(errorOf([] { R::calculate(psi(55), gpm(12), {outlet(12 + 1e-8)}); }),
              "Part 1: outlet draw must be between 0 and entering flow.");

    // An outlet reads only its draw, whatever else it carries.
    auto messy = outlet(1);
    messy.insideDiameter = inches(-1);
    messy.length = feet(-5);
    messy.hazenWilliamsC = std::numeric_limits<double>::quiet_NaN();
    messy.kFactor = -3;
    messy.elevationGain = feet(1000);
    // Only the values are ignored. An elevation gain in a unit of the wrong dimension is refused
    // even on an outlet, as FailuresInCheckOrder shows.
    auto ignored = R::calculate(psi(1), gpm(2), {messy}).parts[0];
    EXPECT_EQ(ignored.pressureLossPsi, 0);
    EXPECT_EQ(ignored.pressureOutPsi, 1);
    EXPECT_EQ(ignored.flowOutGpm, 1);
}

TEST(IrrigationRun, RiserAndJointK) {
    auto plain = R::calculate(psi(55), gpm(12), {riser(std::nullopt)}).parts[0];
    EXPECT_EQ(plain.note.find("Additional K="), std::string::npos);
    auto zero = R::calculate(psi(55), gpm(12), {riser(0)}).parts[0];
    EXPECT_TRUE(zero.note.ends_with(" Additional K=0.0 loss: 0.0 psi.")) << zero.note;
    // A K of 0 adds a sentence to the note but nothing to the loss, while an empty K adds neither.
    EXPECT_EQ(zero.pressureLossPsi, plain.pressureLossPsi);
    auto withK = R::calculate(psi(55), gpm(12), {riser(0.75)}).parts[0];
    auto jointLoss = R::calculate(psi(55), gpm(12), {fitting(IrrigationPartType::joint, 1, 0.75)})
                         .parts[0]
                         .pressureLossPsi;
    // Riser and joint have the same diameter and flow, so the K loss is the same number and the
    // sum can be compared exactly.
    EXPECT_EQ(withK.pressureLossPsi, plain.pressureLossPsi + jointLoss);
    EXPECT_TRUE(withK.note.ends_with(
        " Additional K=0.75 loss: " + core::plainNumberText(jointLoss) + " psi."))
        << withK.note;

    auto zeroJoint =
        R::calculate(psi(55), gpm(12), {fitting(IrrigationPartType::joint, 1, 0)}).parts[0];
    EXPECT_EQ(zeroJoint.pressureLossPsi, 0);
}

TEST(IrrigationRun, PressureFloor) {
    // A run with ample pressure first yields the valve's loss, which doesn't depend on the
    // pressure. The starting pressures below are then set a hair under that loss.
    auto probe = R::calculate(psi(55), gpm(12), {fitting(IrrigationPartType::valve, 1, 5)});
    const double loss = probe.parts[0].pressureLossPsi;
    auto justBelow =
        R::calculate(psi(loss - 5e-9), gpm(12), {fitting(IrrigationPartType::valve, 1, 5)});
    // Ending 5e-9 psi below zero counts as rounding and gives exactly 0, whereas 2e-8 below is
    // refused.
    EXPECT_EQ(justBelow.parts[0].pressureOutPsi, 0);
    EXPECT_EQ(justBelow.finalPressurePsi, 0);
    // The pipe of length 0 is valid and loses nothing. It only moves the valve to second place, to
    // prove that the message numbers the part that fails.
    EXPECT_EQ(errorOf([&] {
                  R::calculate(psi(loss - 2e-8), gpm(12),
                               {pipe(0), fitting(IrrigationPartType::valve, 1, 5)});
              }),
              "Part 2: estimated pressure falls below 0 psi; review the run.");
}

TEST(IrrigationRun, FailuresInCheckOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::string start = "Pressure and flow must be nonnegative, and a part is required.";
    auto noLength = pipe();
    noLength.length.reset();
    // The negative draw is a second mistake. Since the message is about the missing length,
    // presence must be checked before the draw.
    noLength.outletFlow = gpm(-1);
    auto noDiameterRiser = riser(0);
    noDiameterRiser.insideDiameter.reset();
    auto badRiserK = riser(nan);
    // Drawing 99 of 12 GPM would fail too, so this part shows that K is checked before the draw.
    badRiserK.outletFlow = gpm(99);
    auto noK = fitting(IrrigationPartType::valve, 1, std::nullopt);
    noK.insideDiameter = Quantity(1, Unit::liter);  // presence is checked before dimension
    // Several cases depend on what came before or on which check wins. After outlet(5) only 7 GPM
    // remain, so outlet(8) fails although 8 is less than the 12 at the start. A pipe drawing 20
    // GPM at 0 psi breaks both the flow and the pressure rule, and the draw is reported. The tiny
    // diameter of 1e-70 is positive and passes the range check, but the loss then overflows, which
    // gives "Must be finite". The riser K message carries no part number.
    struct Case {
        std::vector<IrrigationPart> parts;
        double pressure;
        double flow;
        std::string message;
    } cases[] = {
        {{}, 55, 12, start},
        {{pipe()}, -1, 12, start},
        {{pipe()}, 55, -1, start},
        {{pipe(), noLength}, 55, 12, "Part 2: pipe/riser needs a length and inside diameter."},
        {{noDiameterRiser}, 55, 12, "Part 1: pipe/riser needs a length and inside diameter."},
        {{pipe(-1)}, 55, 12, "Part 1: invalid length, diameter or C."},
        {{pipe(100, 0)}, 55, 12, "Part 1: invalid length, diameter or C."},
        {{pipe(100, 1, 0)}, 55, 12, "Part 1: invalid length, diameter or C."},
        {{pipe(100, 1, inf)}, 55, 12, "Part 1: invalid length, diameter or C."},
        {{pipe(100, 1, nan)}, 55, 12, "Part 1: invalid length, diameter or C."},
        {{pipe(), badRiserK}, 55, 12, "Riser K must be nonnegative and finite."},
        {{riser(-1)}, 55, 12, "Riser K must be nonnegative and finite."},
        {{pipe(), pipe(), noK}, 55, 12, "Part 3: fitting/valve needs an inside diameter and K."},
        {{fitting(IrrigationPartType::joint, 0, 1)},
         55,
         12,
         "Part 1: diameter must be positive and K nonnegative."},
        {{fitting(IrrigationPartType::joint, 1, -0.1)},
         55,
         12,
         "Part 1: diameter must be positive and K nonnegative."},
        {{fitting(IrrigationPartType::valve, 1, inf)},
         55,
         12,
         "Part 1: diameter must be positive and K nonnegative."},
        {{outlet(-1)}, 55, 12, "Part 1: outlet draw must be between 0 and entering flow."},
        {{outlet(5), outlet(8)},
         55,
         12,
         "Part 2: outlet draw must be between 0 and entering flow."},
        {{pipe(100, 1, 150, 0, 20)},
         0,
         12,
         "Part 1: outlet draw must be between 0 and entering flow."},
        {{pipe(100, 0.5)}, 5, 12, "Part 1: estimated pressure falls below 0 psi; review the run."},
        {{pipe(100, 1e-70)}, 55, 12, "Must be finite"},
        {{pipe(1e307, 0.01, 150, -1e305)}, 55, 12, "Must be finite"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { R::calculate(psi(c.pressure), gpm(c.flow), c.parts); }), c.message);
    }

    // A quantity of the wrong dimension is reported by the name of the argument or the part's
    // field, so the name is compared here and not the message.
    struct Named {
        std::function<void()> f;
        const char* name;
    } named[] = {
        {[] { R::calculate(gpm(1), gpm(1), {pipe()}); }, "initialPressure"},
        {[] { R::calculate(psi(1), psi(1), {pipe()}); }, "initialFlow"},
        {[] {
             // Starting from an outlet proves that the dimension of the elevation gain is checked
             // even where its value has no effect.
             auto p = outlet(0);
             p.elevationGain = Quantity(1, Unit::psi);
             R::calculate(psi(1), gpm(1), {p});
         },
         "elevationGain"},
        {[] {
             auto p = pipe();
             p.length = gpm(1);
             R::calculate(psi(1), gpm(1), {p});
         },
         "length"},
        {[] {
             auto p = pipe();
             p.insideDiameter = gpm(1);
             R::calculate(psi(1), gpm(1), {p});
         },
         "insideDiameter"},
        {[] {
             auto p = outlet(0);
             p.outletFlow = psi(1);
             R::calculate(psi(1), gpm(1), {p});
         },
         "outletFlow"},
    };
    for (const auto& n : named) {
        try {
            n.f();
            ADD_FAILURE() << n.name;
        } catch (const core::ArgumentError& e) {
            EXPECT_EQ(e.name(), n.name);
        }
    }
}

TEST(IrrigationRun, AcceptsAnyUnitsOfTheRightDimension) {
    auto inPsi = R::calculate(psi(55), gpm(12), {pipe()});
    auto inPascals = R::calculate(Quantity(55 * 6894.757293168, Unit::pascal), gpm(12), {pipe()});
    // Going through pascals may change the last bits of the pressure, so a difference of up to
    // 1e-12 psi is allowed.
    EXPECT_NEAR(inPascals.finalPressurePsi, inPsi.finalPressurePsi, 1e-12);
    EXPECT_EQ(irrigationPartTypeFromName("riser"), IrrigationPartType::riser);
    // Names are matched with case, and an unknown one gives an empty result.
    EXPECT_FALSE(irrigationPartTypeFromName("Pipe"));
}

// Keys are stored in jobs and sessions: they must round-trip and never change.
TEST(IrrigationRun, PartTypesAndJointKindsHaveFixedKeys) {
    std::string keys;
    for (auto type : irrigationPartTypes) {
        // Joining the keys into one string checks spelling, order and number in a single
        // comparison, so adding a type also means extending the expected text.
        keys += irrigationPartTypeKey(type) + ";";
        EXPECT_EQ(irrigationPartTypeFromKey(irrigationPartTypeKey(type)), type);
    }
    EXPECT_EQ(keys, "pipe;joint;riser;valve;outlet;");
    std::string kinds;
    for (auto kind : irrigationJointKindList) {
        kinds += irrigationJointKindKey(kind) + "=" + irrigationJointKindLabel(kind) + ";";
        EXPECT_EQ(irrigationJointKindFromKey(irrigationJointKindKey(kind)), kind);
        EXPECT_EQ(irrigationJointKindFromLabel(irrigationJointKindLabel(kind)), kind);
    }
    EXPECT_EQ(kinds,
              "coupling=Coupling;elbow-45=45° elbow;elbow-90=90° elbow;tee=Tee;reducer=Reducer;"
              "other=Other;");
    // The lookups don't stand in for each other: a label is not accepted as a key, nor a key as a
    // label.
    EXPECT_FALSE(irrigationPartTypeFromKey("Pipe"));
    EXPECT_FALSE(irrigationJointKindFromKey("90° elbow"));
    EXPECT_FALSE(irrigationJointKindFromLabel("elbow-90"));
}

}  // namespace
}  // namespace plotwright::calculators
