/*
 * Checks the view models behind the settings screens against a real controller and document,
 * without any QML. A test usually writes the stored file first, attaches a page to the harness's
 * model and then calls load(), because what the page shows and accepts depends on whether the
 * document has been read. Choices made on the page go through the model to the controller, and the
 * tests read them back from either end. Signal spies check how finely changes are announced: one
 * signal for one changed value or row, and no list reset. A count of pending work in the harness's
 * executor shows whether a refused choice still queued a save.
 */
#include <QSignalSpy>
#include <QtTest>
#include <fstream>
#include <string>

#include "ui/material_settings_view_model.h"
#include "ui/settings_view_model.h"
#include "ui_test_support.h"

using plotwright::ui::CalculatorVisibilityModel;
using plotwright::ui::IrrigationPresetListModel;
using plotwright::ui::MaterialPresetListModel;
using plotwright::ui::MaterialSettingsViewModel;
namespace storage = plotwright::storage;
using plotwright::ui::SettingsViewModel;
using plotwright::ui::testing::ControllerHarness;

namespace {

// The group and row of a calculator among the settings switches; {-1, -1} when absent.
std::pair<int, int> rowOf(const SettingsViewModel& page, const QString& id) {
    // Searches by calculator id alone and stops at the first match, so the numbers returned are
    // positions in the page's current groups and rows, not fixed identities.
    const auto& groups = page.visibilityGroups();
    for (int g = 0; g < groups.size(); ++g) {
        auto* group = groups[g];
        for (int row = 0; row < group->rowCount(); ++row) {
            if (group->data(group->index(row), CalculatorVisibilityModel::CalculatorIdRole) == id) {
                return {g, row};
            }
        }
    }
    return {-1, -1};
}

// The id must belong to a listed calculator: for an unknown one rowOf gives -1, which is outside
// the range at() accepts.
bool shown(const SettingsViewModel& page, const QString& id) {
    const auto [g, row] = rowOf(page, id);
    auto* group = page.visibilityGroups().at(g);
    return group->data(group->index(row), CalculatorVisibilityModel::ShownRole).toBool();
}

// Reads one role from top to bottom, so comparing the result checks row order as well as content.
// A value that is not set comes out as an empty string.
QStringList column(const QAbstractItemModel& model, int role) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts.append(model.data(model.index(row, 0), role).toString());
    }
    return texts;
}

}  // namespace

// Qt Test runs each private slot as a test of its own. The class has no fields, so nothing carries
// over from one test to the next, and a new test has to build its own harness and page.
class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void loadingThenLoaded() {
        ControllerHarness harness;
        SettingsViewModel page;
        page.setController(harness.model.get());
        QVERIFY(page.statusVisible());
        QCOMPARE(page.statusText(), QString("Loading local storage..."));
        QVERIFY(!page.ready());
        // Made before the load, these three choices must be dropped, not kept for later. Nothing
        // is queued now, and after the load the theme is still Green, where a remembered pick of
        // index 1 would have made it Blue.
        page.chooseTheme(1);
        page.chooseDecimals(0);
        page.setCalculatorVisible("Irrigation/Water usage", false);
        QCOMPARE(harness.executor.pendingWork(), std::size_t{0});
        harness.load();
        QVERIFY(page.ready());
        QVERIFY(!page.statusVisible());
        QCOMPARE(harness.model->themeName(), QString("Green"));
    }

    void storageUnavailableKeepsControlsOff() {
        ControllerHarness harness;
        // The stream is a temporary that is closed at the end of this statement, so the damaged
        // text is on disk before load() reads it. No backup exists here, which is what separates
        // this case from the recovery test below.
        std::ofstream(harness.folder.filePath("state_v1.json").toStdString()) << "{ damaged";
        SettingsViewModel page;
        page.setController(harness.model.get());
        harness.load();
        QVERIFY(!page.ready());
        QVERIFY(page.statusText().startsWith("Local storage unavailable: "));
        page.chooseTheme(2);
        // Runs anything the refused pick might have queued before the theme is checked, so a late
        // change to Purple (index 2) would show up too.
        harness.executor.runAll();
        QCOMPARE(harness.model->themeName(), QString("Green"));
    }

    void recoveryNoticeWithWorkingControls() {
        ControllerHarness harness;
        harness.seed(plotwright::storage::LocalData().copyWith({.decimals = 4}));
        harness.seed(
            plotwright::storage::LocalData().copyWith({.decimals = 6}));  // first becomes backup
        std::ofstream(harness.folder.filePath("state_v1.json").toStdString()) << "not json";
        SettingsViewModel page;
        page.setController(harness.model.get());
        harness.load();
        QCOMPARE(page.statusText(),
                 QString("Recovered older local data from backup. Check saved history."));
        QVERIFY(page.ready());
        QCOMPARE(page.decimalsIndex(), 3);  // 4 from the backup
        // The page takes positions in the drop-down, not digit counts: with the choices 0, 2, 3, 4
        // and 6, index 1 means 2 decimals.
        page.chooseDecimals(1);
        QCOMPARE(harness.model->decimals(), 2);
    }

    void unknownStoredThemeShowsGreenAndStaysStored() {
        ControllerHarness harness;
        harness.seed(plotwright::storage::LocalData().copyWith({.themeName = std::string("Teal")}));
        SettingsViewModel page;
        page.setController(harness.model.get());
        // Connected before the load, so the single signal counted is the one that the load itself
        // causes.
        QSignalSpy recreated(&page, &SettingsViewModel::themeChanged);
        harness.load();
        QCOMPARE(recreated.count(), 1);
        // Index 0 is only what the drop-down falls back to for a name it does not know. The stored
        // name stays Teal until the user picks a theme.
        QCOMPARE(page.themeIndex(), 0);
        QCOMPARE(page.storedThemeName(), QString("Teal"));
        page.chooseTheme(3);
        QCOMPARE(harness.model->themeName(), QString("Orange"));
        QCOMPARE(page.themeIndex(), 3);
    }

    // No choice and an unknown text both show (and draw) Light; only a pick writes one.
    void colorSchemeChoiceIsStoredOnlyWhenPicked() {
        ControllerHarness harness;
        harness.seed(
            plotwright::storage::LocalData().copyWith({.colorScheme = std::string("sepia")}));
        SettingsViewModel page;
        page.setController(harness.model.get());
        QSignalSpy recreated(&page, &SettingsViewModel::colorSchemeChanged);
        QCOMPARE(SettingsViewModel::colorSchemeLabels(),
                 (QStringList{"Light", "Dark", "Follow system"}));
        page.chooseColorScheme(1);  // not ready: refused
        QCOMPARE(harness.model->colorScheme(), QString());
        harness.load();
        QCOMPARE(recreated.count(), 1);
        QCOMPARE(page.colorSchemeIndex(), 0);
        QCOMPARE(harness.model->colorScheme(), QString("sepia"));
        page.chooseColorScheme(2);
        QCOMPARE(harness.model->colorScheme(), QString("system"));
        QCOMPARE(page.colorSchemeIndex(), 2);
        page.chooseColorScheme(1);
        QCOMPARE(page.colorSchemeIndex(), 1);
        QCOMPARE(harness.model->controller().data().colorScheme(),
                 std::optional<std::string>("dark"));
        // There are three labels, so 3 is one past the last index. The pick is ignored and Dark
        // stays selected.
        page.chooseColorScheme(3);
        QCOMPARE(page.colorSchemeIndex(), 1);
        page.chooseColorScheme(0);
        QCOMPARE(harness.model->colorScheme(), QString("light"));
        // One signal from the load and one for each accepted pick (2, 1, 0) make four. The two
        // refused picks, before the load and out of range, add none.
        QCOMPARE(recreated.count(), 4);
    }

    void choicesOffered() {
        QCOMPARE(SettingsViewModel::themeNames(),
                 (QStringList{"Green", "Blue", "Purple", "Orange", "Red", "Gray"}));
        QCOMPARE(SettingsViewModel::decimalsLabels(), (QStringList{"0", "2", "3", "4", "6"}));
        // No controller is attached: the groups and their rows exist without a loaded document.
        SettingsViewModel page;
        const auto& groups = page.visibilityGroups();
        QCOMPARE(groups.size(), 3);
        QStringList titles;
        QList<int> counts;
        for (CalculatorVisibilityModel* object : groups) {
            auto* group = qobject_cast<CalculatorVisibilityModel*>(object);
            QVERIFY(group != nullptr);
            titles.append(group->title());
            counts.append(group->rowCount());
        }
        QCOMPARE(titles, (QStringList{"Irrigation", "Landscape Design", "Fertilizer & Nutrients"}));
        QCOMPARE(counts, (QList<int>{6, 6, 15}));
        // Ids start with "Landscape/" while the group's title is "Landscape Design", so an id's
        // prefix cannot be used to look up a group by title.
        QCOMPARE(rowOf(page, "Landscape/Material quantity, weight & cost").first, 1);
    }

    void switchesHideAndShowById() {
        ControllerHarness harness;
        harness.load();
        // Here the page is attached after the load, so setController itself has to take over the
        // state of a document that is already loaded.
        SettingsViewModel page;
        page.setController(harness.model.get());
        const QString id = "Fertilizer/Granular spreader application";
        QVERIFY(shown(page, id));
        auto* group = page.visibilityGroups()[2];
        QSignalSpy rowChanges(group, &QAbstractItemModel::dataChanged);
        page.setCalculatorVisible(id, false);
        QCOMPARE(harness.model->hiddenCalculators(), QStringList{id});
        QVERIFY(!shown(page, id));
        // Only the switch that moved is told.
        QCOMPARE(rowChanges.count(), 1);
        // The first argument of dataChanged is the top-left index. Its row is compared with the
        // place rowOf finds, so a signal for the wrong switch fails even though the count is
        // right.
        QCOMPARE(rowChanges[0][0].value<QModelIndex>().row(), rowOf(page, id).second);
        page.setCalculatorVisible(id, true);
        QVERIFY(harness.model->hiddenCalculators().isEmpty());
        QVERIFY(shown(page, id));
    }

    void decimalsFromAnotherScreenRecreateTheDropDown() {
        ControllerHarness harness;
        harness.load();
        SettingsViewModel page;
        page.setController(harness.model.get());
        QSignalSpy recreated(&page, &SettingsViewModel::decimalsChanged);
        // Changes the model directly, past the page, as another screen would. The theme change
        // below must leave decimalsChanged silent.
        harness.model->setDecimals(0);
        QCOMPARE(recreated.count(), 1);
        QCOMPARE(page.decimalsIndex(), 0);
        harness.model->setTheme("Blue");
        QCOMPARE(recreated.count(), 1);
    }

    void materialPresetsListBuiltInsThenCustomRowByRow() {
        ControllerHarness harness;
        harness.load();
        MaterialSettingsViewModel page;
        page.setController(harness.model.get());
        MaterialPresetListModel& materials = *page.materials();
        storage::LocalDataController& local = harness.model->controller();
        QCOMPARE(column(materials, MaterialPresetListModel::NameRole),
                 (QStringList{"Rock", "Gravel", "Soil", "Compost", "Mulch", "Pine straw", "Sand",
                              "Other"}));
        QSignalSpy inserted(&materials, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&materials, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&materials, &QAbstractItemModel::modelReset);

        local.setMaterialPreset("custom:Red lava",
                                storage::MaterialPreset{.pricePerCubicYard = 42.5});
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(materials.rowCount(), 9);
        // The eight built-ins take rows 0 to 7, so the first custom material is row 8. This index
        // is a plain one and is only good until rows are next added or removed.
        const QModelIndex lava = materials.index(8);
        QCOMPARE(lava.data(MaterialPresetListModel::NameRole).toString(), QString("Red lava"));
        QCOMPARE(lava.data(MaterialPresetListModel::KeyRole).toString(),
                 QString("custom:Red lava"));
        QVERIFY(lava.data(MaterialPresetListModel::CustomRole).toBool());
        QCOMPARE(lava.data(MaterialPresetListModel::PricePerCubicYardRole).toDouble(), 42.5);
        // A price that was never entered reads as an invalid QVariant, not as 0, so a screen can
        // tell blank from zero.
        QVERIFY(!lava.data(MaterialPresetListModel::PoundsPerCubicYardRole).isValid());

        // A preset under a built-in name adds no row: it changes that row only.
        local.setMaterialPreset("gravel", storage::MaterialPreset{.poundsPerCubicYard = 2800.0});
        QCOMPARE(materials.rowCount(), 9);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][0].value<QModelIndex>().row(), 1);

        // Passing no preset removes the entry, and a custom material's row goes with it.
        local.setMaterialPreset("custom:Red lava", std::nullopt);
        QCOMPARE(materials.rowCount(), 8);
        QCOMPARE(reset.count(), 0);
    }

    // A large database changes row by row too: a renamed material leaves its row and comes back
    // at the end, a changed preset announces its own row, and nothing resets the list.
    void largeMaterialDatabaseChangesRowByRow() {
        constexpr int count = 20000;
        storage::LocalData::MaterialPresets presets;
        // Inserted in number order, which the list keeps: Material i stands at row 8 + i, after
        // the built-ins.
        for (int i = 0; i < count; ++i) {
            presets.insertOrAssign("custom:Material " + std::to_string(i),
                                   storage::MaterialPreset{.packageVolume = 0.5});
        }
        ControllerHarness harness;
        harness.seed(storage::LocalData().copyWith({.materialPresets = std::move(presets)}));
        harness.load();
        MaterialSettingsViewModel page;
        page.setController(harness.model.get());
        MaterialPresetListModel& materials = *page.materials();
        QCOMPARE(materials.rowCount(), 8 + count);
        QCOMPARE(materials.index(8 + 1234).data(MaterialPresetListModel::NameRole).toString(),
                 QString("Material 1234"));
        QSignalSpy removed(&materials, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&materials, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&materials, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&materials, &QAbstractItemModel::modelReset);

        // The key is built from the name, so renaming replaces one key by another. The values go
        // by position: the fourth is the package volume and the first, used further down, the
        // price per cubic yard. An empty string returned means success.
        QCOMPARE(page.save("custom:Material 1234", "Red lava", {"", "", "", "0.75"}), QString());
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed[0][1].toInt(), 8 + 1234);
        QCOMPARE(removed[0][2].toInt(), 8 + 1234);
        QCOMPARE(inserted.count(), 1);
        // The new row is added while the old one is still there: rows 0 to 20007 exist, so it goes
        // in at 20008. Removing row 1242 then moves it up to 20007, where it is read below.
        QCOMPARE(inserted[0][1].toInt(), 8 + count);
        QCOMPARE(materials.rowCount(), 8 + count);
        const QModelIndex last = materials.index(8 + count - 1);
        QCOMPARE(last.data(MaterialPresetListModel::KeyRole).toString(), QString("custom:Red lava"));
        QCOMPARE(last.data(MaterialPresetListModel::PackageVolumeRole).toDouble(), 0.75);
        QCOMPARE(materials.index(8 + 1234).data(MaterialPresetListModel::NameRole).toString(),
                 QString("Material 1235"));

        // Material 5000 began at row 5008 and moved up to 5007 when the row above it was removed,
        // hence 8 + 4999 below.
        QCOMPARE(page.save("custom:Material 5000", "Material 5000", {"45"}), QString());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][0].value<QModelIndex>().row(), 8 + 4999);
        QCOMPARE(changed[0][1].value<QModelIndex>().row(), 8 + 4999);
        QCOMPARE(materials.index(8 + 4999).data(MaterialPresetListModel::PricePerCubicYardRole),
                 QVariant(45.0));
        // A save replaces the whole preset: the volume of 0.5 it was seeded with is gone because
        // only a price was given.
        QVERIFY(!materials.index(8 + 4999)
                     .data(MaterialPresetListModel::PackageVolumeRole)
                     .isValid());
        QCOMPARE(reset.count(), 0);
    }

    void irrigationComponentsFollowTheDocument() {
        ControllerHarness harness;
        harness.load();
        SettingsViewModel page;
        page.setController(harness.model.get());
        IrrigationPresetListModel& components = *page.irrigationComponents();
        QCOMPARE(components.rowCount(), 0);
        const QVariantMap valve{
            {"name", "Brass gate valve"}, {"kind", "valve"}, {"diameter", 0.75}, {"k", 0.2}};
        QCOMPARE(page.saveIrrigationPreset("1700000000000000", valve), QString());
        QCOMPARE(page.saveIrrigationPreset(
                     "1700000000000001",
                     {{"name", "Rotor"}, {"kind", "outlet"}, {"pressure", 45}, {"flow", 2.5}}),
                 QString());
        QCOMPARE(column(components, IrrigationPresetListModel::NameRole),
                 (QStringList{"Brass gate valve", "Rotor"}));
        QCOMPARE(components.index(0).data(IrrigationPresetListModel::KRole).toDouble(), 0.2);
        QVERIFY(!components.index(0).data(IrrigationPresetListModel::FlowRole).isValid());

        // The controller refuses an invalid component; the screen gets its message.
        const QString refused =
            page.saveIrrigationPreset("1700000000000002", {{"name", ""}, {"kind", "valve"}});
        // Only some text is required here, not its wording. The row count after it shows that the
        // refused component was not added.
        QVERIFY(!refused.isEmpty());
        QCOMPARE(components.rowCount(), 2);
        QCOMPARE(page.deleteIrrigationPreset("1700000000000000"), QString());
        QCOMPARE(column(components, IrrigationPresetListModel::NameRole), QStringList{"Rotor"});
    }

    void presetChangesWaitForStorage() {
        const QString message("Local storage is not available.");
        // A complete component, accepted unchanged once storage is loaded, so the earlier refusal
        // can only come from the state of storage.
        const QVariantMap tee{{"name", "Tee"}, {"kind", "joint"}, {"diameter", 1.0}, {"k", 0.9}};
        ControllerHarness harness;
        SettingsViewModel page;
        page.setController(harness.model.get());
        QCOMPARE(page.saveIrrigationPreset("1", tee), message);
        QCOMPARE(page.deleteIrrigationPreset("1"), message);
        QCOMPARE(harness.executor.pendingWork(), std::size_t{0});

        harness.load();
        QCOMPARE(page.saveIrrigationPreset("1", tee), QString());
        harness.loseStorage();
        QCOMPARE(page.deleteIrrigationPreset("1"), message);
        // The refused deletion leaves the row in place, and losing storage does not empty the list
        // already shown.
        QCOMPARE(page.irrigationComponents()->rowCount(), 1);
    }
};

// Starts a QCoreApplication only, so these tests need no display. A test that opens a window would
// need QTEST_MAIN. The moc file is included because the Q_OBJECT class is declared in this source
// file.
QTEST_GUILESS_MAIN(SettingsTest)
#include "settings_test.moc"
