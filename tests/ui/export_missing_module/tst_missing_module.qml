import QtQuick
import QtTest
import Plotwright

// Run with Qt's Qt.labs.folderlistmodel hidden, as on a machine without its package: Qt Quick
// Dialogs cannot build its file dialog, which in Qt 6.4 ends the program when opened. The export
// buttons say why instead, and the pages carry on.
TestCase {
    id: testCase
    name: "ExportWithoutFolderListModel"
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
        id: historyComponent
        LocalHistoryPage {
            width: 1280
            height: 720
        }
    }

    function test_bothExportsSayWhy() {
        testData.freshFolder();
        testData.storeHistory(2);
        const home = createTemporaryObject(homeComponent, testCase);
        tryCompare(home.local, "ready", true);
        const history = createTemporaryObject(historyComponent, testCase, { local: home.local });
        mouseClick(findChild(history, "exportButton"));
        const bar = findChild(history, "noticeSnackbar");
        tryCompare(bar, "opened", true);
        compare(bar.text, "The save dialog could not be opened: module \"Qt.labs.folderlistmodel\" is not installed");
        verify(!findChild(history, "exportDialog").opened);
        history.destroy();

        home.selectedIndex = 1;
        const page = findChild(home, "page-Landscape Design").item;
        page.viewModel.choosePickerEntry(page.viewModel.visibleTitles.indexOf("Slope / grade"));
        findChild(page, "calculateButton").clicked();
        const button = findChild(page, "exportResultButton");
        waitForRendering(button);
        mouseClick(button);
        const resultBar = findChild(page, "exportSnackbar");
        tryCompare(resultBar, "opened", true);
        compare(resultBar.text, "The save dialog could not be opened: module \"Qt.labs.folderlistmodel\" is not installed");
        // Still working: another calculation.
        findChild(page, "calculateButton").clicked();
        compare(home.local.historyCount, 4);
    }
}
