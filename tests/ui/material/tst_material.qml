import QtQuick
import QtTest
import Plotwright

// The material estimate screen and the material database, driven through the real home.
TestCase {
    id: testCase
    name: "Material"
    // Tall enough that nothing needs scrolling into view.
    width: 1280
    height: 2400
    when: windowShown
    visible: true

    Component {
        id: homeComponent
        PlotwrightHome {
            width: 1280
            height: 2400
            local: LocalDataModel {}
        }
    }

    property var home
    property var screen

    function init() {
        testData.freshFolder();
        openHome();
    }

    // The home on the current data folder, showing the material estimate screen.
    function openHome() {
        home = createTemporaryObject(homeComponent, testCase);
        verify(home);
        tryCompare(home.local, "ready", true);
        home.selectedIndex = 1;
        const workbench = findChild(home, "page-Landscape Design").item;
        const titles = workbench.viewModel.visibleTitles;
        choose(findChild(workbench, "calculatorPicker"), titles.indexOf("Material quantity, weight & cost"));
        screen = findChild(workbench, "dedicatedScreen").item;
        verify(screen);
        // The page just came from its Loader: let the layout settle before clicking.
        waitForRendering(screen);
    }

    function choose(dropDown, position) {
        // A press soon after another click would count as a double click.
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(dropDown);
        tryCompare(dropDown.popup, "opened", true);
        const list = dropDown.popup.contentItem;
        list.positionViewAtIndex(position, ListView.Contain);
        waitForRendering(list);
        const option = list.itemAtIndex(position);
        verify(option);
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(option);
        tryCompare(dropDown.popup, "visible", false);
    }

    function type(field, text) {
        mouseClick(field);
        field.selectAll();
        if (text.length === 0)
            keyClick(Qt.Key_Delete);
        for (const c of text)
            keyClick(c);
    }

    function field(key) {
        return findChild(screen, "materialField-" + key);
    }

    // A wide window shows the card in the workbench's supporting pane, outside the screen's own
    // items: its repeated lines are found from the card.
    function line(name) {
        return (findChild(screen, name) || findChild(findChild(screen, "estimateCard"), name)).text;
    }

    function estimate() {
        mouseClick(findChild(screen, "estimateButton"));
    }

    // The settings page with the material database open.
    function database() {
        home.selectedIndex = 4;
        // Settings is built on its first visit.
        let section = null;
        tryVerify(() => (section = findChild(home, "materialSettings")) !== null);
        waitForRendering(section);
        if (!section.expanded)
            mouseClick(findChild(section, "sectionHeader"));
        verify(section.expanded);
        return section;
    }

    function openDialog(section, control) {
        // A press soon after the one that opened the section would count as a double click.
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(control);
        let dialog = null;
        tryVerify(() => (dialog = findChild(section, "materialEditDialog")) !== null && dialog.opened);
        return dialog;
    }

    function saveDialog(section, dialog) {
        mouseClick(findChild(dialog.footer, "dialogConfirm"));
        tryVerify(() => findChild(section, "materialEditDialog") === null);
    }

    function test_estimatesInEachMethod() {
        verify(field("length").visible && field("width").visible && field("depth").visible);
        verify(!field("area").visible && !field("volume").visible);
        verify(!findChild(screen, "estimateCard").visible);
        estimate();
        verify(findChild(screen, "estimateCard").visible);
        compare(line("estimateTitle"), "Gravel estimate");
        compare(line("estimateArea"), "Area: 200.00 ft²");
        compare(line("estimateVolume"), "Volume: 1.852 yd³");
        compare(line("estimateFigure-0"), "Estimated weight: not entered");
        compare(line("estimateStep-0"), "Volume = 200.00 ft² × 0.2500 ft ÷ 27 = 1.852 yd³.");
        compare(home.local.historyCount, 1);

        choose(findChild(screen, "methodDropDown"), 1);
        verify(!findChild(screen, "estimateCard").visible);
        verify(!field("length").visible && field("area").visible && field("depth").visible);
        type(field("area"), "300");
        keyClick(Qt.Key_Return);
        compare(line("estimateVolume"), "Volume: 2.778 yd³");

        choose(findChild(screen, "methodDropDown"), 2);
        verify(field("volume").visible && !field("depth").visible);
        type(field("volume"), "abc");
        keyClick(Qt.Key_Enter);
        verify(!findChild(screen, "estimateCard").visible);
        compare(line("materialError"), "Enter a valid number for volume.");
        type(field("volume"), "2");
        verify(!findChild(screen, "materialError").visible);
        type(field("waste"), "10");
        keyClick(Qt.Key_Return);
        compare(line("estimateVolume"), "Volume: 2.000 yd³");
        compare(line("estimateWaste"), "With 10% waste: 2.200 yd³");
        verify(!findChild(screen, "estimateArea").visible);
        compare(home.local.historyCount, 3);

        // The typed texts of the other methods stay.
        choose(findChild(screen, "methodDropDown"), 1);
        compare(field("area").text, "300");
    }

    function test_packagesFromTheDatabase() {
        const section = database();
        const dialog = openDialog(section, findChild(section, "materialRow-gravel"));
        compare(dialog.title, "Edit material");
        verify(findChild(dialog, "materialNameField").readOnly);
        type(dialog.valueField(3), "2");
        saveDialog(section, dialog);

        home.selectedIndex = 1;
        verify(!findChild(screen, "useCoverage").visible);
        mouseClick(findChild(screen, "wholePackagesSwitch"));
        verify(findChild(screen, "useCoverage").visible);
        estimate();
        compare(line("estimateFigure-0"), "Packages: 25; weight: unknown lb; cost: unknown USD");
        compare(line("estimateFigure-1"), "Whole packages rounded up. Coverage assumes the package specification matches the intended application depth. Excludes waste, taxes and delivery.");
        waitForRendering(screen);
        mouseClick(findChild(screen, "useCoverageSwitch"));
        verify(!findChild(screen, "estimateCard").visible);
        estimate();
        compare(line("materialError"), "Set positive package coverage in Settings.");
    }

    function test_savedPresetRefillsTheFields() {
        type(field("price"), "45");
        estimate();
        mouseClick(findChild(screen, "savePresetButton"));
        compare(field("price").text, "45.0");
        verify(!findChild(screen, "estimateCard").visible);
        const snackbar = findChild(screen, "materialSnackbar");
        tryCompare(snackbar, "opened", true);
        compare(snackbar.text, "Saved Gravel material preset locally.");

        const section = database();
        compare(findChild(section, "materialRow-gravel").summary, "Saved properties");
        compare(findChild(section, "materialRow-rock").summary, "No defaults assigned");
        const dialog = openDialog(section, findChild(section, "materialRow-gravel"));
        compare(dialog.valueField(0).text, "45.0");
        type(dialog.valueField(0), "52");
        saveDialog(section, dialog);
        home.selectedIndex = 1;
        compare(field("price").text, "52.0");
    }

    // Adding or renaming a material changes the list but not the chosen Gravel: the drop-down
    // must still read Gravel.
    function test_dropDownKeepsItsMaterialWhenTheListChanges() {
        const materials = findChild(screen, "materialDropDown");
        compare(materials.displayText, "Gravel");
        const section = database();
        let dialog = openDialog(section, findChild(section, "addMaterialButton"));
        type(findChild(dialog, "materialNameField"), "Red lava");
        saveDialog(section, dialog);
        home.selectedIndex = 1;
        compare(materials.count, 9);
        compare(materials.displayText, "Gravel");
        estimate();
        compare(line("estimateTitle"), "Gravel estimate");

        database();
        dialog = openDialog(section, findChild(section, "materialRow-custom:Red lava"));
        type(findChild(dialog, "materialNameField"), "Basalt");
        saveDialog(section, dialog);
        home.selectedIndex = 1;
        compare(materials.model[8], "Basalt");
        compare(materials.displayText, "Gravel");
        // The user's own choice still shows.
        choose(materials, 3);
        compare(materials.displayText, "Compost");
    }

    // The package error names the material's preset: once its package volume is set in the
    // settings, the message goes.
    function test_packageErrorGoesOnceTheSizeIsSet() {
        mouseClick(findChild(screen, "wholePackagesSwitch"));
        estimate();
        compare(line("materialError"), "Set positive package volume in Settings.");
        const section = database();
        const dialog = openDialog(section, findChild(section, "materialRow-gravel"));
        type(dialog.valueField(3), "2");
        saveDialog(section, dialog);
        home.selectedIndex = 1;
        verify(!findChild(screen, "materialError").visible);
        compare(line("materialError"), "");
        estimate();
        compare(line("estimateFigure-0"), "Packages: 25; weight: unknown lb; cost: unknown USD");
    }

    // Storage lost while the delete question or the edit dialog is open: each says so and stays
    // open, and the material stays.
    function test_storageLostWhileDeletingOrEditing() {
        const section = database();
        let dialog = openDialog(section, findChild(section, "addMaterialButton"));
        type(findChild(dialog, "materialNameField"), "Red lava");
        saveDialog(section, dialog);
        const question = findChild(section, "deleteMaterialQuestion");
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(findChild(section, "deleteMaterial-custom:Red lava"));
        tryCompare(question, "opened", true);
        testData.damageEveryFile();
        home.local.retry();
        tryCompare(home.local, "ready", false);
        mouseClick(findChild(question.footer, "dialogConfirm"));
        verify(question.opened);
        const deleteError = findChild(question.contentItem, "deleteMaterialError");
        verify(deleteError.visible);
        compare(deleteError.text, "Local storage is not available.");
        mouseClick(findChild(question.footer, "dialogCancel"));
        tryCompare(question, "visible", false);
        verify(findChild(section, "materialRow-custom:Red lava"));

        testData.storeDecimals(2);
        home.local.retry();
        tryCompare(home.local, "ready", true);
        dialog = openDialog(section, findChild(section, "materialRow-gravel"));
        type(dialog.valueField(0), "45");
        testData.damageEveryFile();
        home.local.retry();
        tryCompare(home.local, "ready", false);
        mouseClick(findChild(dialog.footer, "dialogConfirm"));
        verify(dialog.opened);
        compare(findChild(dialog, "materialDialogError").text, "Local storage is not available.");
        mouseClick(findChild(dialog.footer, "dialogCancel"));
        tryVerify(() => findChild(section, "materialEditDialog") === null);
        compare(findChild(section, "materialRow-gravel").summary, "No defaults assigned");
    }

    function test_customMaterialsFollowTheDatabase() {
        const section = database();
        let dialog = openDialog(section, findChild(section, "addMaterialButton"));
        compare(dialog.title, "Add material");
        type(findChild(dialog, "materialNameField"), "gravel");
        keyClick(Qt.Key_Return);
        compare(findChild(dialog, "materialDialogError").text, "Material name already exists.");
        type(findChild(dialog, "materialNameField"), "Red lava");
        type(dialog.valueField(3), "0");
        mouseClick(findChild(dialog.footer, "dialogConfirm"));
        compare(findChild(dialog, "materialDialogError").text, "Invalid Package volume (ft³)");
        type(dialog.valueField(3), "");
        type(dialog.valueField(0), "30");
        saveDialog(section, dialog);
        verify(findChild(section, "deleteMaterial-custom:Red lava").visible);
        verify(!findChild(section, "deleteMaterial-gravel").visible);

        home.selectedIndex = 1;
        const materials = findChild(screen, "materialDropDown");
        compare(materials.model[8], "Red lava");
        choose(materials, 8);
        compare(materials.displayText, "Red lava");
        compare(field("price").text, "30.0");
        estimate();
        compare(line("estimateTitle"), "Red lava estimate");

        // Renamed: a new key, so the screen falls back to gravel.
        database();
        // The list makes rows that came while Settings was hidden when it next lays out.
        tryVerify(() => findChild(section, "materialRow-custom:Red lava") !== null);
        dialog = openDialog(section, findChild(section, "materialRow-custom:Red lava"));
        verify(!findChild(dialog, "materialNameField").readOnly);
        type(findChild(dialog, "materialNameField"), "Basalt");
        saveDialog(section, dialog);
        home.selectedIndex = 1;
        compare(materials.displayText, "Gravel");
        compare(materials.model[8], "Basalt");
        choose(materials, 8);

        database();
        tryVerify(() => findChild(section, "deleteMaterial-custom:Basalt") !== null);
        const question = findChild(section, "deleteMaterialQuestion");
        mouseClick(findChild(section, "deleteMaterial-custom:Basalt"));
        tryCompare(question, "opened", true);
        compare(question.title, "Delete Basalt?");
        mouseClick(findChild(question.footer, "dialogCancel"));
        tryCompare(question, "visible", false);
        verify(findChild(section, "materialRow-custom:Basalt"));
        mouseClick(findChild(section, "deleteMaterial-custom:Basalt"));
        tryCompare(question, "opened", true);
        mouseClick(findChild(question.footer, "dialogConfirm"));
        tryVerify(() => findChild(section, "materialRow-custom:Basalt") === null);
        home.selectedIndex = 1;
        compare(materials.displayText, "Gravel");
        compare(materials.count, 8);
    }

    // Items of `view` (a ListView) whose objectName starts with `prefix` and that are shown: the
    // rows it has made, not the ones it keeps for reuse.
    function test_anAddedMaterialComesIntoView() {
        home.destroy();
        testData.freshFolder();
        testData.storeMaterials(40);
        openHome();
        const section = database();
        const list = findChild(section, "materialList");
        tryCompare(list, "count", 48);
        waitForRendering(list);
        // By keyboard: below 40 rows the button may lie under the page's fold.
        findChild(section, "addMaterialButton").forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Space);
        let dialog = null;
        tryVerify(() => (dialog = findChild(section, "materialEditDialog")) !== null && dialog.opened);
        type(findChild(dialog, "materialNameField"), "Zz lava");
        saveDialog(section, dialog);
        tryCompare(list, "count", 49);
        let row = null;
        tryVerify(() => (row = findChild(list, "materialRow-custom:Zz lava")) !== null && row.visible);
        tryVerify(() => row.y >= list.contentY && row.y + row.height <= list.contentY + list.height,
                  5000, "the new row is inside the list's view");
    }

    function madeRows(view, prefix) {
        let made = 0;
        for (let i = 0; i < view.contentItem.children.length; ++i) {
            const item = view.contentItem.children[i];
            if (item.objectName.startsWith(prefix) && item.visible)
                ++made;
        }
        return made;
    }

    function test_thousandsOfMaterialsMakeOnlyTheRowsInSight() {
        home.destroy();
        testData.freshFolder();
        testData.storeMaterials(3000);
        openHome();

        const materials = findChild(screen, "materialDropDown");
        compare(materials.count, 3008);
        mouseClick(materials);
        tryCompare(materials.popup, "opened", true);
        const options = materials.popup.contentItem;
        waitForRendering(options);
        verify(madeRows(options, "option-") > 0);
        verify(madeRows(options, "option-") < 40);
        // The keyboard reaches the end of the list, and still only rows in sight exist.
        keyClick(Qt.Key_End);
        keyClick(Qt.Key_Return);
        tryCompare(materials.popup, "visible", false);
        compare(materials.displayText, "Material 2999");
        verify(madeRows(options, "option-") < 40);

        const section = database();
        const list = findChild(section, "materialList");
        compare(list.count, 3008);
        waitForRendering(list);
        const made = madeRows(list, "materialRow-");
        verify(made > 8, made);
        verify(made < 100, made);
        // One Tab stop: Tab from the header reaches the first row, End the last one.
        findChild(section, "sectionHeader").forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Tab);
        compare(list.currentIndex, 0);
        verify(list.currentItem.activeFocus);
        keyClick(Qt.Key_End);
        compare(list.currentIndex, 3007);
        verify(list.currentItem.activeFocus);
        compare(list.currentItem.key, "custom:Material 2999");
        compare(list.currentItem.Accessible.name, "Material 2999");
        keyClick(Qt.Key_Tab);
        compare(findChild(section, "deleteMaterial-custom:Material 2999").activeFocus, true);
        keyClick(Qt.Key_Tab);
        verify(findChild(section, "addMaterialButton").activeFocus);
        verify(madeRows(list, "materialRow-") < 100);
    }
}
