import QtQuick
import QtTest
import Plotwright

// The irrigation run screen and the irrigation component database, driven through the real home
// with the mouse and the keyboard: a component saved in Settings is offered on the run screen at
// once, three parts are calculated and the worksheet read.
TestCase {
    id: testCase
    name: "IrrigationRun"
    width: 1280
    height: 900
    when: windowShown
    visible: true

    Component {
        id: homeComponent
        PlotwrightHome {
            width: 1280
            height: 900
            local: LocalDataModel {}
        }
    }

    function init() {
        testData.freshFolder();
    }

    function loadedHome() {
        const home = createTemporaryObject(homeComponent, testCase);
        verify(home);
        tryCompare(home.local, "ready", true);
        return home;
    }

    function navigate(home, index) {
        mouseClick(findChild(home, "rail-destination-" + index));
        compare(home.selectedIndex, index);
    }

    // Scrolls the page holding `item` so that it shows, then clicks it.
    function click(scroller, item) {
        verify(item, "an item to click");
        // Two clicks in quick succession would count as a double click; the wait also lets new
        // cards take their size before the item is scrolled into view.
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        tryVerify(() => {
            scroller.ensureVisible(item);
            const at = item.mapToItem(scroller, 0, 0);
            return at.y >= 0 && at.y + item.height <= scroller.height;
        }, 2000, "item in view");
        mouseClick(item);
    }

    function choose(scroller, dropDown, position) {
        click(scroller, dropDown);
        tryCompare(dropDown.popup, "opened", true);
        const option = dropDown.popup.contentItem.itemAtIndex(position);
        verify(option);
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(option);
        tryCompare(dropDown.popup, "visible", false);
    }

    // The run screen of the Irrigation page and the page's scroller.
    function runScreen(home) {
        navigate(home, 0);
        const workbench = findChild(home, "page-Irrigation").item;
        const scroller = findChild(workbench, "workbenchScroll");
        choose(scroller, findChild(workbench, "calculatorPicker"), 3);
        const loader = findChild(workbench, "dedicatedScreen");
        tryVerify(() => loader.status === Loader.Ready);
        return { page: loader.item, scroller: scroller };
    }

    function part(screen, index) {
        const card = findChild(screen.page, "irrigation-part-" + index);
        verify(card, "part " + index);
        return card;
    }

    function settingsPanel(home) {
        navigate(home, 4);
        const settings = findChild(home, "page-Settings");
        const panel = findChild(settings, "irrigationSettings");
        const scroller = findChild(settings, "settingsScroll");
        if (!panel.expanded)
            click(scroller, findChild(panel, "sectionHeader"));
        verify(panel.expanded);
        return { panel: panel, scroller: scroller };
    }

    // Types into the focused field, replacing what it holds.
    function typeInto(field, text) {
        field.forceActiveFocus();
        field.selectAll();
        keyClick(Qt.Key_Delete);
        for (const character of text)
            keyClick(character);
    }

    function addComponent(settings, name, diameter, k) {
        click(settings.scroller, findChild(settings.panel, "addIrrigationComponent"));
        const dialog = settings.panel.editDialog;
        tryCompare(dialog, "opened", true);
        compare(dialog.title, "Add irrigation component");
        typeInto(findChild(dialog.contentItem, "componentNameField"), name);
        typeInto(findChild(dialog.contentItem, "diameter"), diameter);
        typeInto(findChild(dialog.contentItem, "k"), k);
        mouseClick(findChild(dialog.footer, "componentSave"));
        tryCompare(dialog, "visible", false);
    }

    function test_threePartsWithASavedComponent() {
        const home = loadedHome();
        const screen = runScreen(home);
        compare(findChild(screen.page, "dedicatedScreenTitle"), null);
        verify(!findChild(part(screen, 0), "removePart").enabled);
        verify(!findChild(part(screen, 0), "loadComponent").visible);

        click(screen.scroller, findChild(screen.page, "irrigation-add-part"));
        click(screen.scroller, findChild(screen.page, "irrigation-add-part"));
        compare(screen.page.viewModel.partCount, 3);
        verify(findChild(part(screen, 0), "removePart").enabled);
        compare(findChild(part(screen, 2), "partTitle").text, "Part 3");
        compare(findChild(part(screen, 2), "removePart").tooltip, "Remove part 3");

        // Part 2 a joint, chosen with the keyboard; part 3 an outlet. The pointer is moved off
        // first: a menu opening under it would start from the entry it hovers.
        mouseMove(home, 1, 1);
        const type = findChild(part(screen, 1), "partType");
        type.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Down);
        tryCompare(type.popup, "opened", true);
        keyClick(Qt.Key_Down);
        keyClick(Qt.Key_Return);
        tryCompare(type.popup, "visible", false);
        compare(type.displayText, "joint");
        verify(findChild(part(screen, 1), "jointKind").visible);
        verify(findChild(part(screen, 1), "field-k"));
        verify(!findChild(part(screen, 1), "field-length"));
        choose(screen.scroller, findChild(part(screen, 2), "partType"), 4);
        verify(!findChild(part(screen, 2), "field-diameter"));
        verify(!findChild(part(screen, 1), "loadComponent").visible);

        // A joint saved in Settings is offered at once, on joints only.
        addComponent(settingsPanel(home), "Tee 1.029", "1.029", "0.9");
        navigate(home, 0);
        const load = findChild(part(screen, 1), "loadComponent");
        verify(load.visible);
        verify(!findChild(part(screen, 0), "loadComponent").visible);
        verify(!findChild(part(screen, 2), "loadComponent").visible);
        click(screen.scroller, load);
        const menu = findChild(part(screen, 1), "componentMenu");
        tryCompare(menu, "opened", true);
        compare(menu.count, 1);
        compare(menu.itemAt(0).text, "Tee 1.029 (1.029 in, K 0.9)");
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(menu.itemAt(0));
        tryCompare(menu, "visible", false);
        compare(findChild(part(screen, 1), "field-diameter").text, "1.029");
        compare(findChild(part(screen, 1), "field-k").text, "0.9");

        // The outlet draws 2 GPM; Enter in a field runs the calculation.
        typeInto(findChild(part(screen, 2), "field-outlet"), "2");
        keyClick(Qt.Key_Return);
        const table = screen.page.worksheetTable;
        tryVerify(() => table.visible);
        compare(table.rowCount, 3);
        const row = index => findChild(table, "worksheetRow-" + index);
        compare(findChild(row(0), "cell-0").text, "1: pipe");
        compare(findChild(row(0), "cell-4").text, "100.000 ft");
        compare(findChild(row(0), "cell-5").text, "4.212 psi/100 ft");
        compare(findChild(row(1), "cell-4").text, "90° elbow");
        compare(findChild(row(1), "cell-5").text, "0.900 K");
        compare(findChild(row(2), "cell-3").text, "—");
        compare(findChild(row(2), "cell-9").text, "10.000");
        // Shown in the supporting pane beside the parts: found from the result itself.
        const result = findChild(screen.page, "runResult");
        compare(findChild(result, "total-3").text, "10.000 GPM");
        compare(findChild(result, "note-2").text,
                "Part 3: Outlet draw only; no nozzle pressure loss estimated. T=A−S=" +
                findChild(row(2), "cell-7").text + " psi; V=B−U=10.000 GPM.");
        compare(home.local.historyCount, 1);

        // Rows are chosen with the keyboard and copied as tab-separated text.
        table.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Down);
        keyClick(Qt.Key_Down, Qt.ShiftModifier);
        compare(table.selectedRows, [0, 1]);
        verify(findChild(screen.page, "copyRows").enabled);
        const flick = table.flickable;
        keyClick(Qt.Key_End);
        verify(flick.contentX > 0);
        keyClick(Qt.Key_Home);
        compare(flick.contentX, 0);

        // Moving a part is an edit: the worksheet goes away, the texts move with the part.
        click(screen.scroller, findChild(part(screen, 1), "movePartUp"));
        verify(!table.visible);
        compare(findChild(part(screen, 0), "partType").displayText, "joint");
        compare(findChild(part(screen, 0), "field-k").text, "0.9");
    }

    function test_errorStaysOnTypeChangeAndGoesOnTyping() {
        const home = loadedHome();
        const screen = runScreen(home);
        click(screen.scroller, findChild(screen.page, "irrigation-add-part"));
        choose(screen.scroller, findChild(part(screen, 1), "partType"), 3);
        click(screen.scroller, findChild(screen.page, "calculateRun"));
        const error = findChild(screen.page, "runError");
        verify(error.visible);
        compare(error.text, "Enter a valid number for Part 2 K factor.");
        choose(screen.scroller, findChild(part(screen, 1), "partType"), 1);
        verify(error.visible);
        typeInto(findChild(part(screen, 1), "field-k"), "1");
        verify(!error.visible);
        // The sign button clears a result too.
        click(screen.scroller, findChild(screen.page, "calculateRun"));
        verify(findChild(screen.page, "runResult").visible);
        click(screen.scroller, findChild(findChild(part(screen, 0), "field-elevation"), "signButton"));
        compare(findChild(part(screen, 0), "field-elevation").text, "-0");
        verify(!findChild(screen.page, "runResult").visible);
    }

    // Water-flow order can be changed by dragging a card's handle or with Alt+Up/Alt+Down.
    function test_reorderByDragAndKeyboard() {
        const home = loadedHome();
        const screen = runScreen(home);
        click(screen.scroller, findChild(screen.page, "irrigation-add-part"));
        click(screen.scroller, findChild(screen.page, "irrigation-add-part"));
        choose(screen.scroller, findChild(part(screen, 0), "partType"), 4);
        choose(screen.scroller, findChild(part(screen, 1), "partType"), 1);
        const typeAt = index => findChild(part(screen, index), "partType").displayText;

        const handle = findChild(part(screen, 0), "dragHandle");
        screen.scroller.contentY = 0;
        waitForRendering(screen.scroller);
        const target = part(screen, 1);
        const down = target.mapToItem(handle, 0, target.height / 2).y - handle.height / 2;
        mouseDrag(handle, handle.width / 2, handle.height / 2, 0, down);
        tryCompare(findChild(part(screen, 1), "partType"), "displayText", "outlet");
        compare(typeAt(0), "joint");
        compare(typeAt(2), "pipe");

        findChild(part(screen, 1), "field-outlet").forceActiveFocus();
        keyClick(Qt.Key_Down, Qt.AltModifier);
        compare(typeAt(2), "outlet");
        compare(typeAt(1), "pipe");
        keyClick(Qt.Key_Up, Qt.AltModifier);
        keyClick(Qt.Key_Up, Qt.AltModifier);
        compare(typeAt(0), "outlet");
    }

    function test_componentDialogSaveCancelDelete() {
        const home = loadedHome();
        const settings = settingsPanel(home);
        const dialog = settings.panel.editDialog;

        // A refused save keeps the dialog open with the message.
        click(settings.scroller, findChild(settings.panel, "addIrrigationComponent"));
        tryCompare(dialog, "opened", true);
        typeInto(findChild(dialog.contentItem, "componentNameField"), "Rotor");
        choose(settings.scroller, findChild(dialog.contentItem, "componentKind"), 3);
        compare(findChild(dialog.contentItem, "componentKind").displayText, "Sprinkler / emitter");
        verify(!findChild(dialog.contentItem, "diameter").visible);
        typeInto(findChild(dialog.contentItem, "pressure"), "0");
        typeInto(findChild(dialog.contentItem, "flow"), "2.5");
        mouseClick(findChild(dialog.footer, "componentSave"));
        verify(dialog.opened);
        compare(findChild(dialog.contentItem, "componentError").text,
                "Enter positive rated PSI and nonnegative GPM.");
        typeInto(findChild(dialog.contentItem, "pressure"), "40");
        keyClick(Qt.Key_Return);
        tryCompare(dialog, "visible", false);
        // The list makes its rows when it next lays out, not within the save.
        let row = null;
        tryVerify(() => (row = findChild(settings.panel, "irrigationComponent-0")) !== null);
        compare(findChild(row, "componentName").text, "Rotor");
        compare(findChild(row, "componentSubtitle").text, "2.5 GPM at 40.0 psi");

        // Opening the row edits it; Cancel changes nothing.
        click(settings.scroller, row);
        tryCompare(dialog, "opened", true);
        compare(dialog.title, "Edit irrigation component");
        compare(findChild(dialog.contentItem, "flow").text, "2.5");
        typeInto(findChild(dialog.contentItem, "flow"), "9");
        mouseClick(findChild(dialog.footer, "componentCancel"));
        tryCompare(dialog, "visible", false);
        compare(findChild(row, "componentSubtitle").text, "2.5 GPM at 40.0 psi");

        // Delete asks first; Cancel keeps it, Delete removes it.
        const confirm = settings.panel.deleteDialog;
        click(settings.scroller, findChild(row, "deleteComponent"));
        tryCompare(confirm, "opened", true);
        compare(confirm.title, "Delete Rotor?");
        mouseClick(findChild(confirm.footer, "deleteComponentCancel"));
        tryCompare(confirm, "visible", false);
        verify(findChild(settings.panel, "irrigationComponent-0"));
        click(settings.scroller, findChild(row, "deleteComponent"));
        tryCompare(confirm, "opened", true);
        mouseClick(findChild(confirm.footer, "deleteComponentConfirm"));
        tryCompare(confirm, "visible", false);
        tryVerify(() => findChild(settings.panel, "irrigationComponent-0") === null);
    }

    // Storage lost while a question or the dialog is open: each says so where the user acted
    // and stays open, and nothing changes.
    function test_storageLostWhileDeletingOrAdding() {
        const home = loadedHome();
        const settings = settingsPanel(home);
        addComponent(settings, "Tee", "1", "0.9");
        let row = null;
        tryVerify(() => (row = findChild(settings.panel, "irrigationComponent-0")) !== null);
        const confirm = settings.panel.deleteDialog;
        click(settings.scroller, findChild(row, "deleteComponent"));
        tryCompare(confirm, "opened", true);
        testData.damageEveryFile();
        home.local.retry();
        tryCompare(home.local, "ready", false);
        mouseClick(findChild(confirm.footer, "deleteComponentConfirm"));
        verify(confirm.opened);
        const deleteError = findChild(confirm.contentItem, "deleteComponentError");
        verify(deleteError.visible);
        compare(deleteError.text, "Local storage is not available.");
        mouseClick(findChild(confirm.footer, "deleteComponentCancel"));
        tryCompare(confirm, "visible", false);
        verify(findChild(settings.panel, "irrigationComponent-0"));

        // Storage back (an empty document), then lost again while adding.
        testData.storeDecimals(2);
        home.local.retry();
        tryCompare(home.local, "ready", true);
        const dialog = settings.panel.editDialog;
        click(settings.scroller, findChild(settings.panel, "addIrrigationComponent"));
        tryCompare(dialog, "opened", true);
        typeInto(findChild(dialog.contentItem, "componentNameField"), "Valve");
        typeInto(findChild(dialog.contentItem, "diameter"), "1");
        typeInto(findChild(dialog.contentItem, "k"), "5");
        testData.damageEveryFile();
        home.local.retry();
        tryCompare(home.local, "ready", false);
        mouseClick(findChild(dialog.footer, "componentSave"));
        verify(dialog.opened);
        compare(findChild(dialog.contentItem, "componentError").text,
                "Local storage is not available.");
        mouseClick(findChild(dialog.footer, "componentCancel"));
        tryCompare(dialog, "visible", false);
        compare(findChild(settings.panel, "irrigationComponent-0"), null);

        // The question opens afresh without the old message.
        testData.storeDecimals(2);
        home.local.retry();
        tryCompare(home.local, "ready", true);
        addComponent(settings, "Tee", "1", "0.9");
        tryVerify(() => (row = findChild(settings.panel, "irrigationComponent-0")) !== null);
        click(settings.scroller, findChild(row, "deleteComponent"));
        tryCompare(confirm, "opened", true);
        verify(!deleteError.visible);
        mouseClick(findChild(confirm.footer, "deleteComponentConfirm"));
        tryCompare(confirm, "visible", false);
        tryVerify(() => findChild(settings.panel, "irrigationComponent-0") === null);
    }

    function test_panelDisabledWhileStorageIsUnavailable() {
        testData.damageMainFile();
        const home = createTemporaryObject(homeComponent, testCase);
        tryVerify(() => home.local.statusMessage.length > 0);
        const settings = settingsPanel(home);
        verify(!findChild(settings.panel, "addIrrigationComponent").enabled);
    }
}
