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
        bool workOffUi = true;
        bool completionsOnUi = true;
        {
            ui::QtExecutor executor;
            for (int i = 0; i < 5; ++i) {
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
                executor.post([&] { QThread::msleep(20), ++done; }, [] {});
            }
        }
        QCOMPARE(done, 3);
    }

    void releasingAtShutdownKeepsEverySave() {
        QTemporaryDir folder;
        qputenv("XDG_DATA_HOME", folder.path().toLocal8Bit());
        {
            LocalDataModel model;
            model.initialize();
            QTRY_VERIFY(model.ready());
            model.setTheme("Blue");
            model.setDecimals(6);
            model.setTheme("Purple");
            // Destroyed at once, with the later saves still waiting in the chain.
        }
        const storage::LocalData saved = storage::LocalStore::openForApp()->load();
        QCOMPARE(saved.themeName(), std::string("Purple"));
        QCOMPARE(saved.decimals(), 6);
    }

    void announcesEveryChange() {
        ui::testing::ControllerHarness harness;
        QSignalSpy changed(harness.model.get(), &LocalDataModel::changed);
        harness.load();
        QCOMPARE(changed.count(), 1);
        QVERIFY(harness.model->ready());
        harness.model->setCalculatorVisible("Irrigation/Water usage", false);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(harness.model->hiddenCalculators(), QStringList{"Irrigation/Water usage"});
        harness.model->setDecimals(5);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(harness.model->decimals(), 3);
    }

    void scopeLookup() {
        ui::testing::ControllerHarness harness;
        LocalDataScope scope;
        scope.setController(harness.model.get());
        QQuickItem page(&scope);
        QQuickItem field(&page);
        QObject viewModel(&field);
        QCOMPARE(LocalDataScope::of(&viewModel), harness.model.get());

        QQuickItem outside;
        QObject lonely(&outside);
        try {
            LocalDataScope::of(&lonely);
            QFAIL("no state error");
        } catch (const core::StateError& error) {
            QCOMPARE(QString::fromStdString(error.message()), QString("LocalDataScope not found"));
        }
    }
};

QTEST_MAIN(LocalDataModelTest)
#include "local_data_model_test.moc"
