import QtQuick
import QtTest
import Plotwright

// Picking up where the user left off, through the real application: quit in the middle of a
// three-part run, an estimate, a typed form and a keypad expression, with another section shown,
// and find them all again in a new application over the same data folder. A damaged session
// record is passed over without a word.
TestCase {
    id: testCase
    name: "Session"
    when: windowShown

    Component {
        id: appComponent
        PlotwrightApp {
            width: 1280
            height: 720
        }
    }

    function init() {
        testData.freshFolder();
    }

    function startApp() {
        const app = appComponent.createObject(null, { visible: true });
        verify(app);
        tryCompare(app, "visible", true);
        waitForRendering(app.contentItem);
        tryCompare(app.local, "ready", true);
        tryCompare(app.local.session, "restored", true);
        return app;
    }

    // Closes the window as the user does, and waits for the record to reach the disk.
    function quit(app, expected) {
        app.close();
        tryVerify(() => sessionText().indexOf(expected) >= 0, 5000, "session saved on close");
        app.destroy();
        wait(0);
    }

    function sessionText() {
        return testData.fileBytes(testData.dataFolder() + "/session.json");
    }

    function home(app) {
        return findChild(app.contentItem, "home");
    }

    function show(app, index) {
        mouseClick(findChild(home(app), "rail-destination-" + index));
        compare(home(app).selectedIndex, index);
        const loader = findChild(home(app), "page-" + home(app).sections[index].title);
        tryVerify(() => loader.status === Loader.Ready);
        return loader.item;
    }

    function dedicated(workbench, title) {
        const vm = workbench.viewModel;
        vm.choosePickerEntry(vm.visibleTitles.indexOf(title));
        const loader = findChild(workbench, "dedicatedScreen");
        tryVerify(() => loader.status === Loader.Ready);
        return loader.item;
    }

    // Types into a field as the user does: focus, select all, type.
    function typeInto(field, text) {
        verify(field, "a field to type into");
        field.forceActiveFocus(Qt.TabFocusReason);
        field.selectAll();
        keyClick(Qt.Key_Delete);
        for (const character of text)
            keyClick(character);
    }

    // Clicks an item of a page, scrolled into view first; spaced so that two are no double click.
    function click(page, item) {
        verify(item, "an item to click");
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        const scroller = findChild(page, "workbenchScroll");
        tryVerify(() => {
            scroller.ensureVisible(item);
            const at = item.mapToItem(scroller, 0, 0);
            return at.y >= 0 && at.y + item.height <= scroller.height;
        }, 2000, "item in view");
        mouseClick(item);
    }

    function part(run, index) {
        return findChild(run, "irrigation-part-" + index);
    }

    function test_quitMidWorkAndFindItAgain() {
        let app = startApp();

        // Irrigation: a three-part run, A typed, a joint and an outlet.
        const irrigation = show(app, 0);
        let run = dedicated(irrigation, "Multi-part pipe, joint & riser run");
        typeInto(findChild(run, "pressureField"), "62.5");
        click(irrigation, findChild(run, "irrigation-add-part"));
        click(irrigation, findChild(run, "irrigation-add-part"));
        tryCompare(run.viewModel, "partCount", 3);
        run.viewModel.chooseType(1, 1);
        run.viewModel.chooseJointKind(1, 1);
        run.viewModel.chooseType(2, 4);
        tryVerify(() => findChild(part(run, 0), "field-length"));
        typeInto(findChild(part(run, 0), "field-length"), "240");
        tryVerify(() => findChild(part(run, 2), "field-outlet"));
        typeInto(findChild(part(run, 2), "field-outlet"), "3.5");

        // Landscape: an estimate of mulch by area and depth, with whole packages.
        let estimate = dedicated(show(app, 1), "Material quantity, weight & cost");
        let evm = estimate.viewModel;
        evm.chooseMaterial(evm.materialNames.indexOf("Mulch"));
        evm.chooseMode(1);
        tryVerify(() => findChild(estimate, "materialField-area").visible);
        typeInto(findChild(estimate, "materialField-area"), "640");
        typeInto(findChild(estimate, "materialField-waste"), "10");
        evm.wholePackages = true;

        // Fertilizer: a form with typed values.
        let fertilizer = show(app, 2);
        fertilizer.viewModel.choosePickerEntry(
            fertilizer.viewModel.visibleTitles.indexOf("Dilution from stock solution"));
        typeInto(findChild(fertilizer, "field-c"), "2500");

        // Basic: an expression typed on the keyboard, scientific keys open.
        const keypad = show(app, 3);
        tryVerify(() => keypad.activeFocus, 2000, "the keypad takes the keyboard");
        for (const character of "12+3*4")
            keyClick(character);
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(findChild(keypad, "keypad-scientificToggle"));

        // Fertilizer is shown at the end.
        show(app, 2);
        quit(app, "\"section\":\"fertilizer\"");

        app = startApp();
        compare(home(app).selectedIndex, 2, "the section last shown");
        fertilizer = findChild(home(app), "page-Fertilizer & Nutrients").item;
        compare(fertilizer.viewModel.selectedTitle, "Dilution from stock solution");
        compare(findChild(fertilizer, "field-c").text, "2500");
        compare(findChild(fertilizer, "field-v1").text, "1");

        let page = show(app, 0);
        compare(page.viewModel.selectedTitle, "Multi-part pipe, joint & riser run");
        run = findChild(page, "dedicatedScreen").item;
        tryVerify(() => run && run.viewModel.partCount === 3);
        compare(findChild(run, "pressureField").text, "62.5");
        tryVerify(() => findChild(part(run, 0), "field-length"));
        compare(findChild(part(run, 0), "field-length").text, "240");
        compare(findChild(part(run, 1), "partType").displayText, "joint");
        compare(findChild(part(run, 1), "jointKind").displayText, "45° elbow");
        compare(findChild(part(run, 2), "partType").displayText, "outlet");
        compare(findChild(part(run, 2), "field-outlet").text, "3.5");

        page = show(app, 1);
        estimate = findChild(page, "dedicatedScreen").item;
        tryVerify(() => estimate !== null);
        evm = estimate.viewModel;
        compare(evm.materialNames[evm.materialIndex], "Mulch");
        compare(evm.modeIndex, 1);
        verify(evm.wholePackages);
        compare(findChild(estimate, "materialField-area").text, "640");
        compare(findChild(estimate, "materialField-waste").text, "10");

        page = show(app, 3);
        tryCompare(page.viewModel, "displayText", "12+3×4");
        verify(page.viewModel.scientific);

        // Nothing was recorded or changed in the document by any of it.
        compare(app.local.historyCount, 0);
        quit(app, "\"section\":\"basic\"");
    }

    // A field emptied on purpose stays empty; a calculator changed since then starts afresh.
    function test_onlyTheChosenCalculatorsTextsComeBack() {
        let app = startApp();
        let page = show(app, 1);
        page.viewModel.choosePickerEntry(page.viewModel.visibleTitles.indexOf("Slope / grade"));
        typeInto(findChild(page, "field-rise"), "");
        page.viewModel.choosePickerEntry(page.viewModel.visibleTitles.indexOf("Circle area"));
        page.viewModel.choosePickerEntry(page.viewModel.visibleTitles.indexOf("Slope / grade"));
        typeInto(findChild(page, "field-run"), "");
        quit(app, "landscape.slope");
        verify(sessionText().indexOf("landscape.circle-area\":{") < 0);

        app = startApp();
        page = findChild(home(app), "page-Landscape Design").item;
        compare(home(app).selectedIndex, 1);
        compare(page.viewModel.selectedTitle, "Slope / grade");
        compare(findChild(page, "field-run").text, "");
        verify(findChild(page, "field-rise").text !== "", "rise was reset when the calculator changed");
        quit(app, "landscape.slope");
    }

    function test_damagedRecordIsPassedOver_data() {
        return [
            { tag: "truncated", text: "{\"version\":1,\"section\":\"basic\",\"pages\":{\"basic\":{" },
            { tag: "garbage", text: "\u0001\u00ff not json at all" },
            { tag: "wrong types", text: "{\"version\":1,\"section\":[1],\"calculators\":{\"irrigation\":7},"
                                         + "\"pages\":{\"basic\":{\"fields\":{\"expression\":{}}},"
                                         + "\"irrigation.run\":{\"rows\":[{\"type\":\"no such\"},3]}},"
                                         + "\"window\":{\"x\":\"a\"}}" },
            { tag: "unknown keys", text: "{\"version\":1,\"section\":\"nowhere\",\"calculators\":"
                                          + "{\"irrigation\":\"irrigation.gone\"},\"pages\":{\"basic\":"
                                          + "{\"fields\":{\"expression\":\"<b>rm -rf</b>\"}}}}" },
        ];
    }

    function test_damagedRecordIsPassedOver(data) {
        testData.writeDataFile("session.json", data.text);
        const app = startApp();
        compare(app.local.statusMessage, "", "no notice about the session");
        verify(!app.local.recovered);
        compare(home(app).selectedIndex, 0);
        const keypad = show(app, 3);
        compare(keypad.viewModel.displayText, "0");
        const irrigation = show(app, 0);
        compare(irrigation.viewModel.selectedTitle, "Pressure and elevation");
        // The damage is replaced at the next save.
        quit(app, "\"section\":\"irrigation\"");
    }
}
