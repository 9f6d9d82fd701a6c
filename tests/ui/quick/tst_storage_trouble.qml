import QtQuick
import QtTest
import Plotwright

// Storage trouble shown where the user is looking, with what they can do about it.
TestCase {
    id: testCase
    name: "StorageTrouble"
    width: 1280
    height: 720
    when: windowShown
    visible: true

    Component {
        id: homeComponent
        PlotwrightHome {
            width: 1280
            height: 720
            local: LocalDataModel {}
        }
    }
    Component {
        id: appComponent
        PlotwrightApp {}
    }

    function init() {
        testData.freshFolder();
    }

    function page(home, title) {
        return findChild(home, "page-" + title).item;
    }

    // Settings, built by showing it once; the Irrigation page is shown again afterwards.
    function settingsPage(home) {
        home.selectedIndex = home.sections.length;
        home.selectedIndex = 0;
        return findChild(home, "page-Settings").item;
    }

    function test_unavailableStorageOffersRetryAndItsFolder() {
        testData.damageMainFile();
        const home = createTemporaryObject(homeComponent, testCase);
        const irrigation = page(home, "Irrigation");
        const status = findChild(irrigation, "statusLine");
        tryVerify(() => status.text.startsWith("Local storage unavailable: Local data is malformed JSON at line 1, column "));
        verify(status.text.indexOf("json.exception") < 0);
        compare(findChild(irrigation, "statusLine-folder").text, "Data folder: " + testData.dataFolder());
        verify(findChild(irrigation, "statusLine-openFolder").visible);
        const retry = findChild(irrigation, "statusLine-retry");
        verify(retry.visible);

        testData.storeDecimals(4);  // the user repairs the file
        mouseClick(retry);
        tryCompare(home.local, "ready", true);
        compare(home.local.decimals, 4);
        verify(!status.visible);
        verify(!findChild(settingsPage(home), "settingsStatus").visible);
    }

    function test_recoveryNamesTheKeptCopyAndCanBeDismissed() {
        testData.damageMainFileWithBackup();
        const home = createTemporaryObject(homeComponent, testCase);
        tryCompare(home.local, "ready", true);
        const irrigation = page(home, "Irrigation");
        const status = findChild(irrigation, "statusLine");
        compare(status.text, "Recovered older local data from backup. Check saved history.");
        verify(/^The damaged file was kept as state_v1_corrupt_\d+\.json\.$/.test(findChild(irrigation, "statusLine-setAside").text));
        verify(!findChild(irrigation, "statusLine-retry").visible);
        compare(home.local.decimals, 4);  // the backup's document

        mouseClick(findChild(irrigation, "statusLine-dismiss"));
        verify(!status.visible);
        verify(!findChild(settingsPage(home), "settingsStatus").visible);
        compare(home.local.decimals, 4);
    }

    // A document with more history than the program keeps: the first save keeps the file as it
    // was and the status line names the copy, with Open data folder and Dismiss.
    function test_longHistoryIsKeptBeforeTheFirstSaveAndNamed() {
        testData.storeHistory(230);
        const before = testData.mainFileText();
        const home = createTemporaryObject(homeComponent, testCase);
        tryCompare(home.local, "ready", true);
        compare(home.local.historyCount, 200);
        const irrigation = page(home, "Irrigation");
        const status = findChild(irrigation, "statusLine");
        verify(!status.visible);
        mouseClick(findChild(irrigation, "calculateButton"));
        tryVerify(() => testData.trimmedCopies().length === 1);
        const copy = testData.trimmedCopies()[0];
        compare(testData.fileBytes(testData.dataFolder() + "/" + copy), before);
        tryCompare(status, "text", "Only the newest 200 saved calculations are kept. The file with all 230 was kept as " + copy + ".");
        verify(home.local.historyKept);
        verify(findChild(irrigation, "statusLine-openFolder").visible);
        verify(!findChild(irrigation, "statusLine-retry").visible);
        compare(findChild(settingsPage(home), "settingsStatus").text, status.text);

        // The status line has just grown into view: click Dismiss once it is laid out.
        const dismiss = findChild(irrigation, "statusLine-dismiss");
        tryVerify(() => !isPolishScheduled(dismiss) && !isPolishScheduled(irrigation));
        waitForRendering(irrigation);
        mouseClick(dismiss);
        tryVerify(() => !status.visible);
        mouseClick(findChild(irrigation, "calculateButton"));  // later saves keep no more copies
        tryVerify(() => testData.mainFileText() !== before && JSON.parse(testData.mainFileText()).history[0].result !== JSON.parse(before).history[0].result);
        wait(200);
        compare(testData.trimmedCopies().length, 1);
        verify(!status.visible);
    }

    // Another program holds the data folder: the document is shown, nothing is recorded or
    // written, and the status line says why with the data folder and Retry.
    function test_readOnlyShowsTheDocumentAndSavesNothing() {
        testData.storeHistory(3);
        const before = testData.mainFileText();
        testData.setReadOnlyReason("another Plotwright (process 7 on field-laptop) holds this data folder and does not answer, so nothing is saved.");
        const home = createTemporaryObject(homeComponent, testCase);
        testData.setReadOnlyReason("");
        const irrigation = page(home, "Irrigation");
        const status = findChild(irrigation, "statusLine");
        tryCompare(status, "text", "Read-only: another Plotwright (process 7 on field-laptop) holds this data folder and does not answer, so nothing is saved.");
        verify(home.local.readOnly);
        verify(!home.local.ready);
        compare(home.local.historyCount, 3);
        compare(findChild(irrigation, "statusLine-folder").text, "Data folder: " + testData.dataFolder());
        verify(findChild(irrigation, "statusLine-retry").visible);
        verify(findChild(irrigation, "statusLine-openFolder").visible);

        mouseClick(findChild(irrigation, "calculateButton"));
        mouseClick(findChild(irrigation, "statusLine-retry"));
        tryCompare(status, "text", "Read-only: another Plotwright (process 7 on field-laptop) holds this data folder and does not answer, so nothing is saved.");
        wait(200);
        compare(home.local.historyCount, 3);
        compare(testData.mainFileText(), before);
        compare(findChild(settingsPage(home), "settingsStatus").text, status.text);
    }

    function test_failedSaveMarksEntriesAndAsksBeforeQuitting() {
        const app = createTemporaryObject(appComponent, null, { visible: true });
        tryCompare(app.local, "ready", true);
        const home = findChild(app.contentItem, "home");
        const irrigation = page(home, "Irrigation");
        mouseClick(findChild(irrigation, "calculateButton"));  // saved
        tryVerify(() => testData.mainFileExists());
        testData.blockSaves();
        mouseClick(findChild(irrigation, "calculateButton"));  // not saved
        tryVerify(() => app.local.saveFailed);
        verify(findChild(irrigation, "statusLine").text.startsWith("Save failed: Cannot delete state_v1.tmp: "));

        mouseClick(findChild(home, "historyButton"));
        const stack = findChild(app.contentItem, "appStack");
        tryCompare(stack, "busy", false);
        const history = stack.currentItem;
        verify(findChild(history, "historyStatus").visible);
        verify(findChild(history, "historyStatus").text.startsWith("Save failed: "));
        const newest = findChild(history, "historyCard-0");
        const older = findChild(history, "historyCard-1");
        verify(findChild(newest, "historyCardNotSaved").visible);
        verify(!findChild(older, "historyCardNotSaved").visible);

        // Closing asks first; Cancel keeps the window and its unsaved entry.
        app.close();
        const dialog = findChild(app, "quitDialog");
        verify(dialog);
        tryCompare(dialog, "opened", true);
        verify(app.visible);
        mouseClick(findChild(dialog.footer, "quitCancel"));
        tryCompare(dialog, "visible", false);
        verify(app.visible);

        // The next save that succeeds puts everything on disk.
        testData.unblockSaves();
        history.viewModel.toggle(0);
        history.back();
        tryCompare(stack, "busy", false);
        mouseClick(findChild(irrigation, "calculateButton"));
        tryVerify(() => !app.local.saveFailed);
        verify(!findChild(irrigation, "statusLine").visible);
        app.close();
        tryCompare(app, "visible", false);
    }
}
