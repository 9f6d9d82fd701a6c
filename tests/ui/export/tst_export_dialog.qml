import QtQuick
import QtTest
import Plotwright

// Both export dialogs, driven as a user does at the default window size: the dialog opens in
// Documents with a dated name selected, typed names and absolute paths are written where they
// say with one extension, Enter or Save writes, and the message names the file and opens its
// folder. A dialog that cannot be loaded says so and the page carries on.
TestCase {
    id: testCase
    name: "ExportDialog"
    width: 1280
    height: 720
    when: windowShown
    visible: true

    Component {
        id: modelComponent
        LocalDataModel {}
    }
    Component {
        id: historyComponent
        LocalHistoryPage {
            width: 1280
            height: 720
        }
    }
    Component {
        id: homeComponent
        PlotwrightHome {
            width: 1280
            height: 720
            local: LocalDataModel {}
        }
    }

    property string documents
    readonly property string today: Qt.formatDate(new Date(), "yyyy-MM-dd")

    function init() {
        testData.freshFolder();
        documents = testData.freshHome();
        testData.catchOpenedUrls();
    }

    function historyPage(count) {
        testData.storeHistory(count);
        const model = createTemporaryObject(modelComponent, testCase);
        model.initialize();
        tryCompare(model, "ready", true);
        const page = createTemporaryObject(historyComponent, testCase, { local: model });
        verify(page);
        waitForRendering(page);
        return page;
    }

    // Clicks the page's export button and waits for the dialog.
    function openDialog(page, buttonName, dialogName) {
        const saveDialog = findChild(page, dialogName);
        mouseClick(findChild(page, buttonName));
        tryCompare(saveDialog, "opened", true);
        const field = saveDialog.dialog.nameField();
        verify(field, "the name field of the dialog");
        waitForRendering(field);
        return saveDialog;
    }

    function acceptButton(saveDialog) {
        const find = (item) => {
            if (!item)
                return null;
            if (item.text === "Save" && item.clicked !== undefined && item.visible)
                return item;
            for (let i = 0; i < item.children.length; ++i) {
                const found = find(item.children[i]);
                if (found)
                    return found;
            }
            return null;
        };
        return find(testCase.Window.window.contentItem);
    }

    function type(text) {
        for (const c of text)
            keyClick(c);
    }

    function test_historyExport_data() {
        return [
            { tag: "dated name as offered, Enter", filter: 0, typed: null, key: true,
              file: "DOCS/plotwright-saved-calculations-TODAY.csv" },
            { tag: "name without extension, Save", filter: 0, typed: "jobs", key: false, file: "DOCS/jobs.csv" },
            { tag: "name with extension", filter: 0, typed: "jobs.csv", key: true, file: "DOCS/jobs.csv" },
            { tag: "absolute path", filter: 0, typed: "OTHER/abs.csv", key: true, file: "OTHER/abs.csv" },
            { tag: "absolute path without extension, Save", filter: 0, typed: "OTHER/abs", key: false,
              file: "OTHER/abs.csv" },
            { tag: "PDF on A4, dated name", filter: 1, typed: null, key: true,
              file: "DOCS/plotwright-saved-calculations-TODAY.pdf" },
            { tag: "PDF on Letter, typed", filter: 2, typed: "report", key: false, file: "DOCS/report.pdf" },
        ];
    }

    function test_historyExport(data) {
        const page = historyPage(3);
        const other = documents.replace(/Documents$/, "other");
        const expand = text => text.replace("DOCS", documents).replace("OTHER", other).replace("TODAY", today);
        const saveDialog = openDialog(page, "exportButton", "exportDialog");
        const dialog = saveDialog.dialog;
        const field = dialog.nameField();
        compare(dialog.currentFolder.toString(), "file://" + documents);
        compare(field.text, "plotwright-saved-calculations-" + today + ".csv");
        compare(field.selectedText, field.text, "typing replaces the offered name");
        verify(field.activeFocus);
        const save = acceptButton(saveDialog);
        verify(save, "a button that says Save");
        verify(save.enabled, "Save is ready for the offered name");

        dialog.selectedNameFilter.index = data.filter;
        if (data.filter > 0)
            compare(field.text, "plotwright-saved-calculations-" + today + ".pdf");
        if (data.typed !== null) {
            field.forceActiveFocus();
            field.selectAll();
            type(expand(data.typed));
            compare(field.text, expand(data.typed));
        }
        if (data.key) {
            keyClick(Qt.Key_Return);
        } else {
            waitForRendering(save);
            mouseClick(save);
        }
        tryCompare(saveDialog, "opened", false);

        const file = expand(data.file);
        verify(testData.fileExists(file), file + " written");
        const bar = findChild(page, "noticeSnackbar");
        tryCompare(bar, "opened", true);
        compare(bar.text, "Exported 3 calculations to " + file.split("/").pop() + ".");
        compare(bar.actionText, "Open folder");
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(findChild(bar.contentItem, "snackbarAction"));
        compare(testData.openedUrls().pop(), "file://" + file.slice(0, file.lastIndexOf("/")));
    }

    // The second export offers the dated name again, selected: typing the same name does not
    // append to the last one ("a.csva.csv").
    function test_secondExportStartsAfresh() {
        const page = historyPage(2);
        for (let round = 0; round < 2; ++round) {
            const saveDialog = openDialog(page, "exportButton", "exportDialog");
            const field = saveDialog.dialog.nameField();
            compare(field.text, "plotwright-saved-calculations-" + today + ".csv");
            compare(saveDialog.dialog.currentFolder.toString(), "file://" + documents);
            type("a.csv");
            keyClick(Qt.Key_Return);
            tryCompare(saveDialog, "opened", false);
            verify(testData.fileExists(documents + "/a.csv"));
            verify(!testData.fileExists(documents + "/a.csva.csv"));
        }
    }

    function test_failedWriteOffersNoFolder() {
        const page = historyPage(1);
        const saveDialog = openDialog(page, "exportButton", "exportDialog");
        type("/no/such/folder/x.csv");
        keyClick(Qt.Key_Return);
        tryCompare(saveDialog, "opened", false);
        const bar = findChild(page, "noticeSnackbar");
        tryCompare(bar, "opened", true);
        compare(bar.text, "Export failed: /no/such/folder/x.csv could not be written.");
        compare(bar.actionText, "");
    }

    function test_resultExport() {
        const home = createTemporaryObject(homeComponent, testCase);
        tryCompare(home.local, "ready", true);
        home.selectedIndex = 1;
        const page = findChild(home, "page-Landscape Design").item;
        verify(page);
        page.viewModel.choosePickerEntry(page.viewModel.visibleTitles.indexOf("Slope / grade"));
        findChild(page, "calculateButton").clicked();
        verify(page.viewModel.hasResult);
        const button = findChild(page, "exportResultButton");
        waitForRendering(button);
        const saveDialog = openDialog(page, "exportResultButton", "resultExportDialog");
        const field = saveDialog.dialog.nameField();
        compare(field.text, "plotwright-result-" + today + ".pdf");
        compare(field.selectedText, field.text);
        keyClick(Qt.Key_Return);
        tryCompare(saveDialog, "opened", false);
        const file = documents + "/plotwright-result-" + today + ".pdf";
        verify(testData.fileExists(file));
        verify(testData.pdfText(file).indexOf(page.viewModel.resultTitle) >= 0);
        const bar = findChild(page, "exportSnackbar");
        tryCompare(bar, "opened", true);
        compare(bar.text, "Result exported to plotwright-result-" + today + ".pdf.");
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(findChild(bar.contentItem, "snackbarAction"));
        compare(testData.openedUrls().pop(), "file://" + documents);
    }

    // The file type list's pop-up stands on its own surface, not on the page's colour.
    function test_fileTypePopupHasItsBackground() {
        const page = historyPage(1);
        const saveDialog = openDialog(page, "exportButton", "exportDialog");
        const findCombo = (item) => {
            if (!item)
                return null;
            if (item.popup && item.popup.objectName === "fileTypePopup")
                return item;
            for (let i = 0; i < item.children.length; ++i) {
                const found = findCombo(item.children[i]);
                if (found)
                    return found;
            }
            return null;
        };
        const combo = findCombo(testCase.Window.window.contentItem);
        verify(combo, "the file type list");
        mouseClick(combo);
        tryCompare(combo.popup, "opened", true);
        wait(400);
        const background = combo.popup.background;
        const window = testCase.Window.window.contentItem;
        const corner = background.mapToItem(window, background.width - 6, background.height - 6);
        const image = grabImage(window);
        const pixel = image.pixel(Math.round(corner.x), Math.round(corner.y));
        verify(Qt.colorEqual(pixel, Theme.surfaceContainer), "pop-up drawn in " + pixel + ", the page is " + Theme.surface);
        keyClick(Qt.Key_Escape);
        tryCompare(combo.popup, "opened", false);
        saveDialog.dialog.close();
    }

    // A dialog file that cannot be loaded: a message where the user is, and the page goes on.
    function test_dialogThatCannotLoad() {
        const page = historyPage(2);
        const saveDialog = findChild(page, "exportDialog");
        saveDialog.dialogSource = Qt.resolvedUrl("data/BrokenDialog.qml");
        mouseClick(findChild(page, "exportButton"));
        const bar = findChild(page, "noticeSnackbar");
        tryCompare(bar, "opened", true);
        compare(bar.text, "The save dialog could not be opened: it could not be loaded.");
        compare(bar.actionText, "");
        verify(!saveDialog.opened);
        compare(page.viewModel.count, 2);
    }
}
