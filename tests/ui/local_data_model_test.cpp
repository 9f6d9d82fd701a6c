/*
 * Pins down the threads and order of background work, the survival of waiting saves when the model
 * is destroyed, the signals each change sends, and the way an object finds its model through its
 * parents. The executor tests stand alone, and the shutdown test writes a real store in a
 * temporary folder. The others run on a harness that is seeded, if at all, before it is loaded.
 * The long signal test works on one document with one set of spies, so its steps depend on their
 * order.
 */
#include <QQuickItem>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <vector>

#include "core/errors.h"
#include "storage/local_store.h"
#include "ui/local_data_model.h"
#include "ui/qt_executor.h"
#include "ui_test_support.h"

using namespace plotwright;
using ui::LocalDataModel;
using ui::LocalDataScope;

class LocalDataModelTest : public QObject {
    Q_OBJECT

private slots:
    void executorRunsInOrderAwayFromTheUiThread() {
        std::vector<int> worked;
        std::vector<int> completed;
        QThread* uiThread = QThread::currentThread();
        // Threads are noted in flags and checked at the end, because a failed QVERIFY inside a
        // lambda would only leave the lambda.
        bool workOffUi = true;
        bool completionsOnUi = true;
        {
            // The block destroys the executor before the values written on its thread are read.
            ui::QtExecutor executor;
            for (int i = 0; i < 5; ++i) {
                // The counter is captured by value, since the loop has moved on by the time the
                // work runs.
                executor.post(
                    [&, i] {
                        workOffUi = workOffUi && QThread::currentThread() != uiThread;
                        worked.push_back(i);
                    },
                    [&, i] {
                        completionsOnUi = completionsOnUi && QThread::currentThread() == uiThread;
                        completed.push_back(i);
                    });
            }
            // Keeps the event loop running while it waits; the completions arrive on this same
            // thread, so a blocking wait would hold them up.
            QTRY_COMPARE(completed.size(), std::size_t{5});
        }
        QCOMPARE(worked, (std::vector<int>{0, 1, 2, 3, 4}));
        QCOMPARE(completed, (std::vector<int>{0, 1, 2, 3, 4}));
        QVERIFY(workOffUi);
        QVERIFY(completionsOnUi);
    }

    void destroyingTheExecutorFinishesQueuedWork() {
        int done = 0;
        {
            ui::QtExecutor executor;
            for (int i = 0; i < 3; ++i) {
                // The pauses keep the queue busy when the block ends, so all three are counted
                // only if the destructor waits for work that hasn't started yet.
                executor.post([&] { QThread::msleep(20), ++done; }, [] {});
            }
        }
        QCOMPARE(done, 3);
    }

    void releasingAtShutdownKeepsEverySave() {
        QTemporaryDir folder;
        // Set before the model is made, so that it and the store opened below both work in the
        // temporary folder.
        qputenv("XDG_DATA_HOME", folder.path().toLocal8Bit());
        {
            LocalDataModel model;
            model.initialize();
            // The changes wait until loading is done, so they are made to the loaded document.
            QTRY_VERIFY(model.ready());
            model.setTheme("Blue");
            model.setDecimals(6);
            // The theme is set twice to check the order of the saves: Blue written last would show
            // up below.
            model.setTheme("Purple");
            // Destroyed at once, with the later saves still waiting in the chain.
        }
        // Reads the document through a new store, so the values come from the disk and not from
        // the destroyed model.
        const storage::LocalData saved = storage::LocalStore::openForApp()->load();
        QCOMPARE(saved.themeName(), std::string("Purple"));
        QCOMPARE(saved.decimals(), 6);
    }

    void announcesOnlyWhatMoved() {
        ui::testing::ControllerHarness harness;
        LocalDataModel& model = *harness.model;
        // The names and the spies made from this table are matched by position.
        const std::vector<std::pair<const char*, void (LocalDataModel::*)()>> watched = {
            {"history", &LocalDataModel::historyChanged},
            {"theme", &LocalDataModel::themeChanged},
            {"colorScheme", &LocalDataModel::colorSchemeChanged},
            {"decimals", &LocalDataModel::decimalsChanged},
            {"hidden", &LocalDataModel::hiddenCalculatorsChanged},
            {"materials", &LocalDataModel::materialPresetsChanged},
            {"irrigation", &LocalDataModel::irrigationPresetsChanged},
            {"jobs", &LocalDataModel::jobsChanged},
            {"currentJob", &LocalDataModel::currentJobChanged},
            {"status", &LocalDataModel::statusChanged},
        };
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const auto& entry : watched) {
            spies.push_back(std::make_unique<QSignalSpy>(&model, entry.second));
        }
        // Which signals came since the last look, by name.
        const auto emitted = [&] {
            // Names come out in the order of the table, not of the signals, and a signal sent
            // twice is listed once. Each look clears the counts, so the next one reports only what
            // came after it.
            QStringList names;
            for (std::size_t i = 0; i < spies.size(); ++i) {
                if (spies[i]->count() > 0) {
                    names.append(watched[i].first);
                }
                spies[i]->clear();
            }
            return names;
        };

        harness.load();
        // An empty store gives the same values the model started with, so only the status moves.
        QCOMPARE(emitted(), QStringList{"status"});
        QVERIFY(model.ready());

        storage::RecordedCalculation calculation;
        calculation.section = "Landscape Design";
        calculation.calculator = "Rectangle area";
        calculation.result = "180.000 ft²";
        model.controller().record(calculation);
        QCOMPARE(emitted(), QStringList{"history"});

        model.setCalculatorVisible("Irrigation/Water usage", false);
        QCOMPARE(emitted(), QStringList{"hidden"});
        QCOMPARE(model.hiddenCalculators(), QStringList{"Irrigation/Water usage"});
        model.setDecimals(5);  // not a supported precision: nothing changes
        QCOMPARE(emitted(), QStringList());
        QCOMPARE(model.decimals(), 3);
        model.setDecimals(4);
        QCOMPARE(emitted(), QStringList{"decimals"});
        model.setTheme("Blue");
        QCOMPARE(emitted(), QStringList{"theme"});
        // Still empty: choosing a theme leaves the colour scheme unset.
        QCOMPARE(model.colorScheme(), QString());
        model.setColorScheme("dark");
        QCOMPARE(emitted(), QStringList{"colorScheme"});
        QCOMPARE(model.colorScheme(), QString("dark"));
        // Setting the value it already has sends nothing.
        model.setColorScheme("dark");
        QCOMPARE(emitted(), QStringList());
        model.controller().setMaterialPreset("gravel", storage::MaterialPreset{});
        QCOMPARE(emitted(), QStringList{"materials"});
        const storage::IrrigationPreset rotor{"Rotor",      "outlet", std::nullopt,
                                              std::nullopt, 45,       2.5};
        model.controller().setIrrigationPreset("1", rotor);
        QCOMPARE(emitted(), QStringList{"irrigation"});
        model.controller().clearHistory();
        QCOMPARE(emitted(), QStringList{"history"});

        storage::Job smith;
        smith.id = "a";
        smith.name = "Smith backyard";
        // Storing a job doesn't make it current; that takes setCurrentJob.
        model.putJob(smith);
        QCOMPARE(emitted(), QStringList{"jobs"});
        QCOMPARE(model.jobCount(), 1);
        QCOMPARE(model.currentJobName(), QString());
        model.setCurrentJob("a");
        QCOMPARE(emitted(), QStringList{"currentJob"});
        QCOMPARE(model.currentJobName(), QString("Smith backyard"));
        smith.name = "Smith back yard";  // the current job itself changed
        model.putJob(smith);
        QCOMPARE(emitted(), (QStringList{"jobs", "currentJob"}));
        QCOMPARE(model.currentJobName(), QString("Smith back yard"));
        storage::Job lee;
        lee.id = "b";
        lee.name = "Lee";
        model.putJob(lee);
        QCOMPARE(emitted(), QStringList{"jobs"});
        // Only the order changes; the current job is still "a", so currentJob stays silent.
        model.moveJob("b", 0);
        QCOMPARE(emitted(), QStringList{"jobs"});
        QCOMPARE(model.data().jobs().front()->id, std::string("b"));
        // Names are compared without regard to case or outer spaces, so this clashes with "Smith
        // back yard". The refusal comes before any change, hence no signal.
        lee.name = "  smith BACK yard";
        QVERIFY_THROWS_EXCEPTION(core::ArgumentError, model.putJob(lee));
        QCOMPARE(emitted(), QStringList());
        model.removeJob("a");  // the current job: none is current afterwards
        QCOMPARE(emitted(), (QStringList{"jobs", "currentJob"}));
        QCOMPARE(model.currentJobId(), QString());
        model.setCurrentJob("b");
        // An empty id means no current job. Both calls fall within one look, so the name is listed
        // once.
        model.setCurrentJob("");
        QCOMPARE(emitted(), QStringList{"currentJob"});
    }

    void loadingAnnouncesTheStoredDocument() {
        ui::testing::ControllerHarness harness;
        // Seeded before loading, with history left at its default, which is why historyChanged
        // stays at 0 below.
        harness.seed(storage::LocalData().copyWith({.decimals = 6, .themeName = "Red"}));
        QSignalSpy theme(harness.model.get(), &LocalDataModel::themeChanged);
        QSignalSpy decimals(harness.model.get(), &LocalDataModel::decimalsChanged);
        QSignalSpy history(harness.model.get(), &LocalDataModel::historyChanged);
        harness.load();
        QCOMPARE(theme.count(), 1);
        QCOMPARE(decimals.count(), 1);
        QCOMPARE(history.count(), 0);
        QCOMPARE(harness.model->themeName(), QString("Red"));
    }

    void scopeLookup() {
        ui::testing::ControllerHarness harness;
        LocalDataScope scope;
        scope.setController(harness.model.get());
        // The parents lead from the view model over field and page to the scope. Locals are
        // destroyed in reverse order, so each child goes before its parent, which would otherwise
        // delete an object on the stack.
        QQuickItem page(&scope);
        QQuickItem field(&page);
        QObject viewModel(&field);
        QCOMPARE(LocalDataScope::of(&viewModel), harness.model.get());

        QQuickItem outside;
        QObject lonely(&outside);
        try {
            // With no scope among the parents the lookup throws instead of returning null; QFAIL
            // is reached only if it doesn't.
            LocalDataScope::of(&lonely);
            QFAIL("no state error");
        } catch (const core::StateError& error) {
            QCOMPARE(QString::fromStdString(error.message()), QString("LocalDataScope not found"));
        }
    }
};

QTEST_MAIN(LocalDataModelTest)
#include "local_data_model_test.moc"
