/*
 * Checks a multi-part irrigation run from the typed texts to the saved history record, and the
 * editor for the components that such a run can load. A typical run test builds a Screen, types
 * into parts by row and field key, calls calculate() and compares cells, totals, notes and the
 * record. Unit system and saved components are changed on the controller, and the run has to pick
 * them up by itself. The editor tests go through edit(), the setters and save(), with a
 * replaceable clock that supplies the keys of new components.
 */
#include <QSignalSpy>
#include <QtTest>
#include <functional>

#include "calculators/irrigation.h"
#include "core/number_text.h"
#include "ui/irrigation_component_editor.h"
#include "ui/irrigation_run_workbench_view_model.h"
#include "ui/preset_list_models.h"
#include "ui_test_support.h"

using plotwright::ui::IrrigationComponentEditor;
using plotwright::ui::IrrigationPartDraftListModel;
using plotwright::ui::IrrigationRunWorkbenchViewModel;
using plotwright::ui::testing::ControllerHarness;
using Draft = IrrigationPartDraftListModel;

namespace {

// These are the numbers that chooseType() takes. The data rows below write them as digits, so
// "1,type=4" makes the second part an outlet.
constexpr int pipeType = 0, joint = 1, riser = 2, valve = 3, outlet = 4;

// Reads a draft row through the model's data(), the way a view does. The const_cast is only there
// to call drafts(); nothing is changed through it.
QVariant role(const IrrigationRunWorkbenchViewModel& run, int row, int role) {
    auto* drafts = const_cast<IrrigationRunWorkbenchViewModel&>(run).drafts();
    return drafts->data(drafts->index(row), role);
}

// One worksheet row as ten texts in column order: part, A, B, C, D, R, S, T, U, V. Tests that pick
// a single cell count on this order, so index 3 is the diameter and index 5 the friction factor.
QStringList cells(IrrigationRunWorkbenchViewModel& run, int row) {
    auto* sheet = run.worksheet();
    return sheet->data(sheet->index(row), plotwright::ui::IrrigationWorksheetModel::CellsRole)
        .toStringList();
}

// Keys of the fields shown for the part's current type, in display order. Texts of hidden fields
// are not listed here but can still be read through their own roles.
QStringList fieldKeys(const IrrigationRunWorkbenchViewModel& run, int row) {
    QStringList keys;
    for (const QVariant& field : role(run, row, Draft::FieldsRole).toList()) {
        keys.append(field.toMap().value("key").toString());
    }
    return keys;
}

// The stored strings are UTF-8 and fromStdString decodes them as such, so signs like • and −
// compare equal to the literals.
QStringList qTexts(const std::vector<std::string>& texts) {
    QStringList list;
    for (const auto& text : texts) {
        list.append(QString::fromStdString(text));
    }
    return list;
}

// A loaded controller with a run screen bound to it.
struct Screen {
    // Declared before run so that it is destroyed after it: the view model never outlives the
    // controller it is bound to.
    ControllerHarness harness;
    IrrigationRunWorkbenchViewModel run;
    Screen() {
        // Loading comes before binding, so calculate() finds storage ready and can record its run.
        harness.load();
        run.setController(harness.model.get());
    }
    std::size_t historySize() const { return harness.model->data().history().size(); }
    // Writes through the controller and says nothing to the run, so a menu that changes afterwards
    // proves that the run was notified.
    void saveComponent(const std::string& key, plotwright::storage::IrrigationPreset preset) {
        harness.model->controller().setIrrigationPreset(key, preset);
    }
};

}  // namespace

class IrrigationRunTest : public QObject {
    Q_OBJECT

private slots:
    // Pins the whole output of an untouched screen: 55 psi and 12 GPM into one pipe of 1 in and
    // 100 ft with C 150. Other tests reuse these numbers as their starting point.
    void defaultRunShowsAndRecordsTheWorksheet() {
        Screen screen;
        auto& run = screen.run;
        QCOMPARE(run.pressureText(), QString("55"));
        QCOMPARE(run.flowText(), QString("12"));
        // K is not among a pipe's fields, although the record below still lists it, empty.
        QCOMPARE(fieldKeys(run, 0),
                 QStringList({"diameter", "length", "c", "elevation", "outlet"}));
        run.calculate();
        QVERIFY(run.hasResult());
        QCOMPARE(run.errorText(), QString());
        // The length is exactly 100 ft, so the loss S equals the friction per 100 ft: 4.212 ×
        // 100/100. Then T = 55 − 4.212 = 50.788 and V = 12 − 0 = 12.
        QCOMPARE(cells(run, 0),
                 QStringList({"1: pipe", "55.000", "12.000", "1.000", "100.000 ft",
                              "4.212 psi/100 ft", "4.212", "50.788", "0.000", "12.000"}));
        // The order is W, X, Y, Z: total loss, remaining pressure, total draw, remaining flow.
        QCOMPARE(run.totals(), QStringList({"4.212 psi", "50.788 psi", "0.000 GPM", "12.000 GPM"}));
        QCOMPARE(run.noteLines(),
                 QStringList({"Part 1: R × length/100 = 4.2122 psi friction; elevation 0.0000 psi; "
                              "C=150.0. T=A−S=50.788 psi; V=B−U=12.000 GPM."}));
        QVERIFY(run.velocityWarnings().isEmpty());

        // One successful calculate() adds exactly one record.
        QCOMPARE(screen.historySize(), std::size_t{1});
        const auto& saved = screen.harness.model->data().history().front();
        QCOMPARE(QString::fromStdString(saved.calculator),
                 QString("Multi-part pipe, joint & riser run"));
        QCOMPARE(QString::fromStdString(saved.section), QString("Irrigation"));
        // The record holds A, B and then one line for each part, with the texts as typed and the
        // units added. The gap after K is its empty text.
        QCOMPARE(qTexts(saved.inputs),
                 QStringList({"A • Initial pressure: 55 psi", "B • Initial flow: 12 GPM",
                              "Part 1: pipe, ID 1 in, length 100 ft, C 150, K , elevation 0 ft, "
                              "outlet 0 GPM"}));
        QCOMPARE(QString::fromStdString(saved.result),
                 QString("W 4.212 psi loss; X 50.788 psi; Y 0.000 GPM; Z 12.000 GPM"));
        QCOMPARE(QString::fromStdString(saved.formula),
                 QString("Each part: T=A−S, V=B−U. Totals: W, X, Y, Z."));
        // The recorded step stops after C. The T and V arithmetic appears only in the note on the
        // screen.
        QCOMPARE(qTexts(saved.steps),
                 QStringList({"Part 1: R × length/100 = 4.2122 psi friction; elevation 0.0000 "
                              "psi; C=150.0."}));
    }

    // Metric: what was typed is converted, the run reads bar, L/min, mm and m, and its worksheet,
    // totals, notes, record and component menu are in metric; back to US customary converts again.
    void metricRunFollowsTheSetting() {
        Screen screen;
        auto& run = screen.run;
        // Stored in psi and GPM before the switch to metric, so the menu text checked later has to
        // be converted when it is shown.
        screen.saveComponent("drip", {"Drip", "outlet", std::nullopt, std::nullopt, 30, 2});
        screen.harness.model->setUnitSystem("metric");
        QCOMPARE(run.pressureUnit(), QString("bar"));
        // Switching converts the texts already in the fields, to at most four decimals: 55 psi is
        // 3.7921 bar, 12 GPM is 45.4249 L/min, 1 in is 25.4 mm and 100 ft is 30.48 m.
        QCOMPARE(run.pressureText(), QString("3.7921"));
        QCOMPARE(run.flowText(), QString("45.4249"));
        QCOMPARE(role(run, 0, Draft::DiameterTextRole).toString(), QString("25.4"));
        QCOMPARE(role(run, 0, Draft::LengthTextRole).toString(), QString("30.48"));
        QCOMPARE(role(run, 0, Draft::FieldsRole).toList().first().toMap().value("unit"),
                 QVariant("mm"));
        // Round metric numbers replace the converted ones, so from here on this is no longer the
        // default run.
        run.setPressureText("4");
        run.setFlowText("45");
        run.setPartText(0, "diameter", "25");
        run.setPartText(0, "length", "30");
        run.calculate();
        QVERIFY2(run.hasResult(), qPrintable(run.errorText()));
        // mid(1, 3) skips the Part column.
        QCOMPARE(run.shownColumns().mid(1, 3),
                 QStringList({"A • bar in", "B • L/min in", "C • ID (mm)"}));
        const QStringList row = cells(run, 0);
        // Decimals differ by column: the diameter in mm has one, the others here have three.
        QCOMPARE(row.mid(0, 5), QStringList({"1: pipe", "4.000", "45.000", "25.0", "30.000 m"}));
        // Only the unit is checked here, as the loss itself is compared with the calculator below.
        // The friction rate is in kPa although pressures are in bar.
        QVERIFY2(row[5].endsWith(" kPa/100 m"), qPrintable(row[5]));
        QVERIFY2(run.totals()[0].endsWith(" bar") && run.totals()[3] == "45.000 L/min",
                 qPrintable(run.totals().join("|")));
        QVERIFY2(run.noteLines()[0].contains(" bar friction; elevation 0.0000 bar; C=150.0. T=A−S="),
                 qPrintable(run.noteLines()[0]));
        // No US unit may remain beside the converted values, in the note or in the assumptions.
        QVERIFY(!run.noteLines()[0].contains("psi") && !run.noteLines()[0].contains("GPM"));
        for (const QString& line : run.assumptions()) {
            QVERIFY2(!line.contains("PSI", Qt::CaseInsensitive) && !line.contains("GPM"),
                     qPrintable(line));
        }

        // The same run in US units, converted through SI, gives the same loss.
        plotwright::calculators::IrrigationPart pipe{
            plotwright::calculators::IrrigationPartType::pipe, "pipe",
            plotwright::core::Quantity(25, plotwright::core::Unit::millimeter),
            plotwright::core::Quantity(30, plotwright::core::Unit::meter), 150, std::nullopt,
            std::nullopt, plotwright::core::Quantity(0, plotwright::core::Unit::gallonPerMinute)};
        // Calls the calculator directly with the same metric quantities, bypassing the view model
        // and its texts.
        const auto us = plotwright::calculators::IrrigationRunCalculators::calculate(
            plotwright::core::Quantity(4, plotwright::core::Unit::bar),
            plotwright::core::Quantity(45, plotwright::core::Unit::literPerMinute), {pipe});
        // The calculator answers in psi, so its loss is converted to bar and rounded to three
        // decimals, as the screen does, before the texts are compared.
        QCOMPARE(run.totals()[0],
                 QString::fromStdString(plotwright::core::fixedText(
                     plotwright::core::Quantity(us.totalPressureLossPsi, plotwright::core::Unit::psi)
                         .to(plotwright::core::Unit::bar)
                         .value(),
                     3)) + " bar");

        const auto& saved = screen.harness.model->data().history().front();
        QCOMPARE(QString::fromStdString(saved.inputs[0]), QString("A • Initial pressure: 4 bar"));
        // The record takes the units in force at the time of the run, which is what lets reuse()
        // convert it later.
        QCOMPARE(QString::fromStdString(saved.inputs[2]),
                 QString("Part 1: pipe, ID 25 mm, length 30 m, C 150, K , elevation 0 m, outlet 0 "
                         "L/min"));
        QVERIFY(QString::fromStdString(saved.result).contains(" bar loss; X "));

        // A pipe has no component menu, so the part becomes an outlet first. The stored 2 GPM at
        // 30 psi then reads 7.5708 L/min at 2.0684 bar.
        run.chooseType(0, outlet);
        QCOMPARE(role(run, 0, Draft::ComponentsRole).toStringList(),
                 QStringList({"Drip (7.5708 L/min at 2.0684 bar)"}));

        // A metric record reopened under US customary comes back in US units.
        screen.harness.model->setUnitSystem("usCustomary");
        QVERIFY(run.assumptions().last().contains("negative signed PSI loss"));
        // The switch back converts the typed 4 bar: 4 × 14.5038 = 58.0151 psi.
        QCOMPARE(run.pressureText(), QString("58.0151"));
        // An empty answer means that the record was accepted. Its metric texts have to give the
        // same US values as the fields did: 25 / 25.4 = 0.9843 in and 30 / 0.3048 = 98.4252 ft.
        QVERIFY(run.reuse(qTexts(saved.inputs)).isEmpty());
        QCOMPARE(run.pressureText(), QString("58.0151"));
        QCOMPARE(role(run, 0, Draft::DiameterTextRole).toString(), QString("0.9843"));
        QCOMPARE(role(run, 0, Draft::LengthTextRole).toString(), QString("98.4252"));
    }

    // Texts are recorded exactly as typed, with the fields hidden for a part's type.
    void recordsUntrimmedAndHiddenTexts() {
        Screen screen;
        auto& run = screen.run;
        // Blanks around a number do not stop the calculation, but they stay in the record, which
        // therefore shows two spaces on each side of 60.
        run.setPressureText(" 60 ");
        run.addPart();
        run.chooseType(1, outlet);
        // This text is no number, yet the run succeeds: an outlet part does not use its diameter,
        // so a hidden field cannot cause an error.
        run.setPartText(1, "diameter", "not shown");
        run.setPartText(1, "k", "9");
        run.setPartText(1, "outlet", "2 ");
        run.calculate();
        QVERIFY2(run.hasResult(), qPrintable(run.errorText()));
        const auto& saved = screen.harness.model->data().history().front();
        QCOMPARE(qTexts(saved.inputs),
                 QStringList({"A • Initial pressure:  60  psi", "B • Initial flow: 12 GPM",
                              "Part 1: pipe, ID 1 in, length 100 ft, C 150, K , elevation 0 ft, "
                              "outlet 0 GPM",
                              "Part 2: outlet, ID not shown in, length 100 ft, C 150, K 9, "
                              "elevation 0 ft, outlet 2  GPM"}));
        // An outlet has neither diameter nor friction, so its C cell is a dash, D repeats the type
        // and R is zero with a dash for its unit.
        QCOMPARE(cells(run, 1)[3], QString("—"));
        QCOMPARE(cells(run, 1)[4], QString("outlet"));
        QCOMPARE(cells(run, 1)[5], QString("0.000 —"));
    }

    // Each part starts from what the one before it leaves: its A is the previous T and its B the
    // previous V.
    void joinedPartsAndTheirCells() {
        Screen screen;
        auto& run = screen.run;
        run.addPart();
        run.chooseType(1, joint);
        // A joint is described by its K alone, so length, C and elevation disappear from its
        // fields.
        QCOMPARE(fieldKeys(run, 1), QStringList({"diameter", "k", "outlet"}));
        run.setPartText(1, "k", "0.75");
        // The joint kind has no effect on the fields here; it supplies the word in the D cell,
        // "Coupling" for 0.
        run.chooseJointKind(1, 0);
        run.addPart();
        run.chooseType(2, riser);
        QCOMPARE(fieldKeys(run, 2),
                 QStringList({"diameter", "length", "c", "elevation", "k", "outlet"}));
        // K is the fifth field of a riser, hence index 4. Its label says that it is optional,
        // unlike the K of a joint.
        QCOMPARE(role(run, 2, Draft::FieldsRole).toList()[4].toMap().value("label").toString(),
                 QString("Optional additional K"));
        run.calculate();
        QVERIFY2(run.hasResult(), qPrintable(run.errorText()));
        // The joint enters with the pipe's 50.788 psi and loses 0.121 through K 0.75, which leaves
        // 50.667. It draws nothing, so the flow stays 12.
        QCOMPARE(cells(run, 1), QStringList({"2: joint", "50.788", "12.000", "1.000", "Coupling",
                                             "0.750 K", "0.121", "50.667", "0.000", "12.000"}));
        // A riser with an empty K runs without the additional loss.
        QVERIFY(!run.noteLines()[2].contains("Additional K="));
    }

    // Each row edits the default run and names the one message to expect. Between them the rows
    // fix the order of the checks: texts of the parts first, then A, then B, and only then the
    // ranges of the values.
    void failedRunShowsTheFirstMessage_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("message");
        // Each step: "part,type" chooses a type, "part,key=text" types into a part,
        // "A=text"/"B=text" type into A or B, "add" adds a part.
        QTest::newRow("parts before A") << QStringList{"A=x", "add", "1,diameter=1;5"}
                                        << "Enter a valid number for Part 2 inside diameter.";
        // Text that cannot be read at all gets the general message; a readable measurement of
        // another kind, as in the next row, is named together with the kind that is wanted.
        QTest::newRow("length") << QStringList{"0,length=12 ft x"}
                                << "Enter a valid number for Part 1 length.";
        QTest::newRow("length of the wrong kind")
            << QStringList{"0,length=12 psi"}
            << "Part 1 length: “12 psi” is a pressure; enter a length.";
        QTest::newRow("A of the wrong kind")
            << QStringList{"A=12 GPM"}
            << "A • Initial pressure: “12 GPM” is a flow rate; enter a pressure.";
        // The comma is refused instead of guessed at, because 1,5 could be meant as 1.5 or as 15.
        QTest::newRow("US comma in B")
            << QStringList{"B=1,5"}
            << "B • Initial flow: in “1,5” a comma can only separate thousands, as in 1,250.5; "
               "use a point for decimals.";
        // An empty C is an error and does not fall back to 150.
        QTest::newRow("C") << QStringList{"0,c="} << "Enter a valid number for Part 1 C.";
        // A new joint starts with an empty K, so it cannot run until one is typed.
        QTest::newRow("new joint needs K")
            << QStringList{"add", "1,type=1"} << "Enter a valid number for Part 2 K factor.";
        // Many number parsers accept the words Infinity and NaN, so both are checked to be refused
        // as text.
        QTest::newRow("valve K") << QStringList{"0,type=3", "0,k=Infinity"}
                                 << "Enter a valid number for Part 1 K factor.";
        // A riser may leave K empty, but a K that is present must be a valid number.
        QTest::newRow("riser K present")
            << QStringList{"0,type=2", "0,k=NaN"} << "Enter a valid number for Part 1 K factor.";
        QTest::newRow("elevation lone sign")
            << QStringList{"0,elevation=-"} << "Enter a valid number for Part 1 elevation.";
        QTest::newRow("flow draw")
            << QStringList{"0,outlet=abc"} << "Enter a valid number for Part 1 flow draw.";
        // Both starting values are bad here, and A is reported first.
        QTest::newRow("A") << QStringList{"A=", "B=x"}
                           << "Enter a valid number for A starting PSI.";
        QTest::newRow("B") << QStringList{"B=1e"} << "Enter a valid number for B starting GPM.";
        // From this row on the texts are valid numbers, and it is the calculation that refuses
        // their values.
        QTest::newRow("negative A")
            << QStringList{"A=-1"}
            << "Pressure and flow must be nonnegative, and a part is required.";
        QTest::newRow("negative draw")
            << QStringList{"0,outlet=-1"}
            << "Part 1: outlet draw must be between 0 and entering flow.";
        // Part 1 draws nothing, so 12 GPM enter part 2, and 12.1 is just above what it may draw.
        QTest::newRow("draw above flow")
            << QStringList{"add", "1,type=4", "1,outlet=12.1"}
            << "Part 2: outlet draw must be between 0 and entering flow.";
        QTest::newRow("riser negative K")
            << QStringList{"0,type=2", "0,k=-0.5"} << "Riser K must be nonnegative and finite.";
        QTest::newRow("zero diameter")
            << QStringList{"0,diameter=0"} << "Part 1: invalid length, diameter or C.";
        // K is filled in first, since an empty one would be reported before the diameter is looked
        // at.
        QTest::newRow("joint zero diameter")
            << QStringList{"0,type=1", "0,k=1", "0,diameter=0"}
            << "Part 1: diameter must be positive and K nonnegative.";
        // The default pipe loses 4.212 psi, so a start of 1 psi would end at −3.212.
        QTest::newRow("pressure below 0")
            << QStringList{"A=1"}
            << "Part 1: estimated pressure falls below 0 psi; review the run.";
    }

    void failedRunShowsTheFirstMessage() {
        QFETCH(QStringList, steps);
        QFETCH(QString, message);
        Screen screen;
        auto& run = screen.run;
        // A good run comes first, so that there is a result and a worksheet for the failing run to
        // clear.
        run.calculate();
        QVERIFY(run.hasResult());
        for (const QString& step : steps) {
            if (step == "add") {
                run.addPart();
            } else if (step.startsWith("A=")) {
                run.setPressureText(step.mid(2));
            } else if (step.startsWith("B=")) {
                run.setFlowText(step.mid(2));
            } else {
                // Only the first comma and the first equals sign separate, so the text may contain
                // more of them. "1,diameter=1;5" gives part 1, counted from zero, key diameter and
                // text "1;5"; "0,c=" gives an empty text.
                const int part = step.section(',', 0, 0).toInt();
                const QString assignment = step.section(',', 1);
                const QString key = assignment.section('=', 0, 0);
                const QString text = assignment.section('=', 1);
                if (key == "type") {
                    run.chooseType(part, text.toInt());
                } else {
                    run.setPartText(part, key, text);
                }
            }
        }
        run.calculate();
        QCOMPARE(run.errorText(), message);
        QVERIFY(!run.hasResult());
        // The rows have to go as well, or the old worksheet would stay beside the new error.
        QCOMPARE(run.worksheet()->rowCount(), 0);
        // Only the first, successful run was recorded.
        QCOMPARE(screen.historySize(), std::size_t{1});
    }

    void draftLifecycle() {
        Screen screen;
        auto& run = screen.run;
        // A run keeps at least one part, so removing the only one is ignored.
        QVERIFY(!run.canRemoveParts());
        run.removePart(0);
        QCOMPARE(run.partCount(), 1);

        // A type change only changes what is shown; the texts stay.
        run.setPartText(0, "length", "42");
        run.chooseType(0, outlet);
        QCOMPARE(fieldKeys(run, 0), QStringList({"outlet"}));
        run.chooseType(0, pipeType);
        QCOMPARE(role(run, 0, Draft::LengthTextRole).toString(), QString("42"));

        // Add, remove, reorder, type and kind choices drop the result but keep a shown error.
        const auto failThenSucceedKeepsError = [&](const std::function<void()>& edit) {
            run.setFlowText("bad");
            run.calculate();
            const QString error = run.errorText();
            QVERIFY(!error.isEmpty());
            edit();
            QCOMPARE(run.errorText(), error);
            // Typing is what clears the error, unlike the edit before it. It also repairs the flow
            // for the second half.
            run.setFlowText("12");
            QVERIFY(run.errorText().isEmpty());
            run.calculate();
            QVERIFY2(run.hasResult(), qPrintable(run.errorText()));
            edit();
            QVERIFY(!run.hasResult());
        };
        // Called twice, this leaves three parts.
        failThenSucceedKeepsError([&] { run.addPart(); });
        QVERIFY(run.canRemoveParts());
        // partCount() is read on every call, so the last part goes each time, from three back to
        // one.
        failThenSucceedKeepsError([&] { run.removePart(run.partCount() - 1); });
        run.addPart();
        run.setPartText(1, "length", "7");
        // The row id belongs to the part and not to its position, so it shows which part has
        // moved.
        const QVariant movingId = role(run, 1, Draft::RowIdRole);
        failThenSucceedKeepsError([&] { run.movePart(1, 0); });
        // Two moves: the part is back where it was, its texts with it.
        QCOMPARE(role(run, 1, Draft::RowIdRole), movingId);
        QCOMPARE(role(run, 1, Draft::LengthTextRole).toString(), QString("7"));
        // The type alternates between pipe and riser, so that both calls are real changes. Neither
        // needs another field: a riser runs with its K empty.
        failThenSucceedKeepsError([&] {
            run.chooseType(
                0, run.drafts()->draft(0).type == plotwright::calculators::IrrigationPartType::pipe
                       ? riser
                       : pipeType);
        });

        // Typing, or a sign change, clears both.
        run.setFlowText("bad");
        run.calculate();
        QVERIFY(!run.errorText().isEmpty());
        // Even "-0", the same value as before, counts as typing and clears the error.
        run.setPartText(0, "elevation", "-0");
        QVERIFY(run.errorText().isEmpty());
        run.setFlowText("bad");
        run.calculate();
        // clearResult() removes an error also when there is no result to clear.
        run.clearResult();
        QVERIFY(run.errorText().isEmpty());
    }

    void moveKeepsRowsAndNotifiesAMove() {
        // No controller is bound: adding, typing and moving work on the drafts alone.
        IrrigationRunWorkbenchViewModel run;
        run.addPart();
        run.addPart();
        // Letters serve as marks to follow the rows. Nothing is calculated, so they need not be
        // numbers.
        run.setPartText(0, "length", "a");
        run.setPartText(2, "length", "c");
        QSignalSpy moved(run.drafts(), &QAbstractItemModel::rowsMoved);
        // A reset would make a view rebuild its rows and lose focus and cursor, so the move has to
        // be announced as a move.
        QSignalSpy reset(run.drafts(), &QAbstractItemModel::modelReset);
        // The second number is the final position of the row, not the row to insert before: a,
        // 100, c becomes 100, c, a.
        run.movePart(0, 2);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(role(run, 2, Draft::LengthTextRole).toString(), QString("a"));
        QCOMPARE(role(run, 1, Draft::LengthTextRole).toString(), QString("c"));
        run.movePart(2, 0);
        QCOMPARE(role(run, 0, Draft::LengthTextRole).toString(), QString("a"));
        QCOMPARE(role(run, 2, Draft::LengthTextRole).toString(), QString("c"));
    }

    void savedComponentMenu() {
        Screen screen;
        auto& run = screen.run;
        run.addPart();
        run.chooseType(1, joint);
        // Both menus are empty for different reasons: a pipe has none, and for the joint nothing
        // is saved yet.
        QCOMPARE(role(run, 0, Draft::ComponentsRole).toStringList(), QStringList());
        QCOMPARE(role(run, 1, Draft::ComponentsRole).toStringList(), QStringList());

        // The spy starts after the edits above, so it can only catch changes caused by saving
        // components.
        QSignalSpy changed(run.drafts(), &QAbstractItemModel::dataChanged);
        screen.saveComponent("1", {"Tee A", "joint", 1.029, 0.9, std::nullopt, std::nullopt});
        screen.saveComponent("2", {"Rotor", "outlet", std::nullopt, std::nullopt, 40, 2.5});
        screen.saveComponent("3", {"Elbow", "joint", 0.75, 0, std::nullopt, std::nullopt});
        QVERIFY(!changed.isEmpty());
        QCOMPARE(role(run, 0, Draft::ComponentsRole).toStringList(), QStringList());
        // The menu lists only components of the part's own type, in the order they were saved.
        QCOMPARE(role(run, 1, Draft::ComponentsRole).toStringList(),
                 QStringList({"Tee A (1.029 in, K 0.9)", "Elbow (0.75 in, K 0.0)"}));

        // Loading copies the values as plain number text and clears result and error.
        run.setFlowText("bad");
        // Leaves an error on the screen, so that loading can be seen to clear it.
        run.calculate();
        // The second number counts within the part's own menu. Entry 1 is Elbow, although Rotor
        // was saved between the two joints.
        run.loadComponent(1, 1);
        QVERIFY(run.errorText().isEmpty());
        QCOMPARE(role(run, 1, Draft::DiameterTextRole).toString(), QString("0.75"));
        // A K of zero is a real value and is shown as "0.0", not as an empty field.
        QCOMPARE(role(run, 1, Draft::KTextRole).toString(), QString("0.0"));

        run.chooseType(1, outlet);
        QCOMPARE(role(run, 1, Draft::ComponentsRole).toStringList(),
                 QStringList({"Rotor (2.5 GPM at 40.0 psi)"}));
        run.loadComponent(1, 0);
        QCOMPARE(role(run, 1, Draft::OutletTextRole).toString(), QString("2.5"));
        // The outlet component has no diameter, so the text loaded from Elbow stays in the hidden
        // field.
        QCOMPARE(role(run, 1, Draft::DiameterTextRole).toString(), QString("0.75"));
        run.chooseType(1, valve);
        QCOMPARE(role(run, 1, Draft::ComponentsRole).toStringList(), QStringList());
    }

    void velocityAboveFiveFeetPerSecond() {
        Screen screen;
        auto& run = screen.run;
        // 20 GPM through 1 in gives 8.170 ft/s, well above the limit of 5.
        run.setFlowText("20");
        run.addPart();
        run.chooseType(1, joint);
        run.setPartText(1, "k", "1");
        run.addPart();
        run.chooseType(2, riser);
        // Twice the diameter is four times the area, so the riser runs at about 2.04 ft/s and adds
        // no warning.
        run.setPartText(2, "diameter", "2");
        run.calculate();
        QVERIFY2(run.hasResult(), qPrintable(run.errorText()));
        using namespace plotwright;
        const double expected = calculators::IrrigationCalculators::pipeVelocity(
                                    core::Quantity(20, core::Unit::gallonPerMinute),
                                    core::Quantity(1, core::Unit::inch))
                                    .quantity.to(core::Unit::footPerSecond)
                                    .value();
        // One warning is expected for three parts: the joint carries the same flow through 1 in
        // and is not reported.
        QCOMPARE(run.velocityWarnings(),
                 QStringList({QString("Part 1: velocity %1 ft/s is above 5 ft/s; consider a "
                                      "larger pipe.")
                                  .arg(QString::fromStdString(core::fixedText(expected, 3)))}));
        // Word 3, counted from zero, is the speed. Comparing it with a literal pins the number
        // apart from the calculator used above.
        QCOMPARE(run.velocityWarnings()[0].section(' ', 3, 3), QString("8.170"));
        // The recorded texts do not carry it.
        const auto& saved = screen.harness.model->data().history().front();
        // The warning belongs to the screen only, so no recorded step may mention it.
        for (const auto& step : saved.steps) {
            QVERIFY(step.find("velocity 8.170") == std::string::npos);
        }
    }

    void copiedWorksheet() {
        Screen screen;
        auto& run = screen.run;
        run.addPart();
        run.chooseType(1, outlet);
        run.setPartText(1, "outlet", "2");
        run.calculate();
        // The ten columns are separated by tabs, so the text can be pasted into a spreadsheet.
        const QString header =
            "Part\tA • psi in\tB • GPM in\tC • ID (in)\tD • length/kind\tR • friction "
            "factor\tS • psi loss\tT • psi subtotal\tU • flow draw\tV • flow subtotal\n";
        // A list of rows gives the header and just those rows. The outlet takes 2 of 12 GPM and
        // leaves 10.
        QCOMPARE(
            run.worksheetRowsText({1}),
            header +
                "2: outlet\t50.788\t12.000\t—\toutlet\t0.000 —\t0.000\t50.788\t2.000\t10.000\n");
        // An empty list stands for all rows, so there are three lines: the header and two parts.
        QCOMPARE(run.worksheetRowsText({}).count('\n'), 3);
        // Editing after the run does not change what the shown worksheet copies.
        run.calculate();
        // The changed length is run again, and the text is then expected to say 5 ft.
        run.setPartText(0, "length", "5");
        run.calculate();
        const QString text = run.worksheetText();
        for (const QString& part :
             {QString("A • Initial pressure: 55 psi"),
              QString("Part 1: pipe, ID 1 in, length 5 ft"), header.chopped(1),
              QString("W • Total pressure loss\t"), QString("Z • Remaining flow\t10.000 GPM"),
              QString("Part 2: Outlet draw only; no nozzle pressure loss estimated."),
              QString("• This is one ordered water path, not a branching pipe-network solver.")}) {
            QVERIFY2(text.contains(part), qPrintable(part));
        }
    }

    // The kinds are numbered in the dialog's own order, not by the part constants at the top: 1 is
    // a valve and 3 a sprinkler here, while a part of type 3 is a valve. An empty message marks a
    // row that has to be saved.
    void componentDialogSaveRules_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("numbers");  // diameter, k, pressure, flow
        QTest::addColumn<QString>("message");
        const QString other = "Enter positive inside diameter and nonnegative K.";
        const QString sprinkler = "Enter positive rated PSI and nonnegative GPM.";
        // A name made of blanks counts as empty.
        QTest::newRow("empty name")
            << 0 << "  " << QStringList{"1", "1", "", ""} << "Invalid component name or type.";
        // Zero is refused as a rated pressure, but accepted as a flow in a row further down.
        QTest::newRow("pressure 0") << 3 << "Rotor" << QStringList{"", "", "0", "2"} << sprinkler;
        QTest::newRow("empty flow") << 3 << "Rotor" << QStringList{"", "", "30", ""} << sprinkler;
        // The diameter has to be above zero, while K may be zero, as the coupling row shows.
        QTest::newRow("diameter 0") << 0 << "Tee" << QStringList{"0", "1", "", ""} << other;
        QTest::newRow("empty K") << 1 << "Valve" << QStringList{"1", " ", "", ""} << other;
        QTest::newRow("K Infinity")
            << 2 << "Riser" << QStringList{"1", "Infinity", "", ""} << other;
        QTest::newRow("flow 0") << 3 << "Drip" << QStringList{"", "", "30", "0"} << QString();
        QTest::newRow("K 0") << 0 << "Coupling" << QStringList{" 1 ", "0", "", ""} << QString();
        // Measurements convert to the field's unit; a wrong kind is named, not taken as absent.
        QTest::newRow("diameter in mm")
            << 0 << "Tee 25" << QStringList{"25 mm", "0.5+0.2", "", ""} << QString();
        QTest::newRow("rated pressure in bar")
            << 3 << "Rotor" << QStringList{"", "", "2 bar", "9 L/min"} << QString();
        QTest::newRow("diameter of the wrong kind")
            << 0 << "Tee" << QStringList{"25 psi", "1", "", ""}
            << "Actual inside diameter: “25 psi” is a pressure; enter a length.";
    }

    void componentDialogSaveRules() {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QStringList, numbers);
        QFETCH(QString, message);
        ControllerHarness harness;
        harness.load();
        IrrigationComponentEditor editor;
        editor.setController(harness.model.get());
        // The clock's number, written in decimal digits, becomes the key of a new component. A
        // fixed one makes the key predictable.
        editor.setClock([] { return 1700000000123456LL; });
        // An empty key opens the dialog for a new component, an existing key for an edit.
        editor.edit(QString());
        QCOMPARE(editor.title(), QString("Add irrigation component"));
        editor.setName(name);
        editor.chooseKind(kind);
        editor.setDiameterText(numbers[0]);
        editor.setKText(numbers[1]);
        editor.setPressureText(numbers[2]);
        editor.setFlowText(numbers[3]);
        QCOMPARE(editor.save(), message.isEmpty());
        QCOMPARE(editor.errorText(), message);
        const auto& presets = harness.model->data().irrigationPresets();
        // A refused component must leave nothing behind in the document.
        QCOMPARE(presets.size(), message.isEmpty() ? std::size_t{1} : std::size_t{0});
        if (message.isEmpty()) {
            QVERIFY(presets.find("1700000000123456") != nullptr);
        }
        if (name == "Tee 25") {
            QCOMPARE(*presets.find("1700000000123456")->diameter, 0.984251968503937);
            QCOMPARE(*presets.find("1700000000123456")->k, 0.7);
        }
    }

    // A run typed in other units, with sums and feet and inches, is the default run.
    void typedUnitsGiveTheSameRun() {
        Screen screen;
        auto& run = screen.run;
        // Each text works out to a default value: 50 + 5 is 55 psi, 45.42494 L/min is 12 GPM, 25.4
        // mm is 1 in, and 99 ft with 12 in is 100 ft.
        run.setPressureText("50 + 5");
        run.setFlowText("45.42494 L/min");
        run.setPartText(0, "diameter", "25.4 mm");
        run.setPartText(0, "length", "99'12\"");
        run.setPartText(0, "elevation", "0 m");
        run.calculate();
        QVERIFY2(run.hasResult(), qPrintable(run.errorText()));
        QCOMPARE(run.totals(), QStringList({"4.212 psi", "50.788 psi", "0.000 GPM", "12.000 GPM"}));
        const auto& saved = screen.harness.model->data().history().front();
        // The text is recorded as typed and the field's unit is still added, hence "25.4 mm in".
        QCOMPARE(qTexts(saved.inputs)[2],
                 QString("Part 1: pipe, ID 25.4 mm in, length 99'12\" ft, C 150, K , "
                         "elevation 0 m ft, outlet 0 GPM"));
    }

    void componentDialogKindsAndKeys() {
        ControllerHarness harness;
        harness.load();
        IrrigationComponentEditor editor;
        editor.setController(harness.model.get());
        long long now = 1000;
        // Every reading returns the next number, so the clock also counts how often it is asked.
        editor.setClock([&] { return now++; });
        // A new component saved without touching the kind is a joint.
        editor.edit(QString());
        QCOMPARE(editor.kind(), QString("joint"));
        // The blanks are removed on saving; the name comes back as "Tee" below.
        editor.setName(" Tee ");
        editor.setDiameterText("1");
        editor.setKText("0.9");
        QVERIFY(editor.save());
        editor.edit(QString());
        editor.setName("Second");
        editor.chooseKind(3);
        QCOMPARE(editor.kindLabels()[3], QString("Sprinkler / emitter"));
        editor.setPressureText("40");
        editor.setFlowText("2.5");
        QVERIFY(editor.save());

        // Editing the first: its texts come back as plain number text; switching it to a
        // sprinkler drops the diameter and K.
        editor.edit("1000");
        QCOMPARE(editor.title(), QString("Edit irrigation component"));
        QCOMPARE(editor.name(), QString("Tee"));
        QCOMPARE(editor.diameterText(), QString("1.0"));
        QCOMPARE(editor.kText(), QString("0.9"));
        // A value that the component does not have is shown as an empty text, not as zero.
        QCOMPARE(editor.pressureText(), QString());
        editor.chooseKind(3);
        editor.setPressureText("35");
        editor.setFlowText("1");
        // The hidden pair survives while the dialog is open.
        QCOMPARE(editor.diameterText(), QString("1.0"));
        // The edit is saved under its old key, so there are still two components and the first
        // keeps its place.
        QVERIFY(editor.save());
        const auto& presets = harness.model->data().irrigationPresets();
        QCOMPARE(presets.size(), std::size_t{2});
        const auto first = *presets.begin();
        QCOMPARE(QString::fromStdString(first.first), QString("1000"));
        // The diameter and K still in the dialog are not stored, because an outlet has only
        // pressure and flow.
        QCOMPARE(first.second, (plotwright::storage::IrrigationPreset{"Tee", "outlet", std::nullopt,
                                                                      std::nullopt, 35, 1}));
        QCOMPARE(QString::fromStdString((presets.begin() + 1)->first), QString("1001"));
        // Three saves took two readings, 1000 and 1001: an edit does not ask for a new key.
        QCOMPARE(now, 1002LL);
    }

    // The controller keeps nothing while storage is not ready: the dialog says so and stays
    // open, for a new component and for an edit alike.
    void componentDialogNeedsStorage() {
        const QString message("Local storage is not available.");
        ControllerHarness harness;  // still loading
        IrrigationComponentEditor editor;
        editor.setController(harness.model.get());
        editor.setClock([] { return 1000LL; });
        editor.edit(QString());
        editor.setName("Tee");
        editor.setDiameterText("1");
        editor.setKText("0.9");
        QVERIFY(!editor.save());
        QCOMPARE(editor.errorText(), message);
        // Nothing is typed again after loading, so the next save succeeds only if the dialog kept
        // its texts.
        harness.load();
        QVERIFY(harness.model->data().irrigationPresets().empty());
        QVERIFY(editor.save());
        QCOMPARE(editor.errorText(), QString());

        editor.edit("1000");
        editor.setKText("2");
        // The component is already open when storage goes away, so the refusal has to come from
        // save() and not from edit().
        harness.loseStorage();
        QVERIFY(!harness.model->ready());
        QVERIFY(!editor.save());
        QCOMPARE(editor.errorText(), message);
        // The data can still be read after the loss, and it keeps the old K of 0.9 instead of the
        // refused 2.
        QCOMPARE(harness.model->data().irrigationPresets().find("1000")->k,
                 std::optional<double>(0.9));

        // An editor that was never given a controller answers with the same message.
        IrrigationComponentEditor outsideAnyScope;
        outsideAnyScope.edit(QString());
        outsideAnyScope.setName("Tee");
        outsideAnyScope.setDiameterText("1");
        outsideAnyScope.setKText("0.9");
        QVERIFY(!outsideAnyScope.save());
        QCOMPARE(outsideAnyScope.errorText(), message);
    }

    void componentRowsAndDefaultClock() {
        ControllerHarness harness;
        harness.load();
        IrrigationComponentEditor editor;
        editor.setController(harness.model.get());
        // The time is taken before the save. With no clock set, the key comes from the system time
        // in microseconds and so cannot be smaller.
        const auto before = plotwright::storage::microsSinceEpoch(plotwright::storage::systemNow());
        editor.edit(QString());
        editor.setName("Valve");
        editor.chooseKind(1);
        editor.setDiameterText("1");
        editor.setKText("5");
        QVERIFY(editor.save());
        const auto& [key, preset] = *harness.model->data().irrigationPresets().begin();
        QVERIFY(std::stoll(key) >= before);
        // Valves and the like name their type in the subtitle; an outlet shows only its flow and
        // pressure.
        QCOMPARE(plotwright::ui::irrigationComponentSubtitle(preset),
                 QString("valve: 1.0 in, K 5.0"));
        QCOMPARE(plotwright::ui::irrigationComponentSubtitle(
                     {"Rotor", "outlet", std::nullopt, std::nullopt, 40, 2.5}),
                 QString("2.5 GPM at 40.0 psi"));
    }

    // Metric: the dialog shows and takes mm, bar and L/min; the document keeps inches, psi and
    // GPM, and a field saved unchanged keeps its stored value exactly.
    void componentDialogInMetric() {
        ControllerHarness harness;
        harness.load();
        // Stored in inches while the controller still uses US units: 1.049 in, shown as 1.049 ×
        // 25.4 = 26.6446 mm.
        harness.model->controller().setIrrigationPreset(
            "tee", plotwright::storage::IrrigationPreset{"Tee", "joint", 1.049, 0.9, std::nullopt,
                                                         std::nullopt});
        harness.model->setUnitSystem("metric");
        IrrigationComponentEditor editor;
        editor.setController(harness.model.get());
        editor.edit("tee");
        QVERIFY(editor.metric());
        QCOMPARE(editor.diameterText(), QString("26.6446"));
        // Only the name changes, so the stored diameter must stay 1.049 and not be worked out
        // again from the millimetres shown.
        editor.setName("Tee 1in");
        QVERIFY(editor.save());
        QCOMPARE(*harness.model->data().irrigationPresets().find("tee")->diameter, 1.049);

        editor.edit("tee");
        editor.setDiameterText("25.4");
        QVERIFY(editor.save());
        const auto* tee = harness.model->data().irrigationPresets().find("tee");
        // The typed value goes through metres to inches, 0.0254 / 0.0254, and so comes to 1.
        QCOMPARE(*tee->diameter, (25.4 * 0.001) / 0.0254);
        QCOMPARE(plotwright::ui::irrigationComponentSubtitle(*tee, plotwright::core::UnitSystem::metric),
                 QString("joint: 25.4 mm, K 0.9"));
        // The same component in metric: 2.5 × 3.7854 = 9.4635 L/min, and 40 psi is 2.7579 bar.
        QCOMPARE(plotwright::ui::irrigationComponentSubtitle(
                     {"Rotor", "outlet", std::nullopt, std::nullopt, 40, 2.5},
                     plotwright::core::UnitSystem::metric),
                 QString("9.4635 L/min at 2.7579 bar"));

        editor.edit(QString());
        editor.setName("Rotor");
        editor.chooseKind(3);
        editor.setPressureText("3");
        editor.setFlowText("10");
        QVERIFY(editor.save());
        // No clock is set here, so the new key is not known and the component is searched for by
        // its name.
        bool found = false;
        for (const auto& [key, preset] : harness.model->data().irrigationPresets()) {
            if (preset.name == "Rotor") {
                found = true;
                // 3 bar is 300000 Pa, which makes about 43.51 psi in the document.
                QCOMPARE(*preset.pressure, (3 * 100000.0) / 6894.757293168);
                // 10 L/min is first turned into cubic metres per second and then into GPM, about
                // 2.64.
                QCOMPARE(*preset.flow, (10 * (0.001 / 60)) / 0.0000630901964);
            }
        }
        QVERIFY(found);
    }
};

// Supplies main(). The .moc include after it is needed because a class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(IrrigationRunTest)
#include "irrigation_run_test.moc"
