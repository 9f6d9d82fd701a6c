import QtQuick
import QtTest
import QtQuick.Controls.Material
import Plotwright

TestCase {
    id: testCase
    name: "Home"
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
    Component {
        id: looseWorkbench
        CalculatorWorkbenchPage {
            sectionKey: "irrigation"
            width: 400
            height: 400
        }
    }

    function init() {
        testData.freshFolder();
    }

    function loadedHome(properties) {
        const home = createTemporaryObject(homeComponent, testCase, properties || {});
        verify(home);
        tryCompare(home.local, "ready", true);
        return home;
    }

    function page(home, title) {
        return findChild(home, "page-" + title).item;
    }

    // A page that has not been shown yet is built by showing it; the shown page stays as it was.
    function visited(home, title) {
        const shown = home.selectedIndex;
        const index = title === "Settings" ? home.sections.length : home.sections.findIndex(section => section.title === title);
        home.selectedIndex = index;
        home.selectedIndex = shown;
        const loader = findChild(home, "page-" + title);
        return loader.item;
    }

    function navigate(home, index) {
        const destination = findChild(home, (home.wide ? "rail-destination-" : "bar-destination-") + index);
        verify(destination);
        mouseClick(destination);
        compare(home.selectedIndex, index);
        // A page shown for the first time is laid out with the next frame.
        waitForRendering(home);
    }

    function choose(dropDown, position) {
        mouseClick(dropDown);
        tryCompare(dropDown.popup, "opened", true);
        const popup = dropDown.popup;
        const option = popup.contentItem.itemAtIndex(position);
        verify(option);
        // A second press soon after the one that opened the menu would count as a double click.
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(option);
        tryCompare(popup, "visible", false);
    }

    function test_railFromExactly760() {
        const home = loadedHome({ width: 760 });
        verify(findChild(home, "rail").visible);
        verify(findChild(home, "railDivider").visible);
        // The bottom bar is not even built while the window is wide.
        verify(!findChild(home, "navigationBar"));
        navigate(home, 2);
        home.width = 759;
        verify(!findChild(home, "rail").visible);
        verify(findChild(home, "navigationBar").visible);
        compare(home.selectedIndex, 2);
        compare(home.destinations(true)[1].label, "Landscape Design");
        compare(home.destinations(false)[1].label, "Landscape");
        compare(home.destinations(true)[2].label, "Fertilizer & Nutrients");
        compare(home.destinations(false)[2].label, "Fertilizer");
        compare(home.destinations(false)[4].label, "Settings");
    }

    function test_calculateThenChangeDecimals() {
        const home = loadedHome();
        navigate(home, 1);
        const landscape = page(home, "Landscape Design");
        mouseClick(findChild(landscape, "calculateButton"));
        verify(findChild(landscape, "resultCard").visible);
        compare(findChild(landscape, "resultTitle").text, "Rectangle area");
        compare(findChild(landscape, "resultValue").text, "180.000 ft²");
        verify(findChild(landscape, "assumptionsHeading").visible === (landscape.viewModel.assumptions.length > 0));
        choose(findChild(landscape, "decimalsDropDown"), 4);
        tryCompare(home.local, "decimals", 6);
        compare(findChild(landscape, "resultValue").text, "180.000000 ft²");
        compare(findChild(landscape, "decimalsDropDown").displayText, "6 dp");
        compare(home.local.historyCount, 1);
    }

    function typed(text) {
        for (const character of text) {
            keyClick(character);
        }
    }

    // Metric from Settings: the form's units and defaults follow, typed metric values are read as
    // such, and going back converts what was typed and shows the same answer in US units.
    function test_metricUnitsOnTheForm() {
        const home = loadedHome();
        navigate(home, 4);
        const settings = findChild(home, "page-Settings").item;
        const units = findChild(settings, "unitSystemDropDown");
        compare(units.displayText, "US customary");
        choose(units, 1);
        tryCompare(home.local, "metric", true);
        compare(units.displayText, "Metric");

        navigate(home, 1);
        const landscape = page(home, "Landscape Design");
        choose(findChild(landscape, "calculatorPicker"), 2);
        compare(findChild(landscape, "calculatorPicker").displayText, "Material volume");
        const area = findChild(landscape, "field-area");
        const depth = findChild(landscape, "field-depth");
        compare(area.suffix, "m²");
        compare(depth.suffix, "mm");
        compare(depth.text, "76.2");

        // New fields are placed with the next layout.
        tryVerify(() => depth.y > area.y);
        waitForRendering(landscape);
        mouseClick(area);
        verify(area.activeFocus);
        keyClick(Qt.Key_A, Qt.ControlModifier);
        typed("100");
        keyClick(Qt.Key_Tab);
        verify(depth.activeFocus);
        typed("150");
        keyClick(Qt.Key_Return);
        compare(findChild(landscape, "resultValue").text, "15.000 m³");
        compare(findChild(landscape, "step-0").text, "• Area = 100.0000 m²");
        compare(findChild(landscape, "step-1").text, "• Depth = 150.0 mm");
        compare(home.local.historyCount, 1);

        navigate(home, 4);
        choose(units, 0);
        tryCompare(home.local, "metric", false);
        navigate(home, 1);
        compare(findChild(landscape, "field-depth").suffix, "in");
        compare(findChild(landscape, "field-depth").text, "5.9055");
        compare(findChild(landscape, "resultValue").text, "19.619 yd³");
        compare(findChild(landscape, "step-1").text, "• Depth = 5.906 in");
    }

    function test_invalidFieldShowsErrorCard() {
        const home = loadedHome();
        const irrigation = page(home, "Irrigation");
        const field = findChild(irrigation, "field-pressure");
        mouseClick(field);
        field.selectAll();
        keyClick("1");
        keyClick(Qt.Key_Comma);
        keyClick("5");
        compare(field.text, "1,5");
        mouseClick(findChild(irrigation, "calculateButton"));
        verify(findChild(irrigation, "errorCard").visible);
        compare(findChild(irrigation, "errorText").text,
                "Starting pressure: in “1,5” a comma can only separate thousands, as in 1,250.5; use a point for decimals.");
        verify(!findChild(irrigation, "resultCard").visible);
    }

    function typeInto(field, text) {
        mouseClick(field);
        field.selectAll();
        for (const c of text)
            keyClick(c);
        compare(field.text, text);
    }

    // Units, feet and inches and sums typed with real keys reach the calculation converted; the
    // record keeps the texts as typed; a unit of the wrong kind names the field and the kind.
    function test_typedUnitsThroughKeys() {
        const home = loadedHome();
        const irrigation = page(home, "Irrigation");
        typeInto(findChild(irrigation, "field-pressure"), "2 bar");
        typeInto(findChild(irrigation, "field-elevation"), "-12'6\"");
        keyClick(Qt.Key_Return);
        verify(findChild(irrigation, "resultCard").visible);
        const steps = irrigation.viewModel.steps;
        verify(steps.indexOf("Starting pressure: 29.0075 psi") >= 0, steps.join(" | "));
        verify(steps.indexOf("Elevation gain: -12.5000 ft (negative is downhill)") >= 0, steps.join(" | "));
        tryCompare(home.local, "historyCount", 1);

        typeInto(findChild(irrigation, "field-elevation"), "(3+5)*2");
        keyClick(Qt.Key_Return);
        verify(irrigation.viewModel.steps.indexOf("Elevation gain: 16.0000 ft (negative is downhill)") >= 0);

        typeInto(findChild(irrigation, "field-elevation"), "3 kg");
        keyClick(Qt.Key_Return);
        compare(findChild(irrigation, "errorText").text,
                "Elevation gain (negative = downhill): “3 kg” is a mass; enter a length.");
        verify(findChild(irrigation, "field-elevation").activeFocus);
    }

    function test_signButtonFlipsTheField() {
        const home = loadedHome();
        const irrigation = page(home, "Irrigation");
        const elevation = findChild(irrigation, "field-elevation");
        const sign = findChild(elevation, "signButton");
        verify(sign.visible);
        verify(!findChild(findChild(irrigation, "field-pressure"), "signButton").visible);
        mouseClick(sign);
        compare(elevation.text, "-8");
        compare(elevation.cursorPosition, 2);
        mouseClick(sign);
        compare(elevation.text, "8");
    }

    function test_pagesKeepTheirStateWhileHidden() {
        const home = loadedHome();
        const irrigation = page(home, "Irrigation");
        const field = findChild(irrigation, "field-pressure");
        mouseClick(field);
        field.selectAll();
        keyClick("6");
        keyClick("0");
        mouseClick(findChild(irrigation, "calculateButton"));
        const shown = findChild(irrigation, "resultValue").text;
        navigate(home, 4);
        navigate(home, 0);
        compare(findChild(irrigation, "field-pressure").text, "60");
        compare(findChild(irrigation, "resultValue").text, shown);
        verify(findChild(irrigation, "resultCard").visible);
    }

    function test_hidingTheChosenCalculatorInSettings() {
        const home = loadedHome();
        navigate(home, 1);
        const landscape = page(home, "Landscape Design");
        choose(findChild(landscape, "calculatorPicker"), 5);
        compare(findChild(landscape, "calculatorPicker").displayText, "Slope / grade");
        mouseClick(findChild(landscape, "calculateButton"));
        verify(findChild(landscape, "resultCard").visible);

        navigate(home, 4);
        const settings = findChild(home, "page-Settings");
        const group = findChild(settings, "visibilityGroup-1");
        const scroller = findChild(settings, "settingsScroll");
        const header = findChild(group, "sectionHeader");
        scroller.contentY = header.mapToItem(scroller.contentItem, 0, 0).y - 200;
        wait(50);
        mouseClick(header);
        tryVerify(() => findChild(group, "switch-Landscape/Slope / grade") !== null);
        const toggle = findChild(group, "switch-Landscape/Slope / grade");
        verify(toggle.checked);
        scroller.contentY = toggle.mapToItem(scroller.contentItem, 0, 0).y - 200;
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(toggle);
        compare(home.local.hiddenCalculators, ["Landscape/Slope / grade"]);
        verify(!toggle.checked);

        navigate(home, 1);
        compare(findChild(landscape, "calculatorPicker").displayText, "Rectangle area");
        verify(!findChild(landscape, "resultCard").visible);
        compare(findChild(landscape, "calculatorPicker").count, 5);
    }

    function test_themeChoiceRethemesTheApplication() {
        const app = createTemporaryObject(appComponent, null, { visible: true });
        verify(app);
        tryCompare(app, "visible", true);
        waitForRendering(app.contentItem);
        tryCompare(app.local, "ready", true);
        const home = findChild(app.contentItem, "home");
        const greenSurface = String(app.color);
        compare(Theme.themeName, "Green");
        navigate(home, 4);
        choose(findChild(findChild(home, "page-Settings"), "themeDropDown"), 1);
        tryCompare(Theme, "themeName", "Blue");
        compare(app.local.themeName, "Blue");
        verify(!Qt.colorEqual(app.color, greenSurface));
        verify(Qt.colorEqual(app.color, Theme.surface));
        compare(findChild(findChild(home, "page-Settings"), "themeDropDown").displayText, "Blue");
        app.local.setTheme("Green");
    }

    // Dark through the real drop-down: the window, the Material controls and every role change,
    // the choice is saved, and Light brings the light scheme back.
    function test_darkChoiceRethemesTheApplication() {
        const app = createTemporaryObject(appComponent, null, { visible: true });
        verify(app);
        tryCompare(app, "visible", true);
        waitForRendering(app.contentItem);
        tryCompare(app.local, "ready", true);
        const home = findChild(app.contentItem, "home");
        const lightSurface = String(app.color);
        const lightPrimary = String(Theme.primary);
        verify(!Theme.dark);
        navigate(home, 4);
        const dropDown = findChild(findChild(home, "page-Settings"), "colorSchemeDropDown");
        compare(dropDown.displayText, "Light");
        choose(dropDown, 1);
        tryCompare(Theme, "dark", true);
        compare(app.local.colorScheme, "dark");
        compare(dropDown.displayText, "Dark");
        compare(app.Material.theme, Material.Dark);
        verify(Qt.colorEqual(app.color, Theme.surface));
        verify(!Qt.colorEqual(app.color, lightSurface));
        verify(!Qt.colorEqual(Theme.primary, lightPrimary));
        // Dark surfaces under light text.
        verify(Theme.surface.hslLightness < 0.2);
        verify(Theme.onSurface.hslLightness > 0.8);
        tryVerify(() => testData.mainFileText().indexOf("\"colorScheme\":\"dark\"") >= 0);
        choose(dropDown, 0);
        tryCompare(Theme, "dark", false);
        verify(Qt.colorEqual(app.color, lightSurface));
        compare(app.Material.theme, Material.Light);
    }

    function test_statusLineWhileLoading() {
        const home = createTemporaryObject(homeComponent, testCase);
        const irrigation = page(home, "Irrigation");
        const settings = visited(home, "Settings");
        // Nothing has been delivered from the store yet.
        compare(findChild(irrigation, "statusLine").text, "Loading local storage…");
        verify(findChild(irrigation, "statusLine").visible);
        verify(!findChild(irrigation, "decimalsDropDown").enabled);
        compare(findChild(settings, "settingsStatus").text, "Loading local storage...");
        verify(!findChild(settings, "themeDropDown").enabled);
        tryCompare(home.local, "ready", true);
        verify(!findChild(irrigation, "statusLine").visible);
        verify(!findChild(settings, "settingsStatus").visible);
        verify(findChild(irrigation, "decimalsDropDown").enabled);
    }

    function test_statusLineAfterStorageFailure() {
        testData.damageMainFile();
        const home = createTemporaryObject(homeComponent, testCase);
        const irrigation = page(home, "Irrigation");
        const status = findChild(irrigation, "statusLine");
        tryVerify(() => status.text.startsWith("Local storage unavailable: "));
        verify(!home.local.ready);
        verify(!findChild(irrigation, "decimalsDropDown").enabled);
        const settings = visited(home, "Settings");
        verify(findChild(settings, "settingsStatus").text.startsWith("Local storage unavailable: "));
        verify(!findChild(settings, "precisionDropDown").enabled);
        mouseClick(findChild(irrigation, "calculateButton"));
        verify(findChild(irrigation, "resultCard").visible);
        compare(home.local.historyCount, 0);
    }

    function test_workbenchOutsideTheScope() {
        ignoreWarning(/LocalDataScope not found/);
        const view = createTemporaryObject(looseWorkbench, testCase);
        verify(view);
        compare(view.viewModel.controller, null);
    }

    function typeText(text) {
        for (const character of text)
            keyClick(character);
    }

    function shownApp() {
        const app = createTemporaryObject(appComponent, null, { visible: true });
        verify(app);
        tryCompare(app, "visible", true);
        waitForRendering(app.contentItem);
        tryCompare(app.local, "ready", true);
        return app;
    }

    // After the first frame the pages a user opens next, the keypad, Settings and the saved
    // calculations, are built while the window is idle; the shown page stays, and nothing else is
    // built.
    function test_nextPagesBuiltAfterTheFirstFrame() {
        const app = shownApp();
        const home = findChild(app.contentItem, "home");
        tryVerify(() => findChild(home, "page-Basic Calculator").item !== null, 5000);
        tryVerify(() => findChild(home, "page-Settings").item !== null, 5000);
        tryVerify(() => findChild(app.contentItem, "historyScreen") !== null, 5000);
        compare(home.selectedIndex, 0);
        verify(page(home, "Irrigation").visible);
        verify(!page(home, "Basic Calculator").visible);
        verify(!page(home, "Settings").visible);
        verify(!findChild(app.contentItem, "historyScreen").visible);
        compare(page(home, "Landscape Design"), null);
        compare(findChild(app.contentItem, "appStack").depth, 1);
        // The prebuilt saved calculations page is the one that opens, and Escape on the hidden
        // page does nothing.
        const history = findChild(app.contentItem, "historyScreen");
        keyClick(Qt.Key_Escape);
        compare(findChild(app.contentItem, "appStack").depth, 1);
        keyClick(Qt.Key_H, Qt.ControlModifier);
        tryCompare(findChild(app.contentItem, "appStack"), "depth", 2);
        verify(history.visible);
        // Built at the window's size, it still follows the window.
        compare(history.width, app.contentItem.width);
        app.width = 900;
        app.height = 600;
        tryCompare(app.contentItem, "width", 900);
        tryCompare(history, "width", 900);
        tryCompare(history, "height", app.contentItem.height);
        keyClick(Qt.Key_Escape);
        tryCompare(findChild(app.contentItem, "appStack"), "depth", 1);
    }

    function test_dedicatedEntriesShowTheirPage() {
        const home = loadedHome();
        const cases = [
            { index: 0, title: "Irrigation", entry: "Multi-part pipe, joint & riser run",
                heading: "irrigationHeading", text: "Multi-part irrigation run" },
            { index: 1, title: "Landscape Design", entry: "Material quantity, weight & cost",
                heading: "materialHeading", text: "Material quantity, weight & price" }
        ];
        for (const entry of cases) {
            navigate(home, entry.index);
            const workbench = page(home, entry.title);
            const picker = findChild(workbench, "calculatorPicker");
            choose(picker, picker.model.indexOf(entry.entry));
            tryVerify(() => findChild(workbench, entry.heading) !== null);
            const title = findChild(workbench, entry.heading);
            compare(title.text, entry.text);
            verify(title.visible && title.width > 0 && title.height > 0);
            verify(!findChild(workbench, "form").visible);
        }
    }

    function test_storedDecimalsLeaveCalculateClickable() {
        testData.storeDecimals(2);
        const app = shownApp();
        const home = findChild(app.contentItem, "home");
        const irrigation = page(home, "Irrigation");
        const dropDown = findChild(irrigation, "decimalsDropDown");
        compare(dropDown.displayText, "2 dp");
        const calculate = findChild(irrigation, "calculateButton");
        // The drop-down sits to the right of the button, never over it.
        const buttonRight = calculate.mapToItem(null, calculate.width, 0).x;
        verify(dropDown.mapToItem(null, 0, 0).x >= buttonRight, "drop-down beside the button");
        mouseClick(calculate);
        verify(!dropDown.popup.visible);
        verify(findChild(irrigation, "resultCard").visible);
        compare(app.local.historyCount, 1);
    }

    function test_keypadGetsTheKeyboardBackAfterSavedCalculations() {
        const app = shownApp();
        const home = findChild(app.contentItem, "home");
        navigate(home, 3);
        const keypad = findChild(home, "basicKeypad");
        tryVerify(() => keypad.activeFocus, 2000);
        typeText("12");
        mouseClick(findChild(home, "historyButton"));
        const stack = findChild(app.contentItem, "appStack");
        tryCompare(stack, "busy", false);
        const history = stack.currentItem;
        compare(history.objectName, "historyScreen");
        history.back();
        tryCompare(stack, "busy", false);
        tryVerify(() => keypad.activeFocus, 2000, "the keypad has the keyboard again");
        typeText("3");
        keyClick(Qt.Key_Return);
        compare(keypad.viewModel.expression, "123");
        compare(home.selectedIndex, 3);
    }

    function test_scientificKeypadFitsTheDefaultWindow() {
        const app = shownApp();
        compare(app.width, 1280);
        compare(app.height, 720);
        const home = findChild(app.contentItem, "home");
        navigate(home, 3);
        const keypad = findChild(home, "basicKeypad");
        mouseClick(findChild(keypad, "keypad-scientificToggle"));
        verify(keypad.viewModel.scientific);
        waitForRendering(app.contentItem);
        const labels = ["AC", "7", "0", "=", "(", "xʸ", "sin", "π", "log", "a/b"];
        for (const label of labels) {
            const key = findChild(keypad, "keypad-" + label);
            const bottom = key.mapToItem(null, 0, key.height).y;
            verify(bottom <= app.height, label + " ends at " + bottom);
            verify(key.height >= 48, label + " keeps a usable height");
        }
        const card = findChild(keypad, "keypadCard");
        verify(card.mapToItem(null, 0, 0).y >= 64, "the display is below the top bar, in view");
        compare(findChild(keypad, "keypadScroll").contentY, 0);
    }

    function test_keysStayPutWhileTheDisplayChanges() {
        const app = shownApp();
        const home = findChild(app.contentItem, "home");
        navigate(home, 3);
        const keypad = findChild(home, "basicKeypad");
        tryVerify(() => keypad.activeFocus, 2000);
        const seven = findChild(keypad, "keypad-7");
        const before = seven.mapToItem(null, 0, 0);
        const cardHeight = findChild(keypad, "keypadCard").height;
        for (let i = 0; i < 60; ++i)
            keyClick("9");
        keyClick("+");
        keyClick("+");
        keyClick(Qt.Key_Return);  // an error line under the display
        verify(keypad.viewModel.hasError);
        waitForRendering(app.contentItem);
        const after = seven.mapToItem(null, 0, 0);
        compare(after.x, before.x);
        compare(after.y, before.y);
        compare(findChild(keypad, "keypad-display").lineCount, 1);
        compare(findChild(keypad, "keypadCard").height, cardHeight);
    }

    function test_historyChangesWaitForStorage() {
        testData.damageMainFile();
        const app = createTemporaryObject(appComponent, null, { visible: true });
        tryVerify(() => app.local.statusMessage.startsWith("Local storage unavailable: "));
        const home = findChild(app.contentItem, "home");
        mouseClick(findChild(home, "historyButton"));
        const stack = findChild(app.contentItem, "appStack");
        tryCompare(stack, "busy", false);
        const history = stack.currentItem;
        // An entry computed now is shown nowhere, but the page's actions must not pretend to work.
        verify(!history.viewModel.ready);
        verify(!findChild(history, "clearAllButton").enabled);
        history.back();
        tryCompare(stack, "busy", false);
    }

    function test_enterInAFieldCalculates() {
        const home = loadedHome();
        const irrigation = page(home, "Irrigation");
        const field = findChild(irrigation, "field-pressure");
        mouseClick(field);
        field.selectAll();
        typeText("60");
        keyClick(Qt.Key_Return);
        verify(findChild(irrigation, "resultCard").visible);
        compare(home.local.historyCount, 1);
        field.selectAll();
        typeText("x");
        keyClick(Qt.Key_Enter);
        compare(findChild(irrigation, "errorText").text, "Enter a valid number for “Starting pressure”.");
    }

    // Leaving a page through the navigation takes the keyboard along: with no
    // field focused on the page now shown, Enter runs nothing on the page left behind.
    function test_hiddenPageNeverTakesEnter_data() {
        return [
            { tag: "form, to Landscape", from: 0, screen: "", field: "field-pressure", to: 1 },
            { tag: "form, to Fertilizer", from: 0, screen: "", field: "field-pressure", to: 2 },
            { tag: "form, to Basic", from: 0, screen: "", field: "field-pressure", to: 3 },
            { tag: "form, to Settings", from: 0, screen: "", field: "field-pressure", to: 4 },
            { tag: "run, to Fertilizer", from: 0, screen: "Multi-part pipe, joint & riser run",
              field: "flowField", to: 2 },
            { tag: "material, to Fertilizer", from: 1, screen: "Material quantity, weight & cost",
              field: "materialField-depth", to: 2 },
        ];
    }

    function test_hiddenPageNeverTakesEnter(data) {
        const home = loadedHome();
        if (data.from !== 0)
            navigate(home, data.from);
        const workbench = home.selectedIndex === 0 ? page(home, "Irrigation") : page(home, "Landscape Design");
        let screen = workbench;
        let outcome = workbench.viewModel;
        if (data.screen.length > 0) {
            workbench.viewModel.choosePickerEntry(workbench.viewModel.visibleTitles.indexOf(data.screen));
            screen = findChild(workbench, "dedicatedScreen").item;
            verify(screen);
            outcome = screen.viewModel;
            waitForRendering(screen);
        }
        const field = findChild(screen, data.field);
        verify(field && field.visible);
        mouseClick(field);
        field.selectAll();
        typeText("4");
        keyClick(Qt.Key_Return);
        compare(home.local.historyCount, 1);
        // Left with text the calculation would reject: a run of it would show an error.
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        field.selectAll();
        typeText("x");
        verify(field.activeFocus);

        navigate(home, data.to);
        // An empty spot of the top bar: a click there takes no focus.
        mouseClick(home, 640, 32);
        waitForRendering(home);
        keyClick(Qt.Key_Return);
        keyClick(Qt.Key_Enter);
        wait(50);
        compare(home.local.historyCount, 1);
        compare(outcome.errorText, "", "the hidden page did not calculate");
        verify(!field.activeFocus, "the hidden page has let go of the keyboard");
        const shown = findChild(home, "page-" + (data.to === 4 ? "Settings" : home.sections[data.to].title));
        verify(shown.activeFocus, "the keyboard is on the page now shown");
        keyClick(Qt.Key_Tab);
        const next = testCase.Window.activeFocusItem;
        verify(next && next.visible && home.holds(shown, next), "Tab goes on into the page shown");
    }

    // A section's shortcut takes the keyboard into its page even from the top bar: Enter then
    // calculates there instead of opening the job menu again.
    function test_shortcutTakesTheKeyboardIntoThePage() {
        const app = shownApp();
        const home = findChild(app.contentItem, "home");
        const jobButton = findChild(home, "jobButton");
        verify(jobButton);
        jobButton.forceActiveFocus(Qt.TabFocusReason);
        verify(jobButton.activeFocus);
        keyClick(Qt.Key_3, Qt.ControlModifier);
        compare(home.selectedIndex, 2);
        waitForRendering(home);
        const shown = findChild(home, "page-" + home.sections[2].title);
        verify(home.holds(shown, app.activeFocusItem), "the keyboard is in the page shown");
        keyClick(Qt.Key_Tab);
        const next = app.activeFocusItem;
        verify(next && next.visible && home.holds(shown, next), "Tab goes on into the page shown");
        const before = home.local.historyCount;
        while (!(app.activeFocusItem instanceof TextInput))
            keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Return);
        tryCompare(home.local, "historyCount", before + 1);
        verify(!findChild(home, "jobMenu").visible, "the job menu stayed closed");
    }

    // The form giving way to a dedicated screen (as a saved run opened again does) leaves no
    // keyboard in its hidden fields: Enter then runs neither.
    function test_formGivingWayLetsGoOfTheKeyboard() {
        const home = loadedHome();
        const irrigation = page(home, "Irrigation");
        const field = findChild(irrigation, "field-pressure");
        mouseClick(field);
        field.selectAll();
        typeText("x");
        const vm = irrigation.viewModel;
        vm.choosePickerEntry(vm.visibleTitles.indexOf("Multi-part pipe, joint & riser run"));
        const run = findChild(irrigation, "dedicatedScreen").item;
        verify(run);
        waitForRendering(run);
        keyClick(Qt.Key_Return);
        compare(vm.errorText, "");
        compare(run.viewModel.errorText, "");
        compare(home.local.historyCount, 0);
        verify(findChild(home, "page-Irrigation").activeFocus, "the keyboard stays on the page shown");
    }
}
