#include <QQuickWindow>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "storage/session_record.h"
#include "ui/calculator_workbench_view_model.h"
#include "ui/session_recorder.h"
#include "ui_test_support.h"

using namespace plotwright;
using ui::SessionRecorder;
using ui::testing::ControllerHarness;

namespace {

std::filesystem::path folderOf(const ControllerHarness& harness) {
    return harness.folder.path().toStdString();
}

std::optional<storage::SessionRecord> savedRecord(const ControllerHarness& harness) {
    return storage::SessionFile(folderOf(harness), storage::platformFileSystem()).load();
}

}  // namespace

// When the session record is written: not per keystroke, but after a pause, on a page switch and
// when the window closes; never while another program holds the folder or storage is gone.
class SessionRecorderTest : public QObject {
    Q_OBJECT

private slots:
    void typingSavesOnlyAfterAPause() {
        ControllerHarness harness;
        harness.load();
        SessionRecorder& recorder = *harness.model->session();
        QVERIFY(recorder.restored());
        QQuickWindow window;
        window.setGeometry(120, 80, 900, 640);
        recorder.setWindow(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        harness.executor.runAll();

        QElapsedTimer typing;
        typing.start();
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(&window, Qt::Key_A);
            QTest::qWait(20);
        }
        // Nothing written while the keys came (unless this machine stalled past the pause).
        if (typing.elapsed() < SessionRecorder::idleMs) {
            QCOMPARE(harness.executor.pendingWork(), std::size_t{0});
        }
        QTRY_COMPARE_WITH_TIMEOUT(harness.executor.pendingWork(), std::size_t{1},
                                  SessionRecorder::idleMs * 4);
        harness.executor.runAll();
        const auto saved = savedRecord(harness);
        QVERIFY(saved.has_value());
        QCOMPARE(saved->window, (storage::WindowSession{120, 80, 900, 640, false}));

        // A pause with nothing changed writes nothing.
        QTest::keyClick(&window, Qt::Key_B);
        QTest::qWait(SessionRecorder::idleMs * 2);
        QCOMPARE(harness.executor.pendingWork(), std::size_t{0});

        // A page switch is written at once.
        recorder.setSection(QStringLiteral("basic"));
        QCOMPARE(harness.executor.pendingWork(), std::size_t{1});
        harness.executor.runAll();
        QCOMPARE(savedRecord(harness)->section, std::string("basic"));

        // Closing the window writes what changed since.
        recorder.setSection(QStringLiteral("fertilizer"));
        harness.executor.runAll();
        window.setGeometry(200, 100, 1000, 700);
        window.close();
        harness.executor.runAll();
        QCOMPARE(savedRecord(harness)->window,
                 (storage::WindowSession{200, 100, 1000, 700, false}));
    }

    // A maximised window keeps the place and size it had before, to come back to them.
    void maximisedWindowKeepsItsNormalGeometry() {
        ControllerHarness harness;
        harness.load();
        SessionRecorder& recorder = *harness.model->session();
        QQuickWindow window;
        window.setGeometry(50, 60, 700, 500);
        recorder.setWindow(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        recorder.gather();  // as the save after a pause does
        window.showMaximized();
        QTRY_VERIFY(window.windowStates().testFlag(Qt::WindowMaximized));
        const auto record = recorder.gather();
        QVERIFY(record.window.has_value());
        QCOMPARE(*record.window, (storage::WindowSession{50, 60, 700, 500, true}));
    }

    // A screen's state is restored as soon as the record is read, and kept when it changes.
    void screensJoinAndGetTheirStateBack() {
        ControllerHarness harness;
        storage::SessionRecord stored;
        stored.section = "landscape";
        stored.setCalculator("landscape", "landscape.slope");
        stored.setPage("landscape.slope", {{{"rise", "2.5"}, {"run", ""}}, {}});
        stored.setPage("landscape.circle-area", {{{"radius", "9"}}, {}});
        storage::SessionFile(folderOf(harness), storage::platformFileSystem()).save(stored);

        ui::CalculatorWorkbenchViewModel workbench;
        workbench.setSectionIndex(1);
        workbench.setController(harness.model.get());
        QCOMPARE(workbench.selectedTitle(), QStringLiteral("Rectangle area"));  // not yet read
        QSignalSpy section(harness.model->session(), &SessionRecorder::sectionChanged);
        harness.load();
        QCOMPARE(section.count(), 1);
        QCOMPARE(harness.model->session()->section(), QStringLiteral("landscape"));
        QCOMPARE(workbench.selectedTitle(), QStringLiteral("Slope / grade"));
        QCOMPARE(workbench.fieldText(0), QStringLiteral("2.5"));
        QCOMPARE(workbench.fieldText(1), QString());

        workbench.setFieldText(1, QStringLiteral("40"));
        const auto record = harness.model->session()->gather();
        QCOMPARE(record.page("landscape.slope")->field("run"), std::optional<std::string>("40"));
        // Another calculator of the section starts afresh when chosen: nothing is kept for it.
        QCOMPARE(record.page("landscape.circle-area"), nullptr);
    }

    void readOnlyFolderIsNeverWritten() {
        ControllerHarness harness;
        harness.model->controller().openReadOnly("held elsewhere");
        storage::SessionRecord stored;
        stored.section = "basic";
        storage::SessionFile(folderOf(harness), storage::platformFileSystem()).save(stored);
        harness.load();
        SessionRecorder& recorder = *harness.model->session();
        QVERIFY(harness.model->readOnly());
        QCOMPARE(recorder.section(), QStringLiteral("basic"));  // still restored
        recorder.setSection(QStringLiteral("fertilizer"));
        recorder.save();
        QCOMPARE(harness.executor.pendingWork(), std::size_t{0});
        QCOMPARE(savedRecord(harness)->section, std::string("basic"));
    }

    void unavailableStorageIsNeverWritten() {
        ControllerHarness harness;
        std::ofstream(folderOf(harness) / storage::activeFileName) << "{ \"history\": [";
        harness.load();
        QVERIFY(harness.model->unavailable());
        harness.model->session()->setSection(QStringLiteral("basic"));
        harness.model->session()->save();
        QCOMPARE(harness.executor.pendingWork(), std::size_t{0});
        QVERIFY(!std::filesystem::exists(folderOf(harness) / storage::sessionFileName));
    }
};

QTEST_MAIN(SessionRecorderTest)
#include "session_recorder_test.moc"
