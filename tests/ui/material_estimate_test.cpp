/*
 * Drives the material estimate's view model the way its page does: texts go into fields, switches
 * and modes are set, and calculate(), savePreset(), reuse() or copyEstimate() is called. Most
 * tests start from a Screen, which joins the view model to a loaded controller, and then compare
 * the shown card or error with what the controller's document holds. A successful estimate both
 * shows a card and adds a history entry, while a refused one leaves an error and records nothing.
 * Presets reach the fields from the same document, so changes made behind the view model's back
 * are covered too. The later tests repeat this in metric and across switches of the unit system,
 * where texts are converted but the amounts must stay the same.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

#include "storage/material_preset.h"
#include "ui/material_estimate_workbench_view_model.h"
#include "ui_test_support.h"

using plotwright::storage::LocalData;
using plotwright::storage::MaterialPreset;
using plotwright::ui::MaterialEstimateWorkbenchViewModel;
using plotwright::ui::testing::ControllerHarness;
using Mode = MaterialEstimateWorkbenchViewModel::MeasureMode;

// Lets a preset travel in a QVariant column of the data table below. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(MaterialPreset)

namespace {

using Presets = LocalData::MaterialPresets;

// Sets just the package size, in ft³ by volume and in ft² by coverage; std::nullopt leaves a
// figure unset. Price and weight stay empty, so estimates made with it report them as unknown
// unless a test adds them.
MaterialPreset packagesOf(std::optional<double> volume, std::optional<double> coverage) {
    MaterialPreset preset;
    preset.packageVolume = volume;
    preset.packageCoverage = coverage;
    return preset;
}

// A loaded controller whose document holds `presets`, and the screen on it.
struct Screen {
    // Declared before the view model on purpose: members are destroyed in reverse order, so the
    // view model goes before the controller model it was given.
    ControllerHarness harness;
    MaterialEstimateWorkbenchViewModel vm;

    // The order is seed, load, connect: the view model then meets a finished document, and its
    // fields are filled from the presets at once.
    explicit Screen(const Presets& presets = {}) {
        harness.seed(LocalData().copyWith({.materialPresets = presets}));
        harness.load();
        vm.setController(harness.model.get());
    }

    const LocalData& data() const { return harness.model->data(); }
    // Changes a preset through the controller and not through the view model, as another page
    // would. std::nullopt deletes it.
    void store(const std::string& key, const std::optional<MaterialPreset>& preset) {
        harness.model->controller().setMaterialPreset(key, preset);
    }
    void type(const QString& key, const QString& text) { vm.setFieldText(key, text); }
};

}  // namespace

// Each test builds its own Screen or harness, so presets and history start fresh. Two tests take
// their cases from the _data functions of the same name.
class MaterialEstimateTest : public QObject {
    Q_OBJECT

private slots:
    // Pins the figures of an untouched screen: 20 ft × 10 ft × 3 in of gravel is 200 ft² × 0.25 ft
    // = 50 ft³, and 50 ÷ 27 = 1.852 yd³. Many expectations further down build on these defaults.
    void defaultEstimateShowsTheCardAndRecordsIt() {
        Screen screen;
        QCOMPARE(screen.vm.selectedKey(), QString("gravel"));
        // Rectangle mode shows neither the area nor the volume field.
        QCOMPARE(screen.vm.shownFields(),
                 QStringList({"length", "width", "depth", "price", "weight", "waste"}));
        screen.vm.calculate();
        QCOMPARE(screen.vm.errorText(), QString());
        QVERIFY(screen.vm.hasEstimate());
        QCOMPARE(screen.vm.estimateTitle(), QString("Gravel estimate"));
        QCOMPARE(screen.vm.areaLine(), QString("Area: 200.00 ft²"));
        QCOMPARE(screen.vm.volumeLine(), QString("Volume: 1.852 yd³"));
        // Without a waste allowance there is no waste line at all, not a line with 0%.
        QCOMPARE(screen.vm.wasteLine(), QString());
        QCOMPARE(screen.vm.figureLines(), QStringList({"Estimated weight: not entered",
                                                       "Estimated material cost: not entered"}));
        QCOMPARE(screen.vm.steps(),
                 QStringList({"Volume = 200.00 ft² × 0.2500 ft ÷ 27 = 1.852 yd³.",
                              "Weight = 1.852 yd³ × (not entered) lb/yd³.",
                              "Cost = 1.852 yd³ × (not entered) $/yd³."}));

        QCOMPARE(screen.data().history().size(), std::size_t{1});
        const auto& entry = screen.data().history().front();
        QCOMPARE(entry.section, std::string("Landscape Design"));
        QCOMPARE(entry.calculator, std::string("Material quantity, weight & cost"));
        // The short result says "unknown" for a missing figure where the card, the inputs and the
        // steps say "not entered".
        QCOMPARE(entry.result, std::string("1.852 yd³; unknown lb; $unknown"));
        QCOMPARE(entry.formula, std::string("Area × depth ÷ 27 = cubic yards; cubic yards × user "
                                            "estimate per yard = weight/cost."));
        QCOMPARE(entry.inputs, (std::vector<std::string>{
                                   "Material: Gravel", "Method: rectangle", "Length: 20 ft",
                                   "Width: 10 ft", "Depth: 3 in", "User price: not entered USD/yd³",
                                   "User weight estimate: not entered lb/yd³"}));
        QCOMPARE(entry.steps,
                 (std::vector<std::string>{"Volume: 1.852 yd³", "Weight: not entered lb",
                                           "Cost: not entered USD"}));
    }

    // The area method with a price and a weight: 1.85185 yd³ × 1500 lb is 2777.8 lb, and × $45 is
    // $83.33. The unrounded volume is used; 1.852 × 1500 would give 2778.0.
    void pricedAreaEstimateRecordsTypedTexts() {
        Screen screen;
        screen.vm.chooseMode(static_cast<int>(Mode::areaDepth));
        // The spaces do not hinder reading, but the record keeps them, hence the double spaces in
        // "Area:  200  ft²". Price and weight are recorded as numbers with one decimal instead.
        screen.type("area", " 200 ");
        screen.type("weight", "1500");
        screen.type("price", "45");
        screen.vm.calculate();
        QCOMPARE(screen.vm.figureLines(),
                 QStringList({"Estimated weight: 2777.8 lb", "Estimated material cost: $83.33"}));
        QCOMPARE(screen.vm.steps().at(1), QString("Weight = 1.852 yd³ × 1500.00 lb/yd³."));
        const auto& entry = screen.data().history().front();
        QCOMPARE(entry.result, std::string("1.852 yd³; 2777.8 lb; $83.33"));
        QCOMPARE(entry.inputs,
                 (std::vector<std::string>{
                     "Material: Gravel", "Method: areaDepth", "Area:  200  ft²", "Depth: 3 in",
                     "User price: 45.0 USD/yd³", "User weight estimate: 1500.0 lb/yd³"}));
        QCOMPARE(entry.steps, (std::vector<std::string>{"Volume: 1.852 yd³", "Weight: 2777.8 lb",
                                                        "Cost: 83.33 USD"}));
    }

    // Measurements, sums and grouping commas are read in each field's unit; the record keeps
    // the texts as typed; a unit of the wrong kind names the field.
    void typedUnitsAndSums() {
        Screen screen;
        // 6.096 m is 20 ft, 9 ft 12 in is 10 ft and 76.2 mm is 3 in, so these texts describe the
        // default rectangle and have to give the same 1.852 yd³.
        screen.type("length", "6.096 m");
        screen.type("width", "9 ft 12 in");
        screen.type("depth", "76.2mm");
        screen.type("weight", "1,500");
        // The sum is worked out to 45 before use, and the record shows the result, 45.0, not the
        // sum.
        screen.type("price", "40+5");
        screen.vm.calculate();
        QCOMPARE(screen.vm.errorText(), QString());
        QCOMPARE(screen.vm.volumeLine(), QString("Volume: 1.852 yd³"));
        QCOMPARE(screen.vm.figureLines(),
                 QStringList({"Estimated weight: 2777.8 lb", "Estimated material cost: $83.33"}));
        const auto& entry = screen.data().history().front();
        // In US customary the field's unit follows the typed text even where that text names a
        // unit of its own.
        QCOMPARE(entry.inputs.at(2), std::string("Length: 6.096 m ft"));
        QCOMPARE(entry.inputs.at(4), std::string("Depth: 76.2mm in"));
        QCOMPARE(entry.inputs.at(5), std::string("User price: 45.0 USD/yd³"));

        screen.type("depth", "3 kg");
        screen.vm.calculate();
        QCOMPARE(screen.vm.errorText(),
                 QString("Material depth: “3 kg” is a mass; enter a length."));
        // errorField() names the field at fault by its key, apart from the message, which uses the
        // field's label.
        QCOMPARE(screen.vm.errorField(), QString("depth"));
        screen.type("depth", "3");
        screen.type("price", "4 ft");
        screen.vm.calculate();
        QCOMPARE(screen.vm.errorText(),
                 QString("Price per cubic yard: “4 ft” has a unit; enter a plain number."));
        // Still the one entry from the first estimate: the two refused ones recorded nothing.
        QCOMPARE(screen.data().history().size(), std::size_t{1});
    }

    // A volume entered directly needs no area and no volume step, so the area line is empty and
    // the steps begin with the weight. The default is 2 yd³.
    void volumeModeHasNoAreaOrVolumeStep() {
        Screen screen;
        screen.vm.chooseMode(static_cast<int>(Mode::volume));
        QCOMPARE(screen.vm.shownFields().first(), QString("volume"));
        screen.vm.calculate();
        QCOMPARE(screen.vm.areaLine(), QString());
        QCOMPARE(screen.vm.volumeLine(), QString("Volume: 2.000 yd³"));
        QVERIFY(screen.vm.steps().first().startsWith("Weight ="));
        // Index 2 is the first measurement; the material and the method come before it.
        QCOMPARE(screen.data().history().front().inputs.at(2), std::string("Volume: 2 yd³"));
    }

    // Each row changes as little as it can from the default estimate. Rows with an error leave the
    // figure and waste columns empty, since the test stops after checking the error. Several rows
    // hold two faults at once; the message then shows which one is looked at first.
    void calculateOutcomes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("typed");  // key, text, key, text…
        QTest::addColumn<int>("packages");       // 0 off, 1 by volume, 2 by coverage
        QTest::addColumn<QVariant>("preset");    // MaterialPreset of gravel, or none
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("firstFigure");
        QTest::addColumn<QString>("waste");

        // Wraps a preset for the QVariant column. An empty QVariant stands for no stored preset,
        // which differs from a preset with empty figures.
        const auto preset = [](MaterialPreset p) { return QVariant::fromValue(p); };
        const int rect = static_cast<int>(Mode::rectangle);
        const int area = static_cast<int>(Mode::areaDepth);
        const int volume = static_cast<int>(Mode::volume);

        // The default rectangle is 50 ft³, so packages of 2 ft³ divide it exactly into 25.
        // Rounding noise must not turn that into 26.
        QTest::newRow("25 packages of 2 ft³")
            << rect << QStringList() << 1 << preset(packagesOf(2, {})) << ""
            << "Packages: 25; weight: unknown lb; cost: unknown USD"
            << "";
        // Weight and cost follow the rounded package count: 25 × 40 lb = 1000 lb and 25 × $6.50 =
        // $162.50.
        QTest::newRow("package weight and price")
            << rect << QStringList() << 1 << preset([] {
                   auto p = packagesOf(2, {});
                   p.packageWeight = 40;
                   p.packagePrice = 6.5;
                   return p;
               }())
            << ""
            << "Packages: 25; weight: 1000.0 lb; cost: 162.50 USD"
            << "";
        // 300 ft² ÷ 100 ft² per package is exactly 3 and must not be rounded up to 4.
        QTest::newRow("quotient exactly 3")
            << area << QStringList({"area", "300"}) << 2 << preset(packagesOf({}, 100)) << ""
            << "Packages: 3; weight: unknown lb; cost: unknown USD"
            << "";
        // Just over 3 already takes a fourth package: 300.00001 ÷ 100 = 3.0000001. A tolerance
        // wide enough to swallow this would leave the job short.
        QTest::newRow("quotient 3.0000001")
            << area << QStringList({"area", "300.00001"}) << 2 << preset(packagesOf({}, 100)) << ""
            << "Packages: 4; weight: unknown lb; cost: unknown USD"
            << "";
        // The preset has both package figures, so the missing area in volume mode is the one thing
        // that can fail.
        QTest::newRow("coverage needs an area")
            << volume << QStringList() << 2 << preset(packagesOf(2, 10))
            << "Coverage requires an area measurement."
            << ""
            << "";
        QTest::newRow("no preset, volume") << rect << QStringList() << 1 << QVariant()
                                           << "Set positive package volume in Settings."
                                           << ""
                                           << "";
        QTest::newRow("no preset, coverage") << rect << QStringList() << 2 << QVariant()
                                             << "Set positive package coverage in Settings."
                                             << ""
                                             << "";
        // A stored 0 counts as not set, since it cannot be divided by. The coverage of 10 in the
        // same preset does not step in for it.
        QTest::newRow("package volume 0") << rect << QStringList() << 1 << preset(packagesOf(0, 10))
                                          << "Set positive package volume in Settings."
                                          << ""
                                          << "";
        // 1e10 yd³ × 27 ÷ 1e-10 ft³ is 2.7e21 packages, past what a 64-bit integer can hold (about
        // 9.2e18), so it is refused and not converted.
        QTest::newRow("too many packages")
            << volume << QStringList({"volume", "1e10"}) << 1 << preset(packagesOf(1e-10, {}))
            << "Package quantity is too large."
            << ""
            << "";
        // An emptied dimension is an error and does not count as 0, while an empty price or weight
        // is allowed and means "not entered".
        QTest::newRow("empty length") << rect << QStringList({"length", ""}) << 0 << QVariant()
                                      << "Enter a valid number for length."
                                      << ""
                                      << "";
        // Both the length and the price are unreadable. The message is about the price, so price
        // is read before the dimensions.
        QTest::newRow("price read before dimensions")
            << rect << QStringList({"length", "", "price", "abc"}) << 0 << QVariant()
            << "Enter a valid number for price per cubic yard."
            << ""
            << "";
        // 1e999 is past the largest double (about 1.8e308), so it is refused as a number although
        // it is written like one.
        QTest::newRow("weight after price")
            << rect << QStringList({"weight", "1e999"}) << 0 << QVariant()
            << "Enter a valid number for estimated pounds per cubic yard."
            << ""
            << "";
        QTest::newRow("negative price")
            << rect << QStringList({"price", "-1"}) << 0 << QVariant()
            << "Price and estimated weight must be nonnegative finite values."
            << ""
            << "";
        // Two negative values: the rectangle's sides are checked before the sign of price and
        // weight. Reading comes first, then the geometry, then the amounts.
        QTest::newRow("dimensions before the price's sign")
            << rect << QStringList({"price", "-1", "width", "-10"}) << 0 << QVariant()
            << "Rectangle length and width cannot be negative."
            << ""
            << "";
        QTest::newRow("negative depth") << rect << QStringList({"depth", "-3"}) << 0 << QVariant()
                                        << "Area and depth cannot be negative."
                                        << ""
                                        << "";
        QTest::newRow("negative volume") << volume << QStringList({"volume", "-2"}) << 0
                                         << QVariant() << "Volume cannot be negative."
                                         << ""
                                         << "";
        // Each side is a valid double, but their product, 1e400, is not. The check on the result
        // has to catch what the check on the inputs lets through.
        QTest::newRow("overflowing area")
            << rect << QStringList({"length", "1e200", "width", "1e200"}) << 0 << QVariant()
            << "Must be finite"
            << ""
            << "";
        // Waste adds a line of its own and leaves the other figures alone: 1.85185 × 1.1 = 2.037
        // yd³, while weight and cost still go by the plain volume.
        QTest::newRow("waste allowance")
            << rect << QStringList({"waste", "10"}) << 0 << QVariant() << ""
            << "Estimated weight: not entered"
            << "With 10% waste: 2.037 yd³";
        // Packages with waste are counted from the enlarged volume: 50 × 1.075 = 53.75 ft³, ÷ 2 =
        // 26.875, so 27. The first figure stays at the 25 needed without waste.
        QTest::newRow("waste allowance with packages")
            << rect << QStringList({"waste", "7.5"}) << 1 << preset(packagesOf(2, {})) << ""
            << "Packages: 25; weight: unknown lb; cost: unknown USD"
            << "With 7.5% waste: 1.991 yd³; 27 packages";
        // By coverage the allowance enlarges the area: 200 ft² needs 2 packages of 100 ft², and
        // 220 ft² needs 2.2, so 3.
        QTest::newRow("waste allowance by coverage")
            << area << QStringList({"waste", "10"}) << 2 << preset(packagesOf({}, 100)) << ""
            << "Packages: 2; weight: unknown lb; cost: unknown USD"
            << "With 10% waste: 2.037 yd³; 3 packages";
        QTest::newRow("negative waste") << rect << QStringList({"waste", "-5"}) << 0 << QVariant()
                                        << "Waste allowance cannot be negative."
                                        << ""
                                        << "";
        // Both texts are unreadable and the depth is named, so the allowance is read after the
        // dimensions.
        QTest::newRow("waste read after dimensions")
            << rect << QStringList({"waste", "abc", "depth", "x"}) << 0 << QVariant()
            << "Enter a valid number for depth."
            << ""
            << "";
        QTest::newRow("unreadable waste")
            << rect << QStringList({"waste", "abc"}) << 0 << QVariant()
            << "Enter a valid number for waste allowance."
            << ""
            << "";
    }

    void calculateOutcomes() {
        QFETCH(int, mode);
        QFETCH(QStringList, typed);
        QFETCH(int, packages);
        QFETCH(QVariant, preset);
        QFETCH(QString, error);
        QFETCH(QString, firstFigure);
        QFETCH(QString, waste);

        Presets presets;
        // An invalid QVariant means the row wants no preset, so the document is seeded without an
        // entry for gravel. with() returns the changed collection, hence the assignment.
        if (preset.isValid()) {
            presets = presets.with("gravel", preset.value<MaterialPreset>());
        }
        Screen screen(presets);
        screen.vm.chooseMode(mode);
        // Steps through key and text pairs; the bound i + 1 keeps an odd list from being read past
        // its end.
        for (qsizetype i = 0; i + 1 < typed.size(); i += 2) {
            screen.type(typed[i], typed[i + 1]);
        }
        // The one column sets two switches: 1 turns on packages by volume, 2 packages by coverage,
        // and 0 leaves both off.
        screen.vm.setWholePackages(packages > 0);
        screen.vm.setUseCoverage(packages == 2);
        screen.vm.calculate();

        QCOMPARE(screen.vm.errorText(), error);
        // There is either an error or a card, not both or neither, and a history entry is written
        // exactly when there is a card.
        QCOMPARE(screen.vm.hasEstimate(), error.isEmpty());
        QCOMPARE(screen.data().history().size(), std::size_t{error.isEmpty() ? 1u : 0u});
        if (!error.isEmpty()) {
            return;
        }
        QCOMPARE(screen.vm.figureLines().first(), firstFigure);
        QCOMPARE(screen.vm.wasteLine(), waste);
        const auto& entry = screen.data().history().front();
        if (packages > 0) {
            // The package summary is the result and the first step; the per-yard steps follow.
            QCOMPARE(QString::fromStdString(entry.result), firstFigure);
            QCOMPARE(QString::fromStdString(entry.steps.front()), firstFigure);
            // The package summary plus the three steps for volume, weight and cost; without
            // packages just those three.
            QCOMPARE(entry.steps.size(), std::size_t{4});
            // In package mode the card itself shows no steps, though the record has them.
            QVERIFY(screen.vm.steps().isEmpty());
            QVERIFY(entry.formula.starts_with("Packages = round up("));
        } else {
            QCOMPARE(entry.steps.size(), std::size_t{3});
        }
    }

    void failureHidesTheCardAndKeepsTheFields() {
        Screen screen;
        screen.vm.calculate();
        QVERIFY(screen.vm.hasEstimate());
        screen.vm.chooseMode(static_cast<int>(Mode::volume));
        // Choosing another method already hides the card, because its figures belonged to the
        // rectangle.
        QVERIFY(!screen.vm.hasEstimate());
        screen.type("volume", "two");
        screen.vm.calculate();
        QVERIFY(!screen.vm.hasEstimate());
        QCOMPARE(screen.vm.fieldText("volume"), QString("two"));
        // An edit clears the error; the other methods' texts were kept all along.
        screen.type("volume", "2");
        QCOMPARE(screen.vm.errorText(), QString());
        screen.vm.chooseMode(static_cast<int>(Mode::rectangle));
        QCOMPARE(screen.vm.fieldText("length"), QString("20"));
        // One entry from the first estimate; the failed one with "two" added none.
        QCOMPARE(screen.data().history().size(), std::size_t{1});
    }

    void switchesAndEditsHideTheCard() {
        Screen screen;
        // Four changes that each make the shown figures out of date. Each runs against a freshly
        // made card, so one that failed to hide it could not profit from the one before.
        for (const auto& hide : std::vector<std::function<void()>>{
                 [&] { screen.vm.setWholePackages(true); }, [&] { screen.vm.setUseCoverage(true); },
                 [&] { screen.type("waste", "5"); }, [&] { screen.vm.chooseMaterial(2); }}) {
            // Both switches are put back first. With package mode left on, the next calculate()
            // would fail, because no preset here gives a package size, and there would be no card
            // to hide.
            screen.vm.setWholePackages(false);
            screen.vm.setUseCoverage(false);
            screen.vm.calculate();
            QVERIFY(screen.vm.hasEstimate());
            hide();
            QVERIFY(!screen.vm.hasEstimate());
        }
    }

    void customMaterialNamesTheCardAndRecord() {
        MaterialPreset lava;
        lava.pricePerCubicYard = 30;
        // Custom materials are listed after the eight built-in ones, under the key without its
        // "custom:" prefix. The preset for gravel adds no name, because gravel is already in the
        // list.
        Screen screen(Presets().with("custom:Red lava", lava).with("gravel", MaterialPreset{}));
        QCOMPARE(screen.vm.materialNames(),
                 QStringList({"Rock", "Gravel", "Soil", "Compost", "Mulch", "Pine straw", "Sand",
                              "Other", "Red lava"}));
        // Rows 0 to 7 are built in, so 8 is the first custom material.
        screen.vm.chooseMaterial(8);
        QCOMPARE(screen.vm.selectedKey(), QString("custom:Red lava"));
        QCOMPARE(screen.vm.fieldText("price"), QString("30.0"));
        screen.vm.calculate();
        QCOMPARE(screen.vm.estimateTitle(), QString("Red lava estimate"));
        QCOMPARE(screen.data().history().front().inputs.front(), std::string("Material: Red lava"));
    }

    // The screen has fields for price and weight but none for the package size. Saving must
    // therefore carry the stored package figures over, or a save here would wipe what was set in
    // the settings.
    void savePresetRefillsAndKeepsPackageValues() {
        Screen screen(Presets().with("gravel", packagesOf(2, 10)));
        QSignalSpy notices(&screen.vm, &MaterialEstimateWorkbenchViewModel::notice);
        screen.vm.calculate();
        screen.type("price", "45");
        screen.vm.calculate();
        screen.vm.savePreset();
        QCOMPARE(screen.vm.errorText(), QString());
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.front().front().toString(),
                 QString("Saved Gravel material preset locally."));
        // "45" was typed and "45.0" is shown: after the save the fields are filled again from the
        // stored preset. That also hides the card.
        QCOMPARE(screen.vm.fieldText("price"), QString("45.0"));
        // An empty weight is saved as not set rather than as 0.
        QCOMPARE(screen.vm.fieldText("weight"), QString());
        QVERIFY(!screen.vm.hasEstimate());
        const auto* stored = screen.data().materialPresets().find("gravel");
        QVERIFY(stored != nullptr);
        QCOMPARE(stored->pricePerCubicYard, std::optional<double>(45));
        QCOMPARE(stored->poundsPerCubicYard, std::optional<double>());
        QCOMPARE(stored->packageVolume, std::optional<double>(2));
        QCOMPARE(stored->packageCoverage, std::optional<double>(10));

        // Saving the same figures again still shows them as stored.
        screen.type("price", "45");
        screen.vm.savePreset();
        QCOMPARE(screen.vm.fieldText("price"), QString("45.0"));

        // -1 can be read but is not allowed. The refused save leaves the stored 45 in place.
        screen.type("price", "-1");
        screen.vm.savePreset();
        QCOMPARE(screen.vm.errorText(), QString("Preset amounts must be finite and nonnegative."));
        QCOMPARE(screen.data().materialPresets().find("gravel")->pricePerCubicYard,
                 std::optional<double>(45));
        screen.type("price", "x");
        screen.vm.savePreset();
        QCOMPARE(screen.vm.errorText(), QString("Enter a valid number for price per cubic yard."));
        // Two successful saves gave two notices; the two refused ones gave an error text instead.
        QCOMPARE(notices.size(), 2);
    }

    // Before loading there is no document to save into, so savePreset() reports that. Estimates
    // need no storage and go on working.
    void savePresetNeedsStorage() {
        ControllerHarness harness;  // never loaded
        MaterialEstimateWorkbenchViewModel vm;
        vm.setController(harness.model.get());
        QVERIFY(!vm.ready());
        vm.setFieldText("price", "45");
        vm.savePreset();
        QCOMPARE(vm.errorText(), QString("Local storage is not available."));
        // Estimates still work; they are not recorded.
        vm.calculate();
        QVERIFY(vm.hasEstimate());
        QCOMPARE(harness.model->data().history().size(), std::size_t{0});
    }

    // Follows how the fields react to changes of the document: a refill happens when the selected
    // material's own preset changes, and anything else has to leave typed figures alone.
    void refreshFollowsTheStoredPresets() {
        MaterialPreset lava;
        lava.pricePerCubicYard = 30;
        MaterialPreset gravel;
        gravel.poundsPerCubicYard = 2800;
        Screen screen(Presets().with("gravel", gravel).with("custom:Red lava", lava));
        QCOMPARE(screen.vm.fieldText("weight"), QString("2800.0"));

        // A history entry changes nothing on the screen.
        screen.type("weight", "2700");
        screen.vm.calculate();
        QVERIFY(screen.vm.hasEstimate());
        QCOMPARE(screen.vm.fieldText("weight"), QString("2700"));

        // Another material's preset leaves the typed figures alone.
        screen.store("rock", MaterialPreset{});
        QCOMPARE(screen.vm.fieldText("weight"), QString("2700"));
        QVERIFY(screen.vm.hasEstimate());

        // The selected material's preset changed elsewhere: refilled, card hidden.
        gravel.pricePerCubicYard = 52;
        // Just the price is new, yet both fields are refilled, and the typed 2700 gives way to the
        // stored 2800.
        screen.store("gravel", gravel);
        QCOMPARE(screen.vm.fieldText("price"), QString("52.0"));
        QCOMPARE(screen.vm.fieldText("weight"), QString("2800.0"));
        QVERIFY(!screen.vm.hasEstimate());

        // The selected custom material deleted: back to gravel and its preset.
        screen.vm.chooseMaterial(8);
        QCOMPARE(screen.vm.fieldText("price"), QString("30.0"));
        // Red lava has no weight, so the field is emptied and does not keep gravel's 2800.
        QCOMPARE(screen.vm.fieldText("weight"), QString());
        QSignalSpy materials(&screen.vm, &MaterialEstimateWorkbenchViewModel::materialsChanged);
        screen.store("custom:Red lava", std::nullopt);
        QCOMPARE(materials.size(), 1);
        QCOMPARE(screen.vm.materialNames().size(), 8);
        QCOMPARE(screen.vm.selectedKey(), QString("gravel"));
        // The list is one shorter and row 8 is gone. The selection falls back to row 1, gravel,
        // and not to the first row, rock.
        QCOMPARE(screen.vm.materialIndex(), 1);
        QCOMPARE(screen.vm.fieldText("price"), QString("52.0"));
    }

    // An estimate's error is worked out again when what it depends on changes outside the
    // fields: the preset it names, the material, the package switches, the method. A message
    // that no longer holds goes; one that still holds stays; nothing is recorded meanwhile.
    void estimateErrorFollowsItsPreset() {
        // Rock has a package volume but no coverage. Below, the same material thus clears one
        // message and causes the other.
        MaterialPreset rock = packagesOf(4, {});
        Screen screen(Presets().with("rock", rock));
        screen.vm.setWholePackages(true);
        screen.vm.calculate();
        QCOMPARE(screen.vm.errorText(), QString("Set positive package volume in Settings."));

        // Another material's preset changes nothing.
        screen.store("soil", packagesOf(1, {}));
        QCOMPARE(screen.vm.errorText(), QString("Set positive package volume in Settings."));
        // A preset for gravel still without a package volume: the message still holds.
        screen.store("gravel", packagesOf({}, 10));
        QCOMPARE(screen.vm.errorText(), QString("Set positive package volume in Settings."));
        // Its package volume set in the settings: the message goes, and no card appears until
        // the user estimates again.
        screen.store("gravel", packagesOf(2, 10));
        QCOMPARE(screen.vm.errorText(), QString());
        QVERIFY(!screen.vm.hasEstimate());
        screen.vm.calculate();
        QCOMPARE(screen.vm.figureLines().front(),
                 QString("Packages: 25; weight: unknown lb; cost: unknown USD"));

        // The other triggers: the coverage switch, the material, the method, package mode off.
        screen.store("gravel", std::nullopt);
        screen.vm.calculate();
        QCOMPARE(screen.vm.errorText(), QString("Set positive package volume in Settings."));
        // The error is worked out again without a new calculate(), and the message now names the
        // figure that is missing for the new switch setting.
        screen.vm.setUseCoverage(true);
        QCOMPARE(screen.vm.errorText(), QString("Set positive package coverage in Settings."));
        screen.vm.setUseCoverage(false);
        screen.vm.chooseMaterial(0);  // rock has 4 ft³ packages
        QCOMPARE(screen.vm.errorText(), QString());
        screen.vm.setUseCoverage(true);
        screen.vm.calculate();
        QCOMPARE(screen.vm.errorText(), QString("Set positive package coverage in Settings."));
        screen.vm.chooseMode(static_cast<int>(Mode::volume));
        // In volume mode coverage could not work for want of an area either, but the missing
        // preset figure is checked first, so the message stays.
        QCOMPARE(screen.vm.errorText(), QString("Set positive package coverage in Settings."));
        // Without packages the preset is not needed, and the default volume of 2 yd³ makes a valid
        // estimate.
        screen.vm.setWholePackages(false);
        QCOMPARE(screen.vm.errorText(), QString());

        // An error of the fields stays while it holds.
        screen.type("volume", "two");
        screen.vm.calculate();
        // Rock still lacks a coverage, so package mode brings a second fault. The field's error
        // stays, because fields are read before the package figures are checked.
        screen.vm.setWholePackages(true);
        QCOMPARE(screen.vm.errorText(), QString("Enter a valid number for volume."));
        QCOMPARE(screen.vm.errorField(), QString("volume"));
        screen.store("rock", packagesOf(8, {}));
        QCOMPARE(screen.vm.errorText(), QString("Enter a valid number for volume."));
        // A refused save is not an estimate's error: it stays until the user edits.
        screen.type("volume", "2");
        screen.type("price", "-1");
        screen.vm.savePreset();
        QCOMPARE(screen.vm.errorText(), QString("Preset amounts must be finite and nonnegative."));
        screen.vm.setWholePackages(false);
        QCOMPARE(screen.vm.errorText(), QString("Preset amounts must be finite and nonnegative."));
        // The one entry comes from the calculate() that gave 25 packages. Working errors out again
        // records nothing, even where the estimate would have succeeded.
        QCOMPARE(screen.data().history().size(), std::size_t{1});
    }

    // The view model is connected before load(), so its fields start without the preset and must
    // be filled when the document arrives.
    void presetsArriveWhenLoadingEnds() {
        MaterialPreset gravel;
        gravel.pricePerCubicYard = 45;
        ControllerHarness harness;
        harness.seed(LocalData().copyWith({.materialPresets = Presets().with("gravel", gravel)}));
        MaterialEstimateWorkbenchViewModel vm;
        vm.setController(harness.model.get());
        QCOMPARE(vm.fieldText("price"), QString());
        harness.load();
        QCOMPARE(vm.fieldText("price"), QString("45.0"));
    }

    // Metric: fields in m, mm, m², m³, $/m³ and kg/m³; a bare number is in the shown unit, a
    // decimal comma and typed units are read; the card and the record are metric throughout.
    void metricEstimateReadsAndRecordsMetric() {
        Screen screen;
        screen.harness.model->setUnitSystem("metric");
        QVERIFY(screen.vm.metric());
        QStringList units;
        QStringList labels;
        // The model holds all eight fields, also the area and volume fields that rectangle mode
        // hides, so all units are checked in one go.
        for (int row = 0; row < screen.vm.fields()->count(); ++row) {
            const QModelIndex at = screen.vm.fields()->index(row);
            units << at.data(plotwright::ui::FormFieldsModel::UnitRole).toString();
            labels << at.data(plotwright::ui::FormFieldsModel::LabelRole).toString();
        }
        QCOMPARE(units, QStringList({"m", "m", "m²", "mm", "m³", "$/m³", "kg/m³", "%"}));
        QCOMPARE(labels.at(5), QString("Price per cubic meter"));
        QCOMPARE(labels.at(6), QString("Est. weight per cubic meter"));
        QCOMPARE(screen.vm.modeNames().at(2), QString("Already know cubic meters"));
        QVERIFY(screen.vm.assumptions().contains("per cubic meter"));
        // The defaults, converted.
        QCOMPARE(screen.vm.fieldText("length"), QString("6.096"));
        QCOMPARE(screen.vm.fieldText("depth"), QString("76.2"));
        QCOMPARE(screen.vm.fieldText("volume"), QString("1.5291"));

        // The comma is a decimal comma here: 6,5 m × 3,5 m = 22.75 m². In US customary "1,500" is
        // read as fifteen hundred.
        screen.type("length", "6,5");
        screen.type("width", "3,5");
        // The field is in millimeters, but the typed unit wins: 7.5 cm is 0.075 m. 22.75 × 0.075 =
        // 1.70625 m³, which gives 2559.4 kg and $68.25.
        screen.type("depth", "7,5 cm");
        screen.type("price", "40");
        screen.type("weight", "1500");
        screen.vm.calculate();
        QCOMPARE(screen.vm.errorText(), QString());
        QCOMPARE(screen.vm.areaLine(), QString("Area: 22.750 m²"));
        QCOMPARE(screen.vm.volumeLine(), QString("Volume: 1.706 m³"));
        QCOMPARE(screen.vm.figureLines(),
                 QStringList({"Estimated weight: 2559.4 kg", "Estimated material cost: $68.25"}));
        QCOMPARE(screen.vm.steps(), QStringList({"Volume = 22.750 m² × 0.0750 m = 1.706 m³.",
                                                 "Weight = 1.706 m³ × 1500.00 kg/m³.",
                                                 "Cost = 1.706 m³ × 40.00 $/m³."}));
        const auto& entry = screen.data().history().front();
        // A bare number gets the field's unit, and a text with its own unit stands as typed. Price
        // and weight keep their typed form too, "40" and not "40.0" as in US customary.
        QCOMPARE(entry.inputs,
                 (std::vector<std::string>{"Material: Gravel", "Method: rectangle",
                                           "Length: 6,5 m", "Width: 3,5 m", "Depth: 7,5 cm",
                                           "User price: 40 USD/m³",
                                           "User weight estimate: 1500 kg/m³"}));
        QCOMPARE(entry.result, std::string("1.706 m³; 2559.4 kg; $68.25"));
        QCOMPARE(entry.steps, (std::vector<std::string>{"Volume: 1.706 m³", "Weight: 2559.4 kg",
                                                        "Cost: 68.25 USD"}));
        QCOMPARE(entry.formula, std::string("Area × depth = cubic meters; cubic meters × user "
                                            "estimate per cubic meter = weight/cost."));

        // Waste and packages: 2 ft³ bags of 39 lb.
        screen.store("gravel", packagesOf(2, {}));
        MaterialPreset bags = packagesOf(2, {});
        bags.packageWeight = 39;
        screen.store("gravel", bags);
        // The measurements are typed again, with the depth now in millimeters; 75 mm is the same
        // depth as 7,5 cm.
        screen.type("length", "6,5");
        screen.type("width", "3,5");
        screen.type("depth", "75 mm");
        screen.type("waste", "10");
        screen.vm.setWholePackages(true);
        screen.vm.calculate();
        QCOMPARE(screen.vm.errorText(), QString());
        // 1.70625 m³ = 60.255 ft³: 31 bags; with 10 % waste 66.28 ft³: 34 bags.
        QCOMPARE(screen.vm.figureLines().front(),
                 QString("Packages: 31; weight: 548.4 kg; cost: unknown USD"));
        QCOMPARE(screen.vm.wasteLine(), QString("With 10% waste: 1.877 m³; 34 packages"));
        QCOMPARE(screen.data().history().front().inputs.at(4), std::string("Depth: 75 mm"));
    }

    // The metric wording of the field messages: the kind of unit that was typed, the kind that is
    // wanted, and names per cubic meter in place of per cubic yard.
    void metricMessagesNameTheFieldAndKind_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("mass in a length") << "length" << "3 kg"
                                          << "Length: “3 kg” is a mass; enter a length.";
        QTest::newRow("length in a depth") << "depth" << "2 m²"
                                           << "Material depth: “2 m²” is an area; enter a length.";
        QTest::newRow("not a number") << "price" << "x"
                                      << "Enter a valid number for price per cubic meter.";
        // The message has its own name for this field, longer than the label "Est. weight per
        // cubic meter".
        QTest::newRow("weight") << "weight" << "abc"
                                << "Enter a valid number for estimated kilograms per cubic meter.";
    }

    void metricMessagesNameTheFieldAndKind() {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Screen screen;
        // The system is switched before anything is typed, because the switch itself rewrites
        // plain numbers in the fields.
        screen.harness.model->setUnitSystem("metric");
        screen.type(key, text);
        screen.vm.calculate();
        QVERIFY(!screen.vm.hasEstimate());
        QCOMPARE(screen.vm.errorText(), message);
        QCOMPARE(screen.vm.errorField(), key);
    }

    // The units switch writes every plain number anew for the same amount and keeps other texts;
    // the shown card follows; switching back gives the typed figures again.
    void unitsSwitchConvertsTheTexts() {
        Screen screen;
        // Feet and inches are not a plain number, so this text passes through both switches
        // unchanged and is still read as 12.5 ft in metric.
        screen.type("width", "12'6\"");
        screen.type("weight", "1,500");
        screen.type("price", "45");
        screen.vm.calculate();
        // 20 × 12.5 × 0.25 ÷ 27 = 2.315 yd³, which is the 1.770 m³ expected after the switch.
        QCOMPARE(screen.vm.volumeLine(), QString("Volume: 2.315 yd³"));
        screen.harness.model->setUnitSystem("metric");
        QCOMPARE(screen.vm.fieldText("length"), QString("6.096"));
        QCOMPARE(screen.vm.fieldText("width"), QString("12'6\""));
        QCOMPARE(screen.vm.fieldText("depth"), QString("76.2"));
        QCOMPARE(screen.vm.fieldText("area"), QString("18.5806"));
        // 1500 lb × 0.45359237 ÷ 0.764554857984 m³ per yd³ = 889.9146 kg/m³. A price has no mass
        // to convert, so it is just divided: 45 ÷ 0.76455 = 58.8578.
        QCOMPARE(screen.vm.fieldText("weight"), QString("889.9146"));
        QCOMPARE(screen.vm.fieldText("price"), QString("58.8578"));
        QVERIFY(screen.vm.hasEstimate());
        QCOMPARE(screen.vm.volumeLine(), QString("Volume: 1.770 m³"));
        // The same estimate typed in metric.
        screen.vm.calculate();
        QCOMPARE(screen.vm.volumeLine(), QString("Volume: 1.770 m³"));

        screen.type("depth", "7,5 cm");
        screen.harness.model->setUnitSystem("usCustomary");
        QCOMPARE(screen.vm.fieldText("length"), QString("20"));
        QCOMPARE(screen.vm.fieldText("width"), QString("12'6\""));
        // The unit stays, since the text names its own, but the decimal comma becomes a point so
        // that US customary reads it as 7.5.
        QCOMPARE(screen.vm.fieldText("depth"), QString("7.5 cm"));
        // Untouched since the switch: the texts as typed.
        QCOMPARE(screen.vm.fieldText("weight"), QString("1,500"));
        QCOMPARE(screen.vm.fieldText("price"), QString("45"));
        QCOMPARE(screen.vm.modeNames().at(2), QString("Already know cubic yards"));
    }

    // The preset's per-yard figures show per cubic meter; saving in metric stores per-yard
    // figures, and a figure shown as filled is stored exactly as it was.
    void metricPresetFillsAndSavesPerYard() {
        MaterialPreset gravel;
        // More digits than a field shows, so any detour through the shown text would change the
        // stored figure.
        gravel.pricePerCubicYard = 45.123456789;
        gravel.poundsPerCubicYard = 2800;
        Screen screen(Presets().with("gravel", gravel));
        screen.harness.model->setUnitSystem("metric");
        QCOMPARE(screen.vm.fieldText("price"), QString("59.0193"));
        QCOMPARE(screen.vm.fieldText("weight"), QString("1661.174"));
        // The estimate takes the preset's own figures, not the rounded texts: the same cost as
        // in US customary.
        screen.vm.calculate();
        Screen us(Presets().with("gravel", gravel));
        us.vm.calculate();
        const double metricCost = *screen.vm.shownJobLine()->summary.costUsd;
        const double usCost = *us.vm.shownJobLine()->summary.costUsd;
        // The tolerance is relative and leaves room for floating-point noise alone. A price taken
        // from the text "59.0193", with four decimals, could be off by nearly one part in a
        // million and would fail.
        QVERIFY2(qAbs(metricCost - usCost) <= 1e-12 * usCost,
                 qPrintable(QString::number(metricCost - usCost)));
        screen.vm.savePreset();
        const auto* stored = screen.data().materialPresets().find("gravel");
        // Compared exactly: neither field was edited, so the save must store the original figures
        // and not the shown ones converted back.
        QCOMPARE(stored->pricePerCubicYard, std::optional<double>(45.123456789));
        QCOMPARE(stored->poundsPerCubicYard, std::optional<double>(2800));

        screen.type("price", "60");
        screen.vm.savePreset();
        // The preset is looked up again so that it is read from the document as it stands after
        // the save.
        stored = screen.data().materialPresets().find("gravel");
        // $60 per m³ × 0.764554857984 m³ per yd³ = $45.8733 per yd³. This figure went through a
        // conversion, so it gets a small tolerance.
        QVERIFY(qAbs(*stored->pricePerCubicYard - 60 * 0.764554857984) < 1e-9);
        // Editing the price alone does not disturb the weight, which is still exactly 2800.
        QCOMPARE(stored->poundsPerCubicYard, std::optional<double>(2800));
        QCOMPARE(screen.vm.fieldText("price"), QString("60"));
        // Back in US customary the stored figures show as always; one stored from metric shows
        // four decimals, and the estimate still uses the stored figure.
        screen.harness.model->setUnitSystem("usCustomary");
        QCOMPARE(screen.vm.fieldText("weight"), QString("2800.0"));
        QCOMPARE(screen.vm.fieldText("price"), QString("45.8733"));
        screen.vm.calculate();
        const auto line = screen.vm.shownJobLine();
        QVERIFY(line.has_value());
        // The exact comparison shows that the cost comes from the stored price and not from the
        // four decimals in the field.
        QCOMPARE(*line->summary.costUsd, *stored->pricePerCubicYard * *line->summary.quantity);
    }

    // A saved estimate reopens in the current system whichever system recorded it.
    void reuseConvertsRecordsOfTheOtherSystem() {
        Screen screen;
        // An empty answer from reuse() is what the test takes as success. "not entered" lines are
        // accepted as well.
        QVERIFY(screen.vm.reuse({"Material: Rock", "Method: rectangle", "Length: 20 ft",
                                 "Width: 10 ft", "Depth: 3 in", "User price: 45.0 USD/yd³",
                                 "User weight estimate: not entered lb/yd³"})
                    .isEmpty());
        screen.harness.model->setUnitSystem("metric");
        // The record names its units in each line, which is what lets the same lines be read under
        // metric. 200 ft² becomes 18.5806 m² and $45 per yd³ becomes $58.8578 per m³.
        QVERIFY(screen.vm.reuse({"Material: Rock", "Method: areaDepth", "Area: 200 ft²",
                                 "Depth: 3 in", "User price: 45.0 USD/yd³",
                                 "User weight estimate: 1500.0 lb/yd³"})
                    .isEmpty());
        // Mode 1 is the area method, taken from the record's "Method: areaDepth" line.
        QCOMPARE(screen.vm.modeIndex(), 1);
        QCOMPARE(screen.vm.fieldText("area"), QString("18.5806"));
        QCOMPARE(screen.vm.fieldText("depth"), QString("76.2"));
        QCOMPARE(screen.vm.fieldText("price"), QString("58.8578"));
        QCOMPARE(screen.vm.fieldText("weight"), QString("889.9146"));

        // A metric record under metric: the texts as typed.
        QVERIFY(screen.vm.reuse({"Material: Gravel", "Method: rectangle", "Length: 6,5 m",
                                 "Width: 3 m", "Depth: 7,5 cm", "User price: 40 USD/m³",
                                 "User weight estimate: not entered kg/m³"})
                    .isEmpty());
        // The record's meter is the field's own unit and is dropped; the depth's centimeters are
        // not, so that unit stays in the text.
        QCOMPARE(screen.vm.fieldText("length"), QString("6,5"));
        QCOMPARE(screen.vm.fieldText("depth"), QString("7,5 cm"));
        // "not entered" gives an empty field, not that text.
        QCOMPARE(screen.vm.fieldText("weight"), QString());
        screen.vm.calculate();
        // Copied by value, because later estimates change the history it comes from.
        const auto inputs = screen.data().history().front().inputs;

        // ...and under US customary: the same amounts in US units.
        screen.harness.model->setUnitSystem("usCustomary");
        // The recorded lines are strings of the standard library and reuse() takes a QStringList.
        const QStringList lines = [&] {
            QStringList all;
            for (const auto& line : inputs) {
                all << QString::fromStdString(line);
            }
            return all;
        }();
        QVERIFY(screen.vm.reuse(lines).isEmpty());
        // 6.5 m ÷ 0.3048 = 21.3255 ft and 3 m gives 9.8425 ft. The price goes the other way from
        // before: 40 × 0.76455 = 30.5822 per yd³.
        QCOMPARE(screen.vm.fieldText("length"), QString("21.3255"));
        QCOMPARE(screen.vm.fieldText("width"), QString("9.8425"));
        QCOMPARE(screen.vm.fieldText("depth"), QString("7.5 cm"));
        QCOMPARE(screen.vm.fieldText("price"), QString("30.5822"));
        screen.vm.calculate();
        QCOMPARE(screen.vm.errorText(), QString());
        // 6.5 m × 3 m × 0.075 m = 1.4625 m³ = 1.913 yd³.
        QCOMPARE(screen.vm.volumeLine(), QString("Volume: 1.913 yd³"));
    }

    // The session notes the system its texts were typed in and converts them on restore.
    void sessionRestoresUnderTheOtherSystem() {
        Screen screen;
        screen.harness.model->setUnitSystem("metric");
        screen.type("length", "6,5");
        screen.type("depth", "75");
        plotwright::storage::SessionRecord record;
        // Written while the system is still metric. The switch afterwards touches the screen but
        // not the record, so the restore has to do the converting.
        screen.vm.writeSession(record);
        screen.harness.model->setUnitSystem("usCustomary");
        MaterialEstimateWorkbenchViewModel other;
        other.setController(screen.harness.model.get());
        other.readSession(record);
        QCOMPARE(other.fieldText("length"), QString("21.3255"));
        // A bare 75 meant millimeters when it was typed: 75 ÷ 25.4 = 2.9528 in.
        QCOMPARE(other.fieldText("depth"), QString("2.9528"));

        // A US session (no units noted) restores under metric converted.
        plotwright::storage::SessionRecord us;
        other.writeSession(us);
        screen.harness.model->setUnitSystem("metric");
        MaterialEstimateWorkbenchViewModel third;
        third.setController(screen.harness.model.get());
        third.readSession(us);
        // 21.3255 ft is 6.50001 m, which rounds back to 6.5 at four decimals. The depth is less
        // lucky: 2.9528 in × 25.4 = 75.0011 mm.
        QCOMPARE(third.fieldText("length"), QString("6.5"));
        // Four decimals of inches, read back in millimetres.
        QCOMPARE(third.fieldText("depth"), QString("75.0011"));
    }

    // The copied text follows the card line by line and adds the steps and the assumptions under
    // headings of their own.
    void copyEstimateGivesTheCardAsText() {
        Screen screen;
        QSignalSpy notices(&screen.vm, &MaterialEstimateWorkbenchViewModel::notice);
        screen.type("waste", "10");
        screen.vm.calculate();
        screen.vm.copyEstimate();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("Gravel estimate\n"
                         "Area: 200.00 ft²\n"
                         "Volume: 1.852 yd³\n"
                         "With 10% waste: 2.037 yd³\n"
                         "Estimated weight: not entered\n"
                         "Estimated material cost: not entered\n"
                         "\n"
                         "Formula and steps\n"
                         "Volume = 200.00 ft² × 0.2500 ft ÷ 27 = 1.852 yd³.\n"
                         "Weight = 1.852 yd³ × (not entered) lb/yd³.\n"
                         "Cost = 1.852 yd³ × (not entered) $/yd³.\n"
                         "\n"
                         "Assumptions / limitations\n"
                         "Weight is your field estimate per cubic yard, not a measured density "
                         "or material-type lookup. Cost excludes taxes, delivery, waste/overage, "
                         "compaction and bag yields.\n"));
        // One copy gives one notice.
        QCOMPARE(notices.size(), 1);

        // In package mode the card has no steps, so both headings are left out and another
        // assumptions text closes the copy. Without an allowance the waste line is missing too,
        // with no gap in its place.
        Screen packaged(Presets().with("gravel", packagesOf(2, {})));
        packaged.vm.setWholePackages(true);
        packaged.vm.calculate();
        packaged.vm.copyEstimate();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("Gravel estimate\nArea: 200.00 ft²\nVolume: 1.852 yd³\n"
                         "Packages: 25; weight: unknown lb; cost: unknown USD\n"
                         "Whole packages rounded up. Coverage assumes the package specification "
                         "matches the intended application depth. Excludes waste, taxes and "
                         "delivery.\n"));
    }
};

// The clipboard needs a GUI application, so the main function that creates none would not do here.
QTEST_MAIN(MaterialEstimateTest)
#include "material_estimate_test.moc"
