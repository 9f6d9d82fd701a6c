#include <QSignalSpy>
#include <QtTest>
#include <fstream>

#include "ui/settings_view_model.h"
#include "ui_test_support.h"

using plotwright::ui::SettingsViewModel;
using plotwright::ui::testing::ControllerHarness;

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
        std::ofstream(harness.folder.filePath("state_v1.json").toStdString()) << "{ damaged";
        SettingsViewModel page;
        page.setController(harness.model.get());
        harness.load();
        QVERIFY(!page.ready());
        QVERIFY(page.statusText().startsWith("Local storage unavailable: "));
        page.chooseTheme(2);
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
        page.chooseDecimals(1);
        QCOMPARE(harness.model->decimals(), 2);
    }

    void unknownStoredThemeShowsGreenAndStaysStored() {
        ControllerHarness harness;
        harness.seed(plotwright::storage::LocalData().copyWith({.themeName = std::string("Teal")}));
        SettingsViewModel page;
        page.setController(harness.model.get());
        QSignalSpy recreated(&page, &SettingsViewModel::themeChanged);
        harness.load();
        QCOMPARE(recreated.count(), 1);
        QCOMPARE(page.themeIndex(), 0);
        QCOMPARE(page.storedThemeName(), QString("Teal"));
        page.chooseTheme(3);
        QCOMPARE(harness.model->themeName(), QString("Orange"));
        QCOMPARE(page.themeIndex(), 3);
    }

    void choicesOffered() {
        QCOMPARE(SettingsViewModel::themeNames(),
                 (QStringList{"Green", "Blue", "Purple", "Orange", "Red", "Gray"}));
        QCOMPARE(SettingsViewModel::decimalsLabels(), (QStringList{"0", "2", "3", "4", "6"}));
        const QVariantList groups = SettingsViewModel::groups();
        QCOMPARE(groups.size(), 3);
        QStringList titles;
        QList<int> counts;
        for (const QVariant& group : groups) {
            titles.append(group.toMap().value("title").toString());
            counts.append(static_cast<int>(group.toMap().value("calculators").toList().size()));
        }
        QCOMPARE(titles, (QStringList{"Irrigation", "Landscape Design", "Fertilizer & Nutrients"}));
        QCOMPARE(counts, (QList<int>{6, 6, 15}));
        const QVariantMap dedicated = groups[1].toMap().value("calculators").toList()[3].toMap();
        QCOMPARE(dedicated.value("id").toString(),
                 QString("Landscape/Material quantity, weight & cost"));
    }

    void switchesHideAndShowById() {
        ControllerHarness harness;
        harness.load();
        SettingsViewModel page;
        page.setController(harness.model.get());
        const QString id = "Fertilizer/Granular spreader application";
        QVERIFY(page.isCalculatorVisible(id));
        page.setCalculatorVisible(id, false);
        QCOMPARE(harness.model->hiddenCalculators(), QStringList{id});
        QVERIFY(!page.isCalculatorVisible(id));
        page.setCalculatorVisible(id, true);
        QVERIFY(harness.model->hiddenCalculators().isEmpty());
    }

    void decimalsFromAnotherScreenRecreateTheDropDown() {
        ControllerHarness harness;
        harness.load();
        SettingsViewModel page;
        page.setController(harness.model.get());
        QSignalSpy recreated(&page, &SettingsViewModel::decimalsChanged);
        harness.model->setDecimals(0);
        QCOMPARE(recreated.count(), 1);
        QCOMPARE(page.decimalsIndex(), 0);
        harness.model->setTheme("Blue");
        QCOMPARE(recreated.count(), 1);
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "settings_test.moc"
