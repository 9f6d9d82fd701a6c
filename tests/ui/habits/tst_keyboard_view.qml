import QtQuick
import QtTest
import Plotwright

// The whole application in its default 1280×720 window, driven with real keys and clicks: Escape
// and Delete reach the keypad after the saved calculations, a field reached from the keyboard
// selects its text, results, errors and new parts are scrolled into view and announced, copies
// confirm, the component menu starts on its first entry, F1 lists every key and Ctrl+Z undoes.
TestCase {
    id: testCase
    name: "KeyboardAndView"
    when: windowShown

    Component {
        id: appComponent
        PlotwrightApp {}
    }

    property var app
    property var home

    function init() {
        testData.freshFolder();
    }

    function shownApp() {
        app = createTemporaryObject(appComponent, null, { visible: true });
        verify(app);
        tryCompare(app, "visible", true);
        compare(app.width, 1280);
        compare(app.height, 720);
        waitForRendering(app.contentItem);
        tryCompare(app.local, "ready", true);
        home = findChild(app.contentItem, "home");
        verify(home);
    }

    function page(index) {
        keyClick(Qt.Key_1 + index, Qt.ControlModifier);
        compare(home.selectedIndex, index);
        const loader = findChild(home, "page-" + (index < home.sections.length ? home.sections[index].title : "Settings"));
        tryVerify(() => loader.item !== null);
        return loader.item;
    }

    function dedicated(workbench, title) {
        workbench.viewModel.choosePickerEntry(workbench.viewModel.visibleTitles.indexOf(title));
        const loader = findChild(workbench, "dedicatedScreen");
        tryVerify(() => loader.status === Loader.Ready);
        return loader.item;
    }

    // The shown children of `parent` whose objectName starts with `prefix`, top to bottom.
    function fieldsIn(parent, prefix) {
        const found = [];
        for (let i = 0; i < parent.children.length; ++i) {
            const item = parent.children[i];
            if (item.objectName.startsWith(prefix) && item.visible)
                found.push(item);
        }
        return found.sort((a, b) => a.y - b.y || a.x - b.x);
    }

    function typeText(text) {
        for (const character of text)
            keyClick(character);
    }

    // The top of `item` is inside the scroller's viewport, with room to read its first line.
    function topInView(scroller, item) {
        if (!item.visible)
            return false;
        const y = item.mapToItem(scroller, 0, 0).y;
        return y >= 0 && y + Math.min(item.height, 40) <= scroller.height;
    }

    // A click that is not taken for a double click, on an item scrolled into view first.
    function click(scroller, item) {
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        if (scroller)
            tryVerify(() => { scroller.ensureVisible(item); return topInView(scroller, item); });
        mouseClick(item);
    }

    function test_escapeAndDeleteReachTheKeypadAfterSavedCalculations_data() {
        return [
            { tag: "Escape, back with Escape", clear: Qt.Key_Escape, backByKey: true },
            { tag: "Escape, back with the arrow", clear: Qt.Key_Escape, backByKey: false },
            { tag: "Delete, back with Escape", clear: Qt.Key_Delete, backByKey: true },
        ];
    }
    function test_escapeAndDeleteReachTheKeypadAfterSavedCalculations(data) {
        shownApp();
        const keypad = page(3);
        tryVerify(() => keypad.activeFocus, 2000);
        typeText("12");
        keyClick(Qt.Key_H, Qt.ControlModifier);
        const stack = findChild(app.contentItem, "appStack");
        tryCompare(stack, "busy", false);
        const history = stack.currentItem;
        compare(history.objectName, "historyScreen");
        if (data.backByKey)
            keyClick(Qt.Key_Escape);
        else
            click(null, findChild(history, "back"));
        tryCompare(stack, "depth", 1);
        tryCompare(stack, "busy", false);
        tryVerify(() => keypad.activeFocus, 2000, "the keypad has the keyboard again");
        typeText("3");
        keyClick(data.clear);
        typeText("5");
        compare(keypad.viewModel.displayText, "5");
        // The hidden page's Ctrl+F takes nothing away from the keypad either.
        keyClick(Qt.Key_F, Qt.ControlModifier);
        verify(keypad.activeFocus);
    }

    // Tab and Shift+Tab into a field select its text, so typing replaces it; a click places the
    // caret, and the field an error sends the user to is selected too.
    function test_fieldReachedFromTheKeyboardSelectsItsText() {
        shownApp();
        const workbench = page(0);
        const fields = fieldsIn(findChild(workbench, "form"), "field-");
        verify(fields.length >= 2);
        fields[0].text = "12";
        fields[1].text = "34";
        click(null, fields[0]);
        verify(fields[0].activeFocus);
        compare(fields[0].selectedText, "");
        keyClick(Qt.Key_Tab);
        verify(fields[1].activeFocus);
        compare(fields[1].selectedText, "34");
        typeText("6");
        compare(fields[1].text, "6");
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier);
        verify(fields[0].activeFocus);
        typeText("7");
        compare(fields[0].text, "7");

        // The irrigation run: Tab to "Initial flow" (12), type 6.
        const run = dedicated(workbench, "Multi-part pipe, joint & riser run");
        const pressure = findChild(run, "pressureField");
        const flow = findChild(run, "flowField");
        flow.text = "12";
        click(null, pressure);
        keyClick(Qt.Key_Tab);
        verify(flow.activeFocus);
        typeText("6");
        compare(flow.text, "6");
        // A bad flow, Enter in the pressure field: the flow is focused, selected, and replaced.
        flow.text = "x";
        click(null, pressure);
        keyClick(Qt.Key_Return);
        tryVerify(() => flow.activeFocus);
        compare(flow.selectedText, "x");
        typeText("9");
        compare(flow.text, "9");

        // The material estimate.
        const material = dedicated(page(1), "Material quantity, weight & cost");
        const materialFields = fieldsIn(findChild(material, "materialFields"), "materialField-");
        verify(materialFields.length >= 2);
        materialFields[1].text = "20";
        click(null, materialFields[0]);
        keyClick(Qt.Key_Tab);
        verify(materialFields[1].activeFocus);
        typeText("4");
        compare(materialFields[1].text, "4");
    }

    function test_resultsComeIntoView() {
        shownApp();
        const workbench = page(0);
        const scroller = findChild(workbench, "workbenchScroll");
        // What screen readers were told at each step, checked at the end.
        const said = [];
        const announcement = findChild(scroller, "announcement");
        const heard = () => announcement ? announcement.text : "";
        const result = findChild(workbench, "resultCard");
        click(scroller, findChild(workbench, "calculateButton"));
        verify(result.visible);
        tryVerify(() => topInView(scroller, result), 2000, "result card in view");
        said.push([heard(), workbench.viewModel.resultTitle + ": " + workbench.viewModel.resultText]);

        // 49 parts: Enter in the flow field shows the worksheet's top.
        const run = dedicated(workbench, "Multi-part pipe, joint & riser run");
        while (run.viewModel.partCount < 48)
            run.viewModel.addPart();
        findChild(run, "pressureField").text = "1000";
        // The 49th through "Add part": in view, its type focused.
        const add = findChild(run, "irrigation-add-part");
        click(scroller, add);
        compare(run.viewModel.partCount, 49);
        const last = findChild(run, "irrigation-part-48");
        tryVerify(() => topInView(scroller, last), 2000, "new part in view");
        verify(findChild(last, "partType").activeFocus);
        said.push([heard(), "Part 49 added."]);

        scroller.contentY = 0;
        click(scroller, findChild(run, "flowField"));
        keyClick(Qt.Key_Return);
        const worksheet = findChild(run, "runResult");
        tryVerify(() => worksheet.visible, 2000, "a worksheet: " + run.viewModel.errorText);
        tryVerify(() => topInView(scroller, worksheet), 2000, "worksheet in view");
        said.push([heard(), "Run calculated. Final pressure " + run.viewModel.totals[1] + ", remaining flow "
                   + run.viewModel.totals[3] + "."]);

        // A bad field deep in the list: the error and its field come into view, focused.
        const bad = findChild(findChild(run, "irrigation-part-40"), "field-diameter");
        bad.text = "abc";
        scroller.contentY = 0;
        click(scroller, findChild(run, "flowField"));
        keyClick(Qt.Key_Return);
        tryVerify(() => bad.activeFocus && topInView(scroller, bad), 2000, "bad field in view");
        verify(bad.errorText.length > 0);
        said.push([heard(), run.viewModel.errorText]);

        // The material estimate: Enter in a field.
        const landscape = page(1);
        const material = dedicated(landscape, "Material quantity, weight & cost");
        const materialScroller = findChild(landscape, "workbenchScroll");
        const fields = fieldsIn(findChild(material, "materialFields"), "materialField-");
        for (const field of fields)
            field.text = "10";
        materialScroller.contentY = 0;
        click(materialScroller, fields[0]);
        keyClick(Qt.Key_Return);
        const card = findChild(material, "estimateCard");
        tryVerify(() => topInView(materialScroller, card), 2000, "estimate in view");

        for (const [actual, expected] of said)
            compare(actual, expected);
        const materialAnnouncement = findChild(materialScroller, "announcement");
        compare(materialAnnouncement.text, material.viewModel.estimateTitle + ": " + material.viewModel.volumeLine);
        verify(materialAnnouncement.visible);
        compare(materialAnnouncement.Accessible.role, Accessible.AlertMessage);
    }

    function test_worksheetCopiesConfirm() {
        shownApp();
        const workbench = page(0);
        const scroller = findChild(workbench, "workbenchScroll");
        const run = dedicated(workbench, "Multi-part pipe, joint & riser run");
        run.viewModel.addPart();
        click(scroller, findChild(run, "calculateRun"));
        const snackbar = findChild(workbench, "workbenchSnackbar");
        click(scroller, findChild(run, "copyWorksheet"));
        tryCompare(snackbar, "opened", true);
        compare(snackbar.text, "Worksheet copied.");
        snackbar.close();
        tryCompare(snackbar, "visible", false);

        const table = run.worksheetTable;
        click(scroller, findChild(table, "worksheetRow-1"));
        click(scroller, findChild(run, "copyRows"));
        tryCompare(snackbar, "opened", true);
        compare(snackbar.text, "1 row copied.");
        snackbar.close();
        tryCompare(snackbar, "visible", false);
        table.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_A, Qt.ControlModifier);
        keyClick(Qt.Key_C, Qt.ControlModifier);
        tryCompare(snackbar, "opened", true);
        compare(snackbar.text, "2 rows copied.");
    }

    function test_componentMenuStartsOnItsFirstEntry() {
        shownApp();
        // A joint component saved in Settings, through its dialog.
        const settings = page(4);
        const panel = findChild(settings, "irrigationSettings");
        const settingsScroller = findChild(settings, "settingsScroll");
        if (!panel.expanded)
            click(settingsScroller, findChild(panel, "sectionHeader"));
        click(settingsScroller, findChild(panel, "addIrrigationComponent"));
        const dialog = panel.editDialog;
        tryCompare(dialog, "opened", true);
        for (const [name, text] of [["componentNameField", "Tee"], ["diameter", "1.029"], ["k", "0.9"]]) {
            const field = findChild(dialog.contentItem, name);
            field.forceActiveFocus(Qt.TabFocusReason);
            typeText(text);
            compare(field.text, text);
        }
        click(null, findChild(dialog.footer, "componentSave"));
        tryCompare(dialog, "visible", false);

        const workbench = page(0);
        const scroller = findChild(workbench, "workbenchScroll");
        const run = dedicated(workbench, "Multi-part pipe, joint & riser run");
        run.viewModel.chooseType(0, 1);
        const card = findChild(run, "irrigation-part-0");
        const load = findChild(card, "loadComponent");
        tryVerify(() => load.visible);
        tryVerify(() => { scroller.ensureVisible(load); return topInView(scroller, load); });
        load.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Space);
        const menu = findChild(card, "componentMenu");
        tryCompare(menu, "opened", true);
        compare(menu.currentIndex, 0);
        verify(menu.itemAt(0).highlighted);
        keyClick(Qt.Key_Return);
        tryCompare(menu, "visible", false);
        compare(findChild(card, "field-diameter").text, "1.029");
        compare(findChild(card, "field-k").text, "0.9");
    }

    // F1 lists every key the program answers to, and the sheet fits the default window.
    function test_shortcutsSheetListsEveryKey() {
        shownApp();
        keyClick(Qt.Key_F1);
        const sheet = findChild(home, "shortcutsSheet");
        tryCompare(sheet, "opened", true);
        const listed = sheet.rows.map(row => row[0]).join(", ");
        for (const key of ["Ctrl+1", "Ctrl+5", "Ctrl+H", "F1", "Enter", "Tab", "Page Up",
                           "Alt+Up", "Alt+Down", "Ctrl+A", "Ctrl+C", "Ctrl+V", "Shift+Up", "Space",
                           "Esc", "Delete", "Backspace", "Alt+Left", "Ctrl+F", "Ctrl+Z"]) {
            verify(listed.includes(key) || sheet.rows.some(row => row.length > 1 && row[1].includes(key)),
                   key + " is listed");
        }
        const top = sheet.contentItem.mapToItem(null, 0, 0).y;
        verify(top >= 0 && top + sheet.contentItem.implicitHeight <= app.height, "the whole list in the window");
        keyClick(Qt.Key_Escape);
        tryCompare(sheet, "visible", false);
    }

    // Ctrl+Z takes back a deletion or a clearing while its Undo is offered, and only then.
    function test_ctrlZUndoesWhileUndoIsOffered() {
        testData.storeHistory(3);
        shownApp();
        tryCompare(app.local, "historyCount", 3);
        keyClick(Qt.Key_H, Qt.ControlModifier);
        const stack = findChild(app.contentItem, "appStack");
        tryCompare(stack, "busy", false);
        const history = stack.currentItem;
        const undoBar = findChild(history, "undoSnackbar");

        click(null, findChild(history, "historyCardHeader"));
        const remove = findChild(history, "deleteEntryButton");
        tryCompare(remove, "visible", true);
        click(null, remove);
        tryCompare(app.local, "historyCount", 2);
        tryCompare(undoBar, "opened", true);
        keyClick(Qt.Key_Z, Qt.ControlModifier);
        tryCompare(app.local, "historyCount", 3);
        tryCompare(undoBar, "visible", false);

        click(null, findChild(history, "clearAllButton"));
        const dialog = findChild(history, "clearHistoryDialog");
        tryCompare(dialog, "opened", true);
        click(null, findChild(dialog, "clearHistoryConfirm"));
        tryCompare(app.local, "historyCount", 0);
        tryCompare(undoBar, "opened", true);
        keyClick(Qt.Key_Z, Qt.ControlModifier);
        tryCompare(app.local, "historyCount", 3);

        // Once the offer is gone, Ctrl+Z brings nothing back.
        click(null, findChild(history, "historyCardHeader"));
        click(null, findChild(history, "deleteEntryButton"));
        tryCompare(app.local, "historyCount", 2);
        tryCompare(undoBar, "opened", true);
        undoBar.close();
        tryCompare(undoBar, "visible", false);
        keyClick(Qt.Key_Z, Qt.ControlModifier);
        wait(50);
        compare(app.local.historyCount, 2);
    }
}
