/*
 * Drives the material settings view model as its dialog would, by saving, renaming and removing
 * materials, and checks both what it returns and what ends up in the controller's stored presets.
 * Figures travel as six texts in a fixed field order. They are stored in US customary units and
 * shown in the chosen unit system. A save answers with an error text, empty on success, and the
 * refused saves checked here leave the stored presets as they were. Later tests cover lost storage
 * and the estimate screen that shares the same controller.
 */
#include <QtTest>

#include "ui/material_estimate_workbench_view_model.h"
#include "ui/material_settings_view_model.h"
#include "ui_test_support.h"

using plotwright::storage::LocalData;
using plotwright::storage::MaterialPreset;
using plotwright::ui::MaterialEstimateWorkbenchViewModel;
using plotwright::ui::MaterialPresetListModel;
using plotwright::ui::MaterialSettingsViewModel;
using plotwright::ui::testing::ControllerHarness;

namespace {

// Members are destroyed in reverse order, so vm goes before the harness that owns the model it was
// given. The constructor loads the harness first, so vm starts out with a loaded model.
struct Panel {
    ControllerHarness harness;
    MaterialSettingsViewModel vm;

    Panel() {
        harness.load();
        vm.setController(harness.model.get());
    }

    // One role for every row, in row order, as text; a boolean role therefore reads "true" or
    // "false". The cast is needed because this const method makes vm const as well.
    QStringList column(int role) const {
        QStringList texts;
        auto* model = const_cast<MaterialSettingsViewModel&>(vm).materials();
        for (int row = 0; row < model->rowCount(); ++row) {
            texts.append(model->data(model->index(row), role).toString());
        }
        return texts;
    }
    QStringList keys() const { return column(MaterialPresetListModel::KeyRole); }
    // Reads the stored presets rather than the list model. A built-in that was never saved shows
    // up in keys() but not here.
    std::vector<std::string> storedKeys() const {
        std::vector<std::string> keys;
        for (const auto& [key, preset] : harness.model->data().materialPresets()) {
            keys.push_back(key);
        }
        return keys;
    }
    // Null when nothing is stored under the key. The pointer leads into the model's own data, so a
    // test that needs the figures from before a later save copies the preset.
    const MaterialPreset* stored(const std::string& key) const {
        return harness.model->data().materialPresets().find(key);
    }
};

// One empty text per field, in the order price, density, package weight, volume, coverage and
// package price. An empty text means no figure, which is different from "0".
const QStringList noValues{"", "", "", "", "", ""};

// Same order as the texts given to save, so an index into this list is also a field number. The
// two prices stay in USD.
const QStringList metricLabels{"Bulk price (USD/m³)",   "Bulk density (kg/m³)",
                               "Package weight (kg)",   "Package volume (L)",
                               "Package coverage (m²)", "Package price (USD)"};

// Gravel with every figure, as a US customary user stored it.
MaterialPreset storedGravel(Panel& panel) {
    // The figures are typed in US units, so call this before switching to metric. A failure is
    // only logged, because QCOMPARE leaves with a plain return and cannot be used in a function
    // that returns a value.
    const QString error =
        panel.vm.save("gravel", "Gravel", {"45", "2800", "50", "0.5", "100", "4.99"});
    if (!error.isEmpty()) {
        qWarning() << error;
    }
    return *panel.stored("gravel");
}

}  // namespace

// Tests that need a view model build a fresh one, so no preset carries over from one function or
// data row to the next.
class MaterialSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void freshDocumentListsTheBuiltInMaterials() {
        Panel panel;
        // This order fixes the row numbers used further down: Gravel is row 1, and the first
        // custom material is row 8.
        QCOMPARE(panel.column(MaterialPresetListModel::NameRole),
                 QStringList({"Rock", "Gravel", "Soil", "Compost", "Mulch", "Pine straw", "Sand",
                              "Other"}));
        // Built-ins are listed even though none has a stored preset yet.
        QCOMPARE(panel.column(MaterialPresetListModel::HasPresetRole),
                 QStringList(8, QString("false")));
        QCOMPARE(panel.column(MaterialPresetListModel::CustomRole),
                 QStringList(8, QString("false")));
        // An empty key stands for a material that does not exist yet, here as well as in
        // nameEditable and save.
        QCOMPARE(panel.vm.dialogTitle(""), QString("Add material"));
        QCOMPARE(panel.vm.dialogTitle("gravel"), QString("Edit material"));
        QCOMPARE(panel.vm.nameOf("pineStraw"), QString("Pine straw"));
        QVERIFY(!panel.vm.nameEditable("gravel"));
        QVERIFY(panel.vm.nameEditable(""));
        // A material without a preset still yields six texts, so the dialog's fields can be filled
        // by index.
        QCOMPARE(panel.vm.valueTexts("gravel"), noValues);
    }

    void builtInKeepsItsKeyAndName() {
        Panel panel;
        // For a built-in the typed name is ignored without an error. Six empty texts still store a
        // preset, which is why row 1 reports one afterwards.
        QCOMPARE(panel.vm.save("gravel", "Renamed", noValues), QString());
        QCOMPARE(panel.storedKeys(), std::vector<std::string>{"gravel"});
        QCOMPARE(*panel.stored("gravel"), MaterialPreset{});
        QCOMPARE(panel.column(MaterialPresetListModel::HasPresetRole).at(1), QString("true"));
        // "0" is kept as a figure and comes back as "0.0", while the empty texts stay empty.
        QCOMPARE(panel.vm.save("gravel", "Gravel", {"40", "2800", "", "0.5", "", "0"}), QString());
        QCOMPARE(panel.vm.valueTexts("gravel"),
                 QStringList({"40.0", "2800.0", "", "0.5", "", "0.0"}));
        // Removing a built-in gives no error, yet its preset stays stored.
        QCOMPARE(panel.vm.remove("gravel"), QString());
        QVERIFY(panel.stored("gravel") != nullptr);
    }

    // Each row is tried while "Red lava" already exists. An empty error means the name must be
    // accepted.
    void namesOfNewMaterials_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << ""
                               << "Enter a material name.";
        QTest::newRow("only spaces") << "   "
                                     << "Enter a material name.";
        QTest::newRow("built-in") << "Gravel"
                                  << "Material name already exists.";
        QTest::newRow("built-in, other case") << "PINE STRAW"
                                              << "Material name already exists.";
        // Matches "Red lava" only once the outer spaces are dropped and letter case is ignored.
        QTest::newRow("custom, other case") << " red LAVA "
                                            << "Material name already exists.";
        QTest::newRow("new") << "Basalt"
                             << "";
    }

    void namesOfNewMaterials() {
        QFETCH(QString, name);
        QFETCH(QString, error);
        Panel panel;
        QCOMPARE(panel.vm.save("", "Red lava", noValues), QString());
        QCOMPARE(panel.vm.save("", name, noValues), error);
        // A refused name leaves just "Red lava"; an accepted one makes two.
        QCOMPARE(panel.storedKeys().size(), error.isEmpty() ? 2u : 1u);
    }

    void renamingMovesToTheEnd() {
        Panel panel;
        QCOMPARE(panel.vm.save("", "  Red lava ", noValues), QString());
        // The outer spaces are trimmed before the key is built, and index 8 is the first row after
        // the eight built-ins.
        QCOMPARE(panel.keys().at(8), QString("custom:Red lava"));
        QCOMPARE(panel.column(MaterialPresetListModel::CustomRole).at(8), QString("true"));
        QCOMPARE(panel.vm.save("", "Basalt", noValues), QString());
        // Its own entry is not compared: a change of letter case is a rename.
        QCOMPARE(panel.vm.save("custom:Red lava", "red lava", {"12", "", "", "", "", ""}),
                 QString());
        // The rename dropped the old key and appended the new one, so Basalt, though added later,
        // now comes first.
        QCOMPARE(panel.storedKeys(),
                 (std::vector<std::string>{"custom:Basalt", "custom:red lava"}));
        QCOMPARE(panel.stored("custom:red lava")->pricePerCubicYard, std::optional<double>(12));
        // Saved under the same key: keeps its place, no name check.
        QCOMPARE(panel.vm.save("custom:Basalt", "Basalt", {"5", "", "", "", "", ""}), QString());
        QCOMPARE(panel.storedKeys(),
                 (std::vector<std::string>{"custom:Basalt", "custom:red lava"}));
        // Renaming onto another material fails and changes nothing.
        QCOMPARE(panel.vm.save("custom:Basalt", "Soil", noValues),
                 QString("Material name already exists."));
        QCOMPARE(panel.vm.remove("custom:Basalt"), QString());
        QCOMPARE(panel.storedKeys(), std::vector<std::string>{"custom:red lava"});
        // Eight built-ins plus the one custom material left.
        QCOMPARE(panel.keys().size(), 9);
    }

    void invalidValues_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QStringList labels = MaterialSettingsViewModel::valueLabels();
        // Pins the labels before the loop relies on their order, since the index of a label serves
        // as the field number below.
        QCOMPARE(labels, QStringList({"Bulk price (USD/yd³)", "Bulk density (lb/yd³)",
                                      "Package weight (lb)", "Package volume (ft³)",
                                      "Package coverage (ft²)", "Package price (USD)"}));
        for (int i = 0; i < labels.size(); ++i) {
            const QString invalid = "Invalid " + labels[i];
            const QByteArray name = labels[i].toUtf8();
            QTest::addRow("%s: -1", name.constData()) << i << "-1" << invalid;
            QTest::addRow("%s: abc", name.constData()) << i << "abc" << invalid;
            // Too large for a double, so it must be refused and not stored as infinity.
            QTest::addRow("%s: 1e999", name.constData()) << i << "1e999" << invalid;
            // Zero is no package size; for every other value it is a figure.
            QTest::addRow("%s: 0", name.constData())
                << i << "0" << (i == 3 || i == 4 ? invalid : QString());
            // Negative zero equals zero, so it follows the rule for "0" and not the one for "-1".
            // Only package volume (3) and coverage (4) refuse it; a package weight of zero is
            // accepted.
            QTest::addRow("%s: -0", name.constData())
                << i << "-0" << (i == 3 || i == 4 ? invalid : QString());
        }
    }

    // Fills a single field, so the error can only come from that one, and checks that a refused
    // figure stores no material at all.
    void invalidValues() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, error);
        Panel panel;
        QStringList texts = noValues;
        texts[field] = text;
        QCOMPARE(panel.vm.save("", "Red lava", texts), error);
        QCOMPARE(panel.stored("custom:Red lava") != nullptr, error.isEmpty());
    }

    // Units of each field's kind are converted, sums evaluated; a wrong kind is named.
    void typedUnitsAndSums() {
        Panel panel;
        // One bad field refuses the whole save. The next call proves it: it uses the same name as
        // a new material and would fail as a duplicate had this one stored anything.
        QCOMPARE(panel.vm.save("", "Red lava",
                               {"30+8", "1200 kg/m³", "18.14369480 kg", "0.5*4", "100 m²", "4,99"}),
                 QString("Package price (USD): in “4,99” a comma can only separate thousands, as "
                         "in 1,250.5; use a point for decimals."));
        QCOMPARE(panel.vm.save("", "Red lava",
                               {"30+8", "1200 kg/m³", "18.14369480 kg", "0.5*4", "100 m²", "4.99"}),
                 QString());
        const auto* preset = panel.stored("custom:Red lava");
        QVERIFY(preset != nullptr);
        QCOMPARE(*preset->pricePerCubicYard, 38.0);
        // 1200 kg/m³ × 0.764554857984 m³ per yd³ ÷ 0.45359237 kg per lb gives about 2022.666
        // lb/yd³.
        QCOMPARE(*preset->poundsPerCubicYard, 2022.66592266709);
        QCOMPARE(*preset->packageWeight, 40.0);
        QCOMPARE(*preset->packageVolume, 2.0);
        // 100 m² ÷ 0.09290304 m² per ft² gives about 1076.391 ft².
        QCOMPARE(*preset->packageCoverage, 1076.39104167097);
        QCOMPARE(panel.vm.save("custom:Red lava", "Red lava", {"", "", "40 ft", "", "", ""}),
                 QString("Package weight (lb): “40 ft” is a length; enter a mass."));
        // In US customary the volume field takes a plain number only, so the message differs from
        // the one for weight. In metric the same field does accept units.
        QCOMPARE(panel.vm.save("custom:Red lava", "Red lava", {"", "", "", "2 ft", "", ""}),
                 QString("Package volume (ft³): “2 ft” has a unit; enter a plain number."));
    }

    // Every field in metric units, converted by the exact definitions (1 yd³ = 0.764554857984 m³,
    // 1 lb = 0.45359237 kg, 1 ft = 0.3048 m); back in US customary every text is as before.
    void metricShowsConvertedFigures() {
        Panel panel;
        storedGravel(panel);
        // The spy has to be connected before the switch, or it would miss the signal it counts.
        QSignalSpy labelsChanged(&panel.vm, &MaterialSettingsViewModel::unitSystemChanged);
        panel.harness.model->setUnitSystem("metric");
        QCOMPARE(labelsChanged.count(), 1);
        QVERIFY(panel.vm.metric());
        QCOMPARE(panel.vm.property("valueLabels").toStringList(), metricLabels);
        // A price per volume is divided by the size of the yard: 45 ÷ 0.764554857984 is 58.8578.
        // Volume goes from 0.5 ft³ to 14.1584 L, and the package price is not converted.
        QCOMPARE(panel.vm.valueTexts("gravel"),
                 QStringList({"58.8578", "1661.174", "22.6796", "14.1584", "9.2903", "4.99"}));
        QCOMPARE(panel.vm.valueTexts("soil"), noValues);
        QCOMPARE(panel.column(MaterialPresetListModel::HasPresetRole).at(1), QString("true"));

        panel.harness.model->setUnitSystem("usCustomary");
        QVERIFY(!panel.vm.metric());
        // The property follows the unit system, while the static function gives the US labels.
        QCOMPARE(panel.vm.property("valueLabels").toStringList(),
                 MaterialSettingsViewModel::valueLabels());
        QCOMPARE(panel.vm.valueTexts("gravel"),
                 QStringList({"45.0", "2800.0", "50.0", "0.5", "100.0", "4.99"}));
    }

    // Opening and saving in metric keeps every figure exactly; a changed text alone converts.
    void metricSaveKeepsUnchangedFigures() {
        Panel panel;
        const MaterialPreset before = storedGravel(panel);
        // Figures too large for metric units are shown as stored, and kept.
        QCOMPARE(panel.vm.save("", "Huge", {"1.7e308", "", "", "1e308", "", ""}), QString());
        panel.harness.model->setUnitSystem("metric");
        // Converting would pass the largest double, about 1.797e308: 1.7e308 ÷ 0.7646 is about
        // 2.2e308, and 1e308 ft³ is about 2.8e309 L.
        QCOMPARE(panel.vm.valueTexts("custom:Huge"),
                 QStringList({"1.7e+308", "", "", "1e+308", "", ""}));
        QCOMPARE(panel.vm.save("custom:Huge", "Huge", panel.vm.valueTexts("custom:Huge")),
                 QString());
        QCOMPARE(panel.stored("custom:Huge")->pricePerCubicYard, std::optional<double>(1.7e308));
        QCOMPARE(panel.stored("custom:Huge")->packageVolume, std::optional<double>(1e308));
        QStringList texts = panel.vm.valueTexts("gravel");
        QCOMPARE(panel.vm.save("gravel", "Gravel", texts), QString());
        // The shown texts are rounded, so converting them back would drift: 58.8578 ×
        // 0.764554857984 is about 45.00002, not 45. Equality holds only because an unchanged text
        // keeps the stored figure.
        QCOMPARE(*panel.stored("gravel"), before);
        // Surrounding spaces are no change either.
        texts[1] = " " + texts[1] + " ";
        texts[0] = "60";
        QCOMPARE(panel.vm.save("gravel", "Gravel", texts), QString());
        MaterialPreset expected = before;
        // 60 USD/m³ × 0.764554857984 m³ per yd³. The padded density must stay at its stored 2800.
        expected.pricePerCubicYard = 45.87329147904;
        QCOMPARE(*panel.stored("gravel"), expected);

        // A renamed custom material keeps its figures too.
        QCOMPARE(panel.vm.save("", "Red lava", texts), QString());
        // Copied by value, because the rename below removes the entry under this key.
        const MaterialPreset lava = *panel.stored("custom:Red lava");
        QCOMPARE(
            panel.vm.save("custom:Red lava", "Lava rock", panel.vm.valueTexts("custom:Red lava")),
            QString());
        QCOMPARE(*panel.stored("custom:Lava rock"), lava);
    }

    // Typed units of each field's kind, sums and decimal commas, read in the metric units the
    // fields show and stored in US figures; a unit of the wrong kind names the field as metric
    // shows it, and a refused figure stores nothing.
    void metricEntries_data() {
        // The stored column holds the expected US figure. Refused rows put 0.0 there, which is not
        // compared.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("error");
        const auto accepted = [](const char* name, int field, const char* text, double stored) {
            QTest::newRow(name) << field << text << stored << QString();
        };
        const auto refused = [](const char* name, int field, const char* text, const char* error) {
            QTest::newRow(name) << field << text << 0.0 << QString(error);
        };
        // The sum is worked out first and then converted: 50 × 0.764554857984.
        accepted("price sum", 0, "45+5", 38.2277428992);
        // A single comma is a decimal point here, whereas the US customary test refuses "4,99".
        accepted("price comma", 0, "58,8578", 58.8578 * 0.764554857984);
        accepted("density", 1, "1661,174", 1661.174 / 0.45359237 * 0.764554857984);
        // A typed unit overrides the one in the label, so a figure already in lb/yd³ is stored as
        // it stands.
        accepted("density in lb/yd³", 1, "2800 lb/yd³", 2800.0);
        accepted("weight", 2, "20 + 2,5", 22.5 / 0.45359237);
        accepted("weight in lb", 2, "50 lb", 50.0);
        // 14.5 L ÷ 28.316846592 L per ft³.
        accepted("volume", 3, "14,5", 0.5120626674615845);
        accepted("volume in ft³", 3, "2 ft³", 2.0);
        accepted("volume in m³", 3, "0,05 m3", 0.05 / (0.3048 * 0.3048 * 0.3048));
        accepted("coverage", 4, "9,290304", 100.0);
        accepted("coverage in sq ft", 4, "10 sq ft", 10.0);
        accepted("package price", 5, "4,99", 4.99);
        refused("price with a unit", 0, "5 kg",
                "Bulk price (USD/m³): “5 kg” has a unit; enter a plain number.");
        refused("density as a mass", 1, "5 kg",
                "Bulk density (kg/m³): “5 kg” is a mass; enter a mass per volume.");
        refused("weight as a length", 2, "40 ft",
                "Package weight (kg): “40 ft” is a length; enter a mass.");
        refused("volume as an area", 3, "2 m²",
                "Package volume (L): “2 m²” is an area; enter a volume.");
        refused("coverage as a length", 4, "3 m",
                "Package coverage (m²): “3 m” is a length; enter an area.");
        refused("package price with a unit", 5, "5 L",
                "Package price (USD): “5 L” has a unit; enter a plain number.");
        // Read as 0.0 with a decimal comma, so it falls under the rule that a package volume
        // cannot be zero.
        refused("zero volume", 3, "0,0", "Invalid Package volume (L)");
        refused("zero coverage", 4, "0 ft²", "Invalid Package coverage (m²)");
        refused("negative", 2, "-1", "Invalid Package weight (kg)");
        refused("not a number", 0, "abc", "Invalid Bulk price (USD/m³)");
        // Finite in kilograms, past the largest number in pounds.
        refused("overflow", 2, "1e308", "Invalid Package weight (kg)");
    }

    void metricEntries() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(double, stored);
        QFETCH(QString, error);
        Panel panel;
        // The switch must come before the save, because the texts are read in the units in force
        // at that moment.
        panel.harness.model->setUnitSystem("metric");
        QStringList texts = noValues;
        texts[field] = text;
        QCOMPARE(panel.vm.save("", "Red lava", texts), error);
        const MaterialPreset* preset = panel.stored("custom:Red lava");
        QCOMPARE(preset != nullptr, error.isEmpty());
        if (preset == nullptr) {
            return;
        }
        // Must keep the field order of the texts, since the index is compared with the field
        // number.
        const std::optional<double> values[] = {
            preset->pricePerCubicYard, preset->poundsPerCubicYard, preset->packageWeight,
            preset->packageVolume,     preset->packageCoverage,    preset->packagePrice};
        for (int i = 0; i < 6; ++i) {
            // Only the field that was typed may hold a figure; the other five stay unset, not
            // zero.
            QCOMPARE(values[i].has_value(), i == field);
        }
        // The tolerance is relative, as the expected value may be multiplied and divided in
        // another order than the stored one. A failure prints 17 digits, enough to tell two
        // doubles apart.
        QVERIFY2(std::abs(*values[field] - stored) <= 1e-12 * stored,
                 qPrintable(QString::number(*values[field], 'g', 17)));
    }

    void nothingChangesBeforeLoading() {
        // Panel is not used here because its constructor loads the harness.
        ControllerHarness harness;
        MaterialSettingsViewModel vm;
        vm.setController(harness.model.get());
        QVERIFY(!vm.ready());
        QCOMPARE(vm.save("", "Red lava", noValues), QString("Local storage is not available."));
        QVERIFY(harness.model->data().materialPresets().empty());
    }

    // Storage lost after loading: an edit, a rename and a delete each say so and change nothing.
    void nothingChangesWhileStorageIsUnavailable() {
        const QString message("Local storage is not available.");
        Panel panel;
        QCOMPARE(panel.vm.save("", "Red lava", {"30", "", "", "", "", ""}), QString());
        panel.harness.loseStorage();
        QVERIFY(!panel.vm.ready());
        QCOMPARE(panel.vm.save("custom:Red lava", "Red lava", {"35", "", "", "", "", ""}), message);
        QCOMPARE(panel.vm.save("custom:Red lava", "Basalt", noValues), message);
        QCOMPARE(panel.vm.remove("custom:Red lava"), message);
        // The presets in memory must match the state before the loss: the old key, and 30 rather
        // than 35.
        QCOMPARE(panel.storedKeys(), std::vector<std::string>{"custom:Red lava"});
        QCOMPARE(panel.stored("custom:Red lava")->pricePerCubicYard, std::optional<double>(30));
    }

    void estimateScreenFollowsTheDatabase() {
        Panel panel;
        MaterialEstimateWorkbenchViewModel screen;
        // Both view models share one model, so a save through the settings has to reach this
        // screen without any further call.
        screen.setController(panel.harness.model.get());
        QCOMPARE(panel.vm.save("", "Red lava", {"30", "", "", "", "", ""}), QString());
        QCOMPARE(screen.materialNames().last(), QString("Red lava"));
        screen.chooseMaterial(8);
        QCOMPARE(screen.fieldText("price"), QString("30.0"));
        QCOMPARE(panel.vm.save("custom:Red lava", "Lava rock", {"30", "", "", "", "", ""}),
                 QString());
        // The rename replaced the key the screen had selected, so the selection falls back to
        // gravel. Gravel has no stored preset here, which is why the price field ends up empty.
        QCOMPARE(screen.selectedKey(), QString("gravel"));
        QCOMPARE(screen.materialNames().last(), QString("Lava rock"));
        QCOMPARE(screen.fieldText("price"), QString());
    }
};

// No window is opened, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(MaterialSettingsTest)
#include "material_settings_test.moc"
