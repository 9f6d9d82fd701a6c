import QtQuick
import QtTest
import Plotwright

// The installed application (from the package's data/qml, with the QML modules of this machine):
// the saved calculations' "Export…" and a result card's "Export PDF" open their save dialogs, and
// the application is still there afterwards. package-test.sh runs it with qmltestrunner.
TestCase {
    id: testCase
    name: "InstalledExportDialogs"
    width: 1280
    height: 720
    when: windowShown
    visible: true

    Component {
        id: appComponent
        PlotwrightApp {}
    }

    function test_bothExportDialogsOpen() {
        const app = createTemporaryObject(appComponent, testCase);
        verify(app);
        app.show();
        tryCompare(app.local, "ready", true);
        verify(app.local.historyCount > 0, "package-test.sh stores a saved calculation first");

        // Saved calculations, "Export…" (its button's own signal: the application's window is not
        // the test's, which takes the test's mouse events).
        const home = findChild(app, "appStack").currentItem;
        home.openHistory();
        const stack = findChild(app, "appStack");
        tryCompare(stack, "depth", 2);
        const history = stack.currentItem;
        waitForRendering(history);
        findChild(history, "exportButton").clicked();
        const exportDialog = findChild(history, "exportDialog");
        tryVerify(() => exportDialog.opened, 5000, "export dialog open; message: " + findChild(history, "noticeSnackbar").text);
        console.info("package-test: saved calculations' save dialog is open");
        exportDialog.dialog.close();
        tryCompare(exportDialog, "opened", false);
        history.back();
        tryCompare(stack, "depth", 1);

        // A result card's "Export PDF".
        home.selectedIndex = 1;
        const page = findChild(home, "page-Landscape Design").item;
        verify(page);
        page.viewModel.choosePickerEntry(page.viewModel.visibleTitles.indexOf("Slope / grade"));
        findChild(page, "calculateButton").clicked();
        verify(page.viewModel.hasResult);
        const button = findChild(page, "exportResultButton");
        button.clicked();
        const resultDialog = findChild(page, "resultExportDialog");
        tryVerify(() => resultDialog.opened, 5000, "result dialog open; message: " + findChild(page, "exportSnackbar").text);
        console.info("package-test: the result card's save dialog is open");
        resultDialog.dialog.close();
        tryCompare(resultDialog, "opened", false);
        app.close();
    }
}
