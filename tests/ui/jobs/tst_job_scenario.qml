import QtQuick
import QtTest
import Plotwright

// A contractor prices a backyard, through the real application at its default size: a job made
// from the top bar, three mulch beds with different waste allowances counted in bags, a gravel
// path, a three-part drip run with a Tee and a fertilizer rate. The job sheet adds them up; every
// line reopens with its inputs exactly and calculating again updates it; the PDF estimate and the
// CSV hold the lines and totals; and after a restart everything is still there.
TestCase {
    id: testCase
    name: "JobScenario"
    when: windowShown

    Component {
        id: appComponent
        PlotwrightApp {
            width: 1280
            height: 720
        }
    }

    property var app
    property var home
    property string documents
    readonly property string today: Qt.formatDate(new Date(), "yyyy-MM-dd")

    // Mulch in 2 ft³ bags of 39 lb at $4.65; gravel by the yard.
    readonly property string presets: '{"mulch":{"pricePerCubicYard":null,"poundsPerCubicYard":null,"packageWeight":39.0,"packageVolume":2.0,"packageCoverage":null,"packagePrice":4.65},"gravel":{"pricePerCubicYard":45.0,"poundsPerCubicYard":2700.0,"packageWeight":null,"packageVolume":null,"packageCoverage":null,"packagePrice":null}}'

    function startApp() {
        app = createTemporaryObject(appComponent, null, { visible: true });
        verify(app);
        tryCompare(app, "visible", true);
        waitForRendering(app.contentItem);
        tryCompare(app.local, "ready", true);
        home = findChild(app.contentItem, "home");
    }

    function type(text) {
        for (const c of text)
            keyClick(c);
    }

    // Clicks an item the way a user does: scrolled into view first.
    function click(item) {
        verify(item, "an item to click");
        for (let it = item.parent; it; it = it.parent) {
            if (it.ensureVisible !== undefined && it.flickable !== undefined) {
                it.ensureVisible(item);
                break;
            }
        }
        waitForRendering(item);
        wait(Qt.styleHints.mouseDoubleClickInterval + 20);
        mouseClick(item);
    }

    // Presses a button from the keyboard (a snackbar may lie over the bottom of the page).
    function press(item) {
        verify(item, "a button to press");
        item.forceActiveFocus(Qt.TabFocusReason);
        verify(item.activeFocus);
        keyClick(Qt.Key_Space);
    }

    // Reaches a field as Tab does (its text selected) and types over it.
    function fill(field, text) {
        verify(field, "a field to fill");
        home.forceActiveFocus();  // arriving, not staying
        field.forceActiveFocus(Qt.TabFocusReason);
        compare(field.selectedText, field.text);
        if (text.length === 0)
            keyClick(Qt.Key_Delete);
        else
            type(text);
        compare(field.text, text);
    }

    function workbench(index) {
        home.selectedIndex = index;
        return findChild(home, "page-" + home.sections[index].title).item;
    }

    function dedicated(page, title) {
        page.viewModel.choosePickerEntry(page.viewModel.visibleTitles.indexOf(title));
        const loader = findChild(page, "dedicatedScreen");
        tryVerify(() => loader.item !== null);
        return loader.item;
    }

    function createJob(name, client, site) {
        const button = findChild(home, "jobButton");
        compare(button.text, "No job");
        click(button);
        const menu = findChild(button, "jobMenu");
        tryCompare(menu, "opened", true);
        const entry = menu.itemAt(0);
        compare(entry.text, "New job…");
        wait(Qt.styleHints.mouseDoubleClickInterval + 20);
        mouseClick(entry);
        let dialog = null;
        tryVerify(() => (dialog = findChild(home, "jobDialog")) !== null && dialog.opened);
        const nameField = findChild(dialog, "jobNameField");
        tryVerify(() => nameField.activeFocus, 2000, "the name field has the keyboard");
        type(name);
        keyClick(Qt.Key_Tab);
        type(client);
        keyClick(Qt.Key_Tab);
        type(site);
        keyClick(Qt.Key_Return);
        tryCompare(button, "text", name);
        // Gone, not closing: keys typed next go to the page.
        tryVerify(() => findChild(home, "jobDialog") === null);
    }

    function estimate(screen, area, depth, waste) {
        const vm = screen.viewModel;
        fill(findChild(screen, "materialField-area"), area);
        fill(findChild(screen, "materialField-depth"), depth);
        fill(findChild(screen, "materialField-waste"), waste);
        keyClick(Qt.Key_Return);
        verify(vm.hasEstimate, vm.errorText);
    }

    function sheet() {
        const button = findChild(home, "jobButton");
        click(button);
        const menu = findChild(button, "jobMenu");
        tryCompare(menu, "opened", true);
        const entry = menu.itemAt(1);
        compare(entry.text, "Open job sheet");
        wait(Qt.styleHints.mouseDoubleClickInterval + 20);
        mouseClick(entry);
        const page = findChild(app.contentItem, "jobSheetScreen");
        tryCompare(page, "visible", true);
        return page;
    }

    function reopenLine(page, row) {
        const list = findChild(page, "jobLineList");
        list.positionViewAtIndex(row, ListView.Contain);
        let card = null;
        tryVerify(() => (card = findChild(list, "jobLine-" + row)) !== null);
        click(findChild(card, "jobLineReopen"));
        tryCompare(page, "visible", false);
    }

    function saveAs(page, filter) {
        const saveDialog = findChild(page, "jobExportDialog");
        click(findChild(page, "jobExportButton"));
        tryCompare(saveDialog, "opened", true);
        const field = saveDialog.dialog.nameField();
        verify(field);
        waitForRendering(field);
        saveDialog.dialog.selectedNameFilter.index = filter;
        const file = documents + "/" + field.text;
        compare(field.text, "job-smith-backyard-" + today + (filter === 0 ? ".csv" : ".pdf"));
        keyClick(Qt.Key_Return);
        tryCompare(saveDialog, "opened", false);
        const bar = findChild(page, "jobNoticeSnackbar");
        tryCompare(bar, "opened", true);
        compare(bar.text, "Exported Smith backyard to " + field.text.split("/").pop() + ".");
        compare(bar.actionText, "Open folder");
        return file;
    }

    function init() {
        testData.freshFolder();
        documents = testData.freshHome();
        testData.catchOpenedUrls();
        testData.storeMaterialPresets(presets);
        startApp();
    }

    function test_backyardEstimate() {
        createJob("Smith backyard", "Pat Smith", "12 Elm Street");

        // Three mulch beds counted in bags, each with its own waste allowance.
        const landscape = workbench(1);
        const material = dedicated(landscape, "Material quantity, weight & cost");
        const mvm = material.viewModel;
        mvm.chooseMaterial(mvm.materialNames.indexOf("Mulch"));
        mvm.chooseMode(1);
        press(findChild(material, "wholePackagesSwitch"));
        verify(mvm.wholePackages);
        estimate(material, "81", "3", "10");
        estimate(material, "54", "3", "5");
        estimate(material, "100", "2", "15");
        const jobBar = findChild(landscape, "jobLineSnackbar");
        tryCompare(jobBar, "opened", true);
        compare(jobBar.text, "Added “Material estimate 3” to Smith backyard.");

        // A gravel path by the yard.
        mvm.chooseMaterial(mvm.materialNames.indexOf("Gravel"));
        mvm.chooseMode(0);
        press(findChild(material, "wholePackagesSwitch"));
        verify(!mvm.wholePackages);
        fill(findChild(material, "materialField-length"), "30");
        fill(findChild(material, "materialField-width"), "3");
        fill(findChild(material, "materialField-depth"), "3");
        fill(findChild(material, "materialField-waste"), "");
        keyClick(Qt.Key_Return);
        verify(mvm.hasEstimate, mvm.errorText);

        // A drip run: pipe, a Tee, an outlet drawing 4 GPM.
        const run = dedicated(workbench(0), "Multi-part pipe, joint & riser run");
        const rvm = run.viewModel;
        press(findChild(run, "irrigation-add-part"));
        rvm.chooseType(1, 1);
        rvm.chooseJointKind(1, rvm.jointKinds.indexOf("Tee"));
        tryVerify(() => findChild(findChild(run, "irrigation-part-1"), "field-k") !== null);
        fill(findChild(findChild(run, "irrigation-part-1"), "field-k"), "1.8");
        press(findChild(run, "irrigation-add-part"));
        rvm.chooseType(2, 4);
        tryVerify(() => findChild(findChild(run, "irrigation-part-2"), "field-outlet") !== null);
        fill(findChild(findChild(run, "irrigation-part-2"), "field-outlet"), "4");
        keyClick(Qt.Key_Return);
        verify(rvm.hasResult, rvm.errorText);

        // A fertilizer rate.
        const fertilizer = workbench(2);
        fertilizer.viewModel.choosePickerEntry(fertilizer.viewModel.visibleTitles.indexOf("Nutrient application per 1000 ft²"));
        fill(findChild(fertilizer, "field-mass"), "4");
        keyClick(Qt.Key_Return);
        verify(fertilizer.viewModel.hasResult, fertilizer.viewModel.errorText);

        // The sheet: six lines and the totals per material.
        let page = sheet();
        const vm = page.viewModel;
        compare(vm.count, 6);
        compare(vm.totalLines.slice(0, 3), [
            "Mulch · 3 lines · 2.06 yd³ · 30 packages · 1,170 lb · $139.50",
            "Gravel · 1 line · 0.83 yd³ · 2,250 lb · $37.50",
            "Nutrient application per 1000 ft² · 1 line",
        ]);
        verify(/^Irrigation run 1 · end pressure \d+\.\d\d psi$/.test(vm.totalLines[3]), vm.totalLines[3]);
        compare(vm.grandTotal, "Total cost: $177.00");
        compare(findChild(page, "jobGrandTotal").text, "Total cost: $177.00");

        // Every line reopens with its inputs exactly; calculating again updates it in place.
        reopenLine(page, 1);
        compare(home.selectedIndex, 1);
        compare(mvm.selectedKey, "mulch");
        compare(mvm.modeIndex, 1);
        verify(mvm.wholePackages);
        compare(mvm.fieldText("area"), "54");
        compare(mvm.fieldText("depth"), "3");
        compare(mvm.fieldText("waste"), "5");
        verify(findChild(landscape, "jobLineBar").visible);
        fill(findChild(material, "materialField-waste"), "20");
        keyClick(Qt.Key_Return);
        tryCompare(jobBar, "text", "Updated “Material estimate 2” in Smith backyard.");
        page = sheet();
        compare(vm.count, 6);
        compare(vm.totalLines[0], "Mulch · 3 lines · 2.13 yd³ · 31 packages · 1,209 lb · $144.15");

        reopenLine(page, 3);
        compare(mvm.selectedKey, "gravel");
        compare(mvm.modeIndex, 0);
        verify(!mvm.wholePackages);
        compare([mvm.fieldText("length"), mvm.fieldText("width"), mvm.fieldText("depth"), mvm.fieldText("waste")],
                ["30", "3", "3", ""]);
        press(findChild(material, "estimateButton"));

        page = sheet();
        reopenLine(page, 4);
        compare(home.selectedIndex, 0);
        compare(rvm.partCount, 3);
        compare(findChild(findChild(run, "irrigation-part-1"), "jointKind").selectedIndex, rvm.jointKinds.indexOf("Tee"));
        compare(findChild(findChild(run, "irrigation-part-1"), "field-k").text, "1.8");
        compare(findChild(findChild(run, "irrigation-part-2"), "field-outlet").text, "4");
        press(findChild(run, "irrigation-add-part"));
        compare(rvm.partCount, 4);
        // "Add as new line" keeps the reopened run as it was.
        press(findChild(workbench(0), "addAsNewLineButton"));
        verify(rvm.hasResult, rvm.errorText);

        page = sheet();
        compare(vm.count, 7);
        reopenLine(page, 5);
        compare(home.selectedIndex, 2);
        compare(findChild(fertilizer, "field-mass").text, "4");
        press(findChild(fertilizer, "calculateButton"));

        // Handed over: the PDF estimate and the CSV hold the lines and the totals.
        page = sheet();
        compare(vm.count, 7);
        const pdf = saveAs(page, 1);
        const text = testData.pdfText(pdf);
        for (const expected of ["Estimate: Smith backyard", "Client: Pat Smith", "Site: 12 Elm Street",
                                "Material estimate 1", "Irrigation run 2",
                                "Mulch · 3 lines · 2.13 yd³ · 31 packages · 1,209 lb · $144.15",
                                "Total cost: $181.65", "Page 1 of"])
            verify(text.indexOf(expected) >= 0, expected + " in the PDF:\n" + text);
        const csv = testData.fileText(saveAs(page, 0));
        verify(csv.indexOf("label,calculator,quantity,unit,packages,weight_lb,cost_usd") >= 0, csv);
        verify(csv.indexOf("Material estimate 2") >= 0, csv);
        compare(csv.split("\r\n").filter(line => line.length > 0).length, 8);

        // After a restart everything is there, the job still current.
        findChild(page, "jobNoticeSnackbar").close();
        app.close();
        app.destroy();
        wait(50);
        startApp();
        compare(findChild(home, "jobButton").text, "Smith backyard");
        page = sheet();
        compare(page.viewModel.count, 7);
        compare(page.viewModel.totalLines[0], "Mulch · 3 lines · 2.13 yd³ · 31 packages · 1,209 lb · $144.15");
        compare(page.viewModel.grandTotal, "Total cost: $181.65");
    }

    // On the sheet: a label edited in place, Alt+Down moves a line, a removed line comes back
    // with Ctrl+Z, and deleting the job asks first and can be undone.
    function test_sheetEdits() {
        createJob("Smith backyard", "", "");
        const slope = workbench(1);
        slope.viewModel.choosePickerEntry(slope.viewModel.visibleTitles.indexOf("Slope / grade"));
        for (const rise of ["1", "2", "3"]) {
            fill(findChild(slope, "field-rise"), rise);
            keyClick(Qt.Key_Return);
        }
        const page = sheet();
        const vm = page.viewModel;
        compare(vm.count, 3);
        const list = findChild(page, "jobLineList");
        let first = null;
        tryVerify(() => (first = findChild(list, "jobLine-0")) !== null);
        const label = findChild(first, "jobLineLabel");
        click(label);
        keyClick(Qt.Key_A, Qt.ControlModifier);
        type("Front walk");
        keyClick(Qt.Key_Tab);
        compare(vm.lines.data(vm.lines.index(0, 0), Qt.DisplayRole), "Front walk");

        label.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Down, Qt.AltModifier);
        compare(vm.lines.data(vm.lines.index(1, 0), Qt.DisplayRole), "Front walk");
        verify(label.activeFocus, "the moved line keeps the keyboard");

        click(findChild(findChild(list, "jobLine-2"), "jobLineRemove"));
        compare(vm.count, 2);
        const undoBar = findChild(page, "jobUndoSnackbar");
        tryCompare(undoBar, "opened", true);
        compare(undoBar.text, "Removed “Slope / grade 3”");
        keyClick(Qt.Key_Z, Qt.ControlModifier);
        compare(vm.count, 3);

        click(findChild(page, "jobDeleteButton"));
        const ask = findChild(page, "deleteJobDialog");
        tryCompare(ask, "opened", true);
        click(findChild(ask, "deleteJobCancel"));
        tryCompare(ask, "opened", false);
        compare(app.local.jobCount, 1);
        click(findChild(page, "jobDeleteButton"));
        tryCompare(ask, "opened", true);
        click(findChild(ask, "deleteJobConfirm"));
        compare(app.local.jobCount, 0);
        verify(!vm.hasJob);
        compare(findChild(home, "jobButton").text, "No job");
        tryCompare(undoBar, "text", "Deleted job Smith backyard");
        wait(Qt.styleHints.mouseDoubleClickInterval + 20);
        mouseClick(findChild(undoBar.contentItem, "snackbarAction"));
        compare(app.local.jobCount, 1);
        compare(vm.count, 3);
        compare(findChild(home, "jobButton").text, "Smith backyard");
    }

    // In a narrow window the job menu opens inside it and the program keeps answering.
    function test_menuInANarrowWindow() {
        failOnWarning(/polish/);
        app.width = 460;
        createJob("Smith backyard", "", "");
        const button = findChild(home, "jobButton");
        click(button);
        const menu = findChild(button, "jobMenu");
        tryCompare(menu, "opened", true);
        const left = menu.contentItem.mapToItem(app.contentItem, 0, 0).x;
        verify(left >= 0 && left + menu.width <= app.width, "menu at " + left + ", " + menu.width + " wide");
        keyClick(Qt.Key_Down);
        keyClick(Qt.Key_Return);
        const page = findChild(app.contentItem, "jobSheetScreen");
        tryCompare(page, "visible", true);
    }
}
