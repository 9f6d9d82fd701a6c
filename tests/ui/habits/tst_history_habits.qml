import QtQuick
import QtTest
import Plotwright

// The saved calculations page: search and section chips over 200 entries, and Undo of a deletion
// and of a clearing, which gives back the saved document byte for byte.
TestCase {
    id: testCase
    name: "HistoryHabits"
    width: 900
    height: 1000
    when: windowShown
    visible: true

    Component {
        id: modelComponent
        LocalDataModel {}
    }
    Component {
        id: pageComponent
        LocalHistoryPage {
            width: 900
            height: 1000
        }
    }

    // A page over a controller that loaded `count` stored entries.
    function pageWith(count) {
        testData.freshFolder();
        testData.storeHistory(count);
        const model = createTemporaryObject(modelComponent, testCase);
        model.initialize();
        tryCompare(model, "ready", true);
        compare(model.historyCount, count);
        const page = createTemporaryObject(pageComponent, testCase, { local: model });
        verify(page);
        return page;
    }

    function typeSearch(page, text) {
        const search = findChild(page, "historySearch");
        search.forceActiveFocus();
        search.selectAll();
        keyClick(Qt.Key_Delete);
        for (const c of text)
            keyClick(c);
    }

    function countText(page) {
        return findChild(page, "historyCount").text;
    }

    function chip(page, section) {
        const found = findChild(page, "sectionChip-" + section);
        verify(found, section);
        return found;
    }

    // Entry i of the fixture is "Calc {i % 7}" of section i % 4 with result R{i}, input
    // "Length: {i} ft" and formula f{i}.
    function test_searchAndFilters_data() {
        return [
            { tag: "nothing", query: "", chips: [], shown: 200 },
            { tag: "calculator, any case", query: "cALC 3", chips: [], shown: 29 },
            { tag: "result", query: "r15", chips: [], shown: 11 },
            { tag: "input", query: "length: 7 FT", chips: [], shown: 1 },
            { tag: "formula", query: "F199", chips: [], shown: 1 },
            { tag: "section text", query: "fertilizer", chips: [], shown: 50 },
            { tag: "spaces around", query: "  r15  ", chips: [], shown: 11 },
            { tag: "no match", query: "zzz", chips: [], shown: 0 },
            { tag: "one chip", query: "", chips: ["Landscape Design"], shown: 50 },
            { tag: "two chips", query: "", chips: ["Irrigation", "Basic Calculator"], shown: 100 },
            { tag: "chip and text", query: "calc 3", chips: ["Landscape Design"], shown: 7 },
        ];
    }

    function test_searchAndFilters(data) {
        const page = pageWith(200);
        compare(countText(page), "200 of 200");
        typeSearch(page, data.query);
        for (const section of data.chips) {
            wait(Qt.styleHints.mouseDoubleClickInterval + 50);
            mouseClick(chip(page, section));
            verify(chip(page, section).selected);
        }
        compare(page.viewModel.count, data.shown);
        compare(findChild(page, "historyList").count, data.shown);
        compare(countText(page), data.shown + " of 200");
        compare(findChild(page, "historyNoMatchText").visible, data.shown === 0);
        if (data.chips.length > 0) {
            for (let row = 0; row < page.viewModel.count; ++row) {
                const title = page.viewModel.entries.data(page.viewModel.entries.index(row, 0));
                verify(data.chips.some(section => title.startsWith(section + " •")), title);
            }
        }
        // Clearing the search and the chips shows everything again.
        typeSearch(page, "");
        for (const section of data.chips) {
            wait(Qt.styleHints.mouseDoubleClickInterval + 50);
            mouseClick(chip(page, section));
        }
        compare(countText(page), "200 of 200");
    }

    // The saved document after the controller itself wrote it once.
    function savedByController(page) {
        const stored = testData.mainFileText();
        page.local.setDecimals(2);
        tryVerify(() => testData.mainFileText() !== stored, 5000, "saved");
        return testData.mainFileText();
    }

    function test_undoDeleteRestoresTheDocument() {
        const page = pageWith(5);
        const before = savedByController(page);
        // Filtered: the deleted entry's place in the whole history is what comes back.
        typeSearch(page, "calc 2");
        compare(page.viewModel.count, 1);
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(findChild(page, "historyCardHeader"));
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(findChild(page, "deleteEntryButton"));
        compare(page.local.historyCount, 4);
        tryVerify(() => testData.mainFileText() !== before, 5000, "deletion saved");
        const snackbar = findChild(page, "undoSnackbar");
        tryCompare(snackbar, "opened", true);
        compare(snackbar.text, "Deleted 1 calculation");
        compare(snackbar.actionText, "Undo");
        compare(snackbar.timeout, 8000);
        const undo = findChild(snackbar.contentItem, "snackbarAction");
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(undo);
        tryCompare(snackbar, "visible", false);
        compare(page.local.historyCount, 5);
        tryVerify(() => testData.mainFileText() === before, 5000, "restored document saved");
        verify(!page.viewModel.canUndo);
    }

    function test_undoClearRestoresTheDocument() {
        const page = pageWith(37);
        const before = savedByController(page);
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(findChild(page, "clearAllButton"));
        const dialog = findChild(page, "clearHistoryDialog");
        tryCompare(dialog, "opened", true);
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(findChild(dialog, "clearHistoryConfirm"));
        compare(page.local.historyCount, 0);
        verify(findChild(page, "historyEmptyText").visible);
        const snackbar = findChild(page, "undoSnackbar");
        tryCompare(snackbar, "opened", true);
        compare(snackbar.text, "Cleared 37 calculations");
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(findChild(snackbar.contentItem, "snackbarAction"));
        compare(page.local.historyCount, 37);
        tryVerify(() => testData.mainFileText() === before, 5000, "restored document saved");
    }

    // The shown entries, filtered, in the command line's CSV byte for byte; and as a PDF report
    // whose text pdftotext reads back.
    function test_export() {
        const page = pageWith(12);
        const vm = page.viewModel;
        const all = testData.tempFile("all.csv");
        compare(vm.exportShown("file://" + all, 0), "Exported 12 calculations to all.csv.");
        const cli = testData.cliHistoryCsv();
        verify(cli.startsWith("id,when,section,calculator,inputs,result,formula,steps\r\n"));
        compare(testData.fileBytes(all), cli);

        typeSearch(page, "calc 3");
        compare(vm.count, 2);
        const some = testData.tempFile("some.csv");
        compare(vm.exportShown("file://" + some, 0), "Exported 2 calculations to some.csv.");
        const lines = cli.split("\r\n");
        compare(testData.fileBytes(some), [lines[0], lines[4], lines[11], ""].join("\r\n"));

        for (const [format, size] of [[1, "A4"], [2, "Letter"]]) {
            const pdf = testData.tempFile(size + ".pdf");
            compare(vm.exportShown("file://" + pdf, format), "Exported 2 calculations to " + size + ".pdf.");
            const text = testData.pdfText(pdf);
            for (const expected of ["Saved calculations", "Fertilizer & Nutrients • Calc 3", "Basic Calculator • Calc 3",
                                    "R3", "R10", "Length: 10 ft", "f3", "s10", "Recorded inputs", "Formula",
                                    "Calculation steps", "Plotwright · " + Qt.formatDate(new Date(), "yyyy-MM-dd"),
                                    "Page 1 of 1"])
                verify(text.indexOf(expected) >= 0, size + ": " + expected + " in\n" + text);
            verify(text.indexOf("R4") < 0, "only the shown entries");
        }
        compare(vm.exportShown("file:///no/such/folder/x.csv", 0),
                "Export failed: /no/such/folder/x.csv could not be written.");
    }
}
