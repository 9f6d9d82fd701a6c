/*
 * Exercises the calculator workbench view model without a user interface: a test picks a section
 * and calculator from the catalog, types text into form fields, calculates, then compares the
 * result, error, picker state or saved history. Tests that touch history or visibility attach a
 * controller from the harness and load it first, because recording depends on loaded storage; the
 * others run the workbench with no controller at all. Catalog positions are looked up once, before
 * any test runs, and shared as constants. Each test builds its own workbench, so no typed text or
 * result carries over between them.
 */
#include <QSignalSpy>
#include <QtTest>

#include "calculators/catalog.h"
#include "ui/calculator_workbench_view_model.h"
#include "ui/sign_button.h"
#include "ui_test_support.h"

using plotwright::ui::CalculatorWorkbenchViewModel;
using plotwright::ui::testing::ControllerHarness;

namespace {

using plotwright::ui::FormFieldsModel;

// Positions in the catalog, looked up by name so that reordering the catalog cannot make a test
// check another calculator.
int sectionIndex(const std::string& shortTitle) {
    // Matches the short title, which differs from the full title that history stores: "Landscape"
    // here, "Landscape Design" in a recorded entry. The result is -1 when no section has that
    // title.
    const auto& sections = plotwright::calculators::sections();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].shortTitle == shortTitle) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Takes an id made of the section's short title, a slash and the calculator's title; the title may
// hold slashes itself, as in "Landscape/Slope / grade". The result counts from the start of that
// section's own list, so it only makes sense once the same section is selected.
int calculatorIndex(const std::string& id) {
    const auto found = plotwright::calculators::findCalculator(id);
    if (!found) {
        return -1;
    }
    const auto& all = found->section->calculators;
    // The subtraction gives an index only because the found pointer points into this same
    // contiguous list; a pointer to a copy of the calculator would break it.
    return static_cast<int>(found->calculator - all.data());
}

const int irrigation = sectionIndex("Irrigation");
const int landscape = sectionIndex("Landscape");
const int slope = calculatorIndex("Landscape/Slope / grade");
const int materialVolume = calculatorIndex("Landscape/Material volume");
const int irrigationRun = calculatorIndex("Irrigation/Multi-part pipe, joint & riser run");

// Reads one role of one form row through the model interface, the way a view would.
QVariant fieldData(CalculatorWorkbenchViewModel& workbench, int row, int role) {
    FormFieldsModel* fields = workbench.fields();
    return fields->data(fields->index(row), role);
}

// Finds the row by its key, so a test keeps typing into the right field if the form's fields are
// reordered. Returns -1 if the current calculator has no such key, which makes the row valid only
// until another calculator is loaded.
int inputIndex(CalculatorWorkbenchViewModel& workbench, const QString& key) {
    for (int i = 0; i < workbench.fields()->rowCount(); ++i) {
        if (fieldData(workbench, i, FormFieldsModel::KeyRole).toString() == key) {
            return i;
        }
    }
    return -1;
}

}  // namespace

class WorkbenchTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs text typed into the rise field with the exact error expected; an empty error
    // means the text must be accepted and give a result.
    void fieldReading_data() {
        QTest::addColumn<QString>("rise");
        QTest::addColumn<QString>("error");
        const QString invalid = QStringLiteral("Enter a valid number for “Rise”.");
        // A comma is accepted only as a thousands separator: "1,250" passes below, while "1,5" is
        // refused with a hint instead of being read as 1.5 or 15.
        QTest::newRow("comma") << "1,5"
                               << "Rise: in “1,5” a comma can only separate thousands, as in "
                                  "1,250.5; use a point for decimals.";
        QTest::newRow("thousands") << "1,250" << QString();
        QTest::newRow("unit typed") << "12 ft" << QString();
        QTest::newRow("feet and inches") << "2'6\"" << QString();
        QTest::newRow("sum") << "(12+8)/2" << QString();
        // A unit of the wrong kind has its own message, naming both what was typed and what the
        // field needs, so it must not fall back to the general invalid number text.
        QTest::newRow("wrong kind") << "3 kg"
                                    << "Rise: “3 kg” is a mass; enter a length.";
        QTest::newRow("spaces") << "  7  " << QString();
        QTest::newRow("leading point") << ".5" << QString();
        QTest::newRow("trailing point") << "5." << QString();
        QTest::newRow("exponent") << "1e3" << QString();
        // Number parsers often accept the words for infinity and not-a-number, and 1e400 is beyond
        // the largest double, about 1.8e308. All three must fail as input so that no non-finite
        // value reaches a formula.
        QTest::newRow("Infinity") << "Infinity" << invalid;
        QTest::newRow("NaN") << "NaN" << invalid;
        QTest::newRow("overflow") << "1e400" << invalid;
        QTest::newRow("empty") << "" << invalid;
        QTest::newRow("lone minus") << "-" << invalid;
        QTest::newRow("hex") << "0x10" << invalid;
    }
    void fieldReading() {
        QFETCH(QString, rise);
        QFETCH(QString, error);
        CalculatorWorkbenchViewModel workbench;
        workbench.setSectionIndex(landscape);
        workbench.loadCalculator(slope);
        workbench.setFieldText(inputIndex(workbench, "rise"), rise);
        workbench.calculate();
        // Success and error exclude each other: a result exists exactly when the error text is
        // empty.
        QCOMPARE(workbench.hasResult(), error.isEmpty());
        QCOMPARE(workbench.errorText(), error);
        if (!error.isEmpty()) {
            // The error names the field by its key, "rise", whereas the message shows its label,
            // "Rise".
            QCOMPARE(workbench.errorField(), QString("rise"));
        }
    }

    // What was typed is what the record keeps, units and all; the value is the converted one.
    void typedUnitsAreRecordedAsTyped() {
        CalculatorWorkbenchViewModel workbench;
        workbench.setSectionKey("landscape");
        QVERIFY(workbench.loadCalculatorByKey("landscape.material-volume"));
        QCOMPARE(workbench.selectedKey(), QString("landscape.material-volume"));
        // Both fields reach the default values by another route: 20*50 is 1000 ft², and 76.2 mm
        // divided by 25.4 is 3 in. The volume is then 1000 × 0.25 ft = 250 ft³, and 250 / 27 =
        // 9.259 yd³.
        workbench.setFieldText(inputIndex(workbench, "area"), "20*50");
        workbench.setFieldText(inputIndex(workbench, "depth"), "76.2 mm");
        workbench.calculate();
        QVERIFY2(workbench.hasResult(), qPrintable(workbench.errorText()));
        // 1000 ft² at 3 in, as the defaults give.
        QCOMPARE(workbench.resultText(), QString("9.259 yd³"));
        // The field's own unit is appended after the typed text even when that text carries a
        // unit, hence "76.2 mm in".
        QVERIFY(workbench.resultPlainText().contains("• Area: 20*50 ft²\n• Depth: 76.2 mm in"));
    }

    void onlyTheFirstInvalidFieldIsNamed() {
        CalculatorWorkbenchViewModel workbench;
        workbench.setSectionIndex(landscape);
        workbench.loadCalculator(slope);
        // Both fields are unreadable, yet the message covers only row 0, so errors follow form
        // order and are not joined together.
        workbench.setFieldText(0, "x");
        workbench.setFieldText(1, "y");
        workbench.calculate();
        QCOMPARE(workbench.errorText(), QString("Enter a valid number for “Rise”."));
    }

    void argumentErrorShowsItsMessageAndRecordsNothing() {
        // The harness is declared before the workbench and so destroyed after it, which keeps the
        // model alive as long as the workbench refers to it. The other tests with a controller
        // keep the same order.
        ControllerHarness harness;
        harness.load();
        CalculatorWorkbenchViewModel workbench;
        workbench.setController(harness.model.get());
        workbench.setSectionIndex(landscape);
        workbench.loadCalculator(slope);
        workbench.calculate();
        QVERIFY(workbench.hasResult());
        // Zero is a readable number, so it passes the field check and is refused by the calculator
        // itself, whose message is shown unchanged. The earlier result must vanish, and the
        // history count stays at the 1 left by the successful run.
        workbench.setFieldText(inputIndex(workbench, "run"), "0");
        workbench.calculate();
        QVERIFY(!workbench.hasResult());
        QCOMPARE(workbench.errorText(), QString("Horizontal run must be positive"));
        QCOMPARE(harness.model->historyCount(), 1);
    }

    void recordsTheCalculationWithItsInputLines() {
        ControllerHarness harness;
        harness.load();
        CalculatorWorkbenchViewModel workbench;
        workbench.setController(harness.model.get());
        workbench.setSectionIndex(landscape);
        workbench.loadCalculator(materialVolume);
        // The surrounding spaces must be gone from the recorded line, which reads "Area: 1000
        // ft²".
        workbench.setFieldText(0, " 1000 ");
        workbench.calculate();
        QCOMPARE(workbench.resultText(), QString("9.259 yd³"));
        const auto& history = harness.model->controller().data().history();
        QCOMPARE(history.size(), std::size_t{1});
        const auto& entry = history.front();
        QCOMPARE(entry.section, std::string("Landscape Design"));
        QCOMPARE(entry.calculator, std::string("Material volume"));
        QCOMPARE(entry.inputs, (std::vector<std::string>{"Area: 1000 ft²", "Depth: 3 in"}));
        QCOMPARE(entry.result, std::string("9.259 yd³"));
        QVERIFY(!entry.formula.empty());
        QVERIFY(!entry.steps.empty());
    }

    void inputWithoutUnitEndsWithItsNumber() {
        ControllerHarness harness;
        harness.load();
        CalculatorWorkbenchViewModel workbench;
        workbench.setController(harness.model.get());
        workbench.setSectionIndex(irrigation);
        workbench.loadCalculator(calculatorIndex("Irrigation/Hazen–Williams friction loss"));
        workbench.calculate();
        const auto& entry = harness.model->controller().data().history().front();
        QCOMPARE(entry.section, std::string("Irrigation"));
        // With no unit to append, the line must stop at the number, without a trailing space.
        QCOMPARE(entry.inputs.back(), std::string("Hazen–Williams C (user-supplied): 150"));
    }

    void resultIsShownButNotRecordedWhileLoading() {
        ControllerHarness harness;
        // The harness is deliberately not loaded yet, so the workbench sees storage that is still
        // loading.
        CalculatorWorkbenchViewModel workbench;
        workbench.setController(harness.model.get());
        workbench.setSectionIndex(landscape);
        QCOMPARE(workbench.statusText(), QString("Loading local storage…"));
        workbench.calculate();
        QCOMPARE(workbench.resultText(), QString("180.000 ft²"));
        QCOMPARE(harness.model->historyCount(), 0);
        // Nothing is queued either, so the unrecorded calculation is not merely waiting to be
        // saved later.
        QCOMPARE(harness.executor.pendingWork(), std::size_t{0});
        harness.load();
        QCOMPARE(workbench.statusText(), QString());
    }

    void decimalsReRenderTheShownResultOnly() {
        ControllerHarness harness;
        harness.load();
        CalculatorWorkbenchViewModel workbench;
        workbench.setController(harness.model.get());
        workbench.setSectionIndex(landscape);
        workbench.calculate();
        QSignalSpy rerendered(&workbench, &CalculatorWorkbenchViewModel::resultTextChanged);
        // The argument is a position in the list of labels, not a number of decimals: position 4
        // is "6 dp".
        workbench.chooseDecimals(4);  // 6 dp
        QCOMPARE(workbench.decimals(), 6);
        QVERIFY(rerendered.count() > 0);
        QCOMPARE(workbench.resultText(), QString("180.000000 ft²"));
        // The history entry keeps the three decimals in force when it was calculated; only the
        // displayed text is rendered again.
        QCOMPARE(harness.model->controller().data().history().front().result,
                 std::string("180.000 ft²"));
        QCOMPARE(CalculatorWorkbenchViewModel::decimalsLabels(),
                 (QStringList{"0 dp", "2 dp", "3 dp", "4 dp", "6 dp"}));
    }

    void hidingTheChosenEntrySwitchesToTheFirstVisible() {
        ControllerHarness harness;
        harness.load();
        CalculatorWorkbenchViewModel workbench;
        workbench.setController(harness.model.get());
        workbench.setSectionIndex(landscape);
        workbench.loadCalculator(slope);
        workbench.setFieldText(0, "3");
        workbench.calculate();
        QVERIFY(workbench.hasResult());
        // The spy starts after the setup, so it counts only the signals caused by hiding entries.
        QSignalSpy picker(&workbench, &CalculatorWorkbenchViewModel::pickerChanged);

        // Hiding an entry that is not chosen must leave the selection and its result alone and
        // only refresh the picker, once.
        harness.model->setCalculatorVisible("Landscape/Rectangle area", false);
        QCOMPARE(workbench.selectedCalculator(), slope);
        QVERIFY(workbench.hasResult());
        QCOMPARE(workbench.visibleIndexes(), (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(picker.count(), 1);

        harness.model->setCalculatorVisible("Landscape/Slope / grade", false);
        // The selection is a catalog position while the picker index counts visible entries only,
        // so catalog entry 1 is picker entry 0 now that entry 0 is hidden. Switching also drops
        // the old result and loads the new calculator's defaults.
        QCOMPARE(workbench.selectedCalculator(), 1);
        QVERIFY(!workbench.hasResult());
        QCOMPARE(workbench.errorText(), QString());
        QCOMPARE(workbench.fieldText(0), QString("10"));
        QCOMPARE(workbench.pickerIndex(), 0);
    }

    void allHiddenKeepsTheStateBehindTheNotice() {
        ControllerHarness harness;
        harness.load();
        CalculatorWorkbenchViewModel workbench;
        workbench.setController(harness.model.get());
        workbench.setSectionIndex(landscape);
        workbench.setFieldText(0, "30");
        workbench.calculate();
        const auto& section = plotwright::calculators::sections()[landscape];
        // The chosen entry goes last, so it stays chosen behind the notice.
        for (auto calculator = section.calculators.rbegin();
             calculator != section.calculators.rend(); ++calculator) {
            harness.model->setCalculatorVisible(
                QString::fromStdString(plotwright::calculators::calculatorId(section, *calculator)),
                false);
        }
        QVERIFY(workbench.allHidden());
        QCOMPARE(workbench.allHiddenText(),
                 QString("All Landscape Design calculators are hidden. Enable them in Settings."));
        // Showing the chosen entry again must bring back the typed 30 and its result, 30 × 9 =
        // 270, without a new calculation.
        harness.model->setCalculatorVisible("Landscape/Rectangle area", true);
        QCOMPARE(workbench.selectedCalculator(), 0);
        QCOMPARE(workbench.fieldText(0), QString("30"));
        QCOMPARE(workbench.resultText(), QString("270.000 ft²"));
    }

    void signFieldsAndDedicatedScreens() {
        CalculatorWorkbenchViewModel workbench;
        workbench.setSectionIndex(irrigation);
        QCOMPARE(fieldData(workbench, 0, FormFieldsModel::SignedRole).toBool(), false);
        QCOMPARE(fieldData(workbench, 1, FormFieldsModel::SignedRole).toBool(), true);  // elevation
        workbench.loadCalculator(irrigationRun);
        QCOMPARE(workbench.screen(), CalculatorWorkbenchViewModel::IrrigationRun);
        // A calculator with a dedicated screen gives the generic form no rows, and calculating
        // here must produce no result.
        QCOMPARE(workbench.fields()->rowCount(), 0);
        workbench.calculate();
        QVERIFY(!workbench.hasResult());
    }

    void loadCalculatorResetsFieldsAndOutcome() {
        CalculatorWorkbenchViewModel workbench;
        workbench.setSectionIndex(landscape);
        workbench.setFieldText(0, "x");
        workbench.calculate();
        QVERIFY(!workbench.errorText().isEmpty());
        // Calculator 0 is already the chosen one, so loading it again must still reset the fields
        // to their defaults and clear the error.
        workbench.loadCalculator(0);
        QCOMPARE(workbench.errorText(), QString());
        QCOMPARE(workbench.fieldText(0), QString("20"));
    }

    // The rows fix the rule: trim the text, turn a leading plus into a minus, remove a leading
    // minus, and otherwise put a minus in front. Only the first character counts, so "++8" becomes
    // "-+8" and " 8+" becomes "-8+".
    void signChange_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("plus") << "+8"
                              << "-8";
        QTest::newRow("minus") << "-8"
                               << "8";
        QTest::newRow("spaces") << "  -3 "
                                << "3";
        QTest::newRow("empty") << ""
                               << "-";
        QTest::newRow("plain") << "2.5"
                               << "-2.5";
        QTest::newRow("one plus only") << "++8"
                                       << "-+8";
        QTest::newRow("plus not first") << " 8+"
                                        << "-8+";
    }
    void signChange() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QCOMPARE(QString::fromStdString(plotwright::ui::signChangedText(before.toStdString())),
                 after);
    }

    void signChangeOnEmptyRiseFailsWithItsLabel() {
        CalculatorWorkbenchViewModel workbench;
        workbench.setSectionIndex(landscape);
        workbench.loadCalculator(slope);
        // Changing the sign of an empty field leaves a lone "-", a normal state while typing a
        // negative number, but calculating with it must fail like any unreadable text.
        workbench.setFieldText(0, QString::fromStdString(plotwright::ui::signChangedText("")));
        workbench.calculate();
        QCOMPARE(workbench.errorText(), QString("Enter a valid number for “Rise”."));
    }
};

// Runs the tests with a core application only, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(WorkbenchTest)
#include "workbench_test.moc"
