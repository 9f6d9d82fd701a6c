import QtQuick
import QtTest
import Plotwright

// "Open in calculator" on a saved calculation of each kind puts it back on its screen, through
// the real application: calculating again gives the same result.
TestCase {
    id: testCase
    name: "Reuse"
    when: windowShown

    Component {
        id: appComponent
        PlotwrightApp {
            width: 1280
            height: 1400
        }
    }

    property var app
    property var home

    function init() {
        testData.freshFolder();
        app = createTemporaryObject(appComponent, null, { visible: true });
        verify(app);
        tryCompare(app, "visible", true);
        waitForRendering(app.contentItem);
        tryCompare(app.local, "ready", true);
        home = findChild(app.contentItem, "home");
    }

    function page(index) {
        home.selectedIndex = index;
        return findChild(home, "page-" + home.sections[index].title).item;
    }

    function dedicated(workbench, title) {
        workbench.viewModel.choosePickerEntry(workbench.viewModel.visibleTitles.indexOf(title));
        const screen = findChild(workbench, "dedicatedScreen").item;
        verify(screen);
        return screen;
    }

    // Opens the newest saved calculation again from the saved calculations page.
    function reopenNewest() {
        home.openHistory();
        const history = findChild(app.contentItem, "historyScreen");
        verify(history);
        tryCompare(history, "visible", true);
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(findChild(history, "historyCardHeader"));
        const button = findChild(history, "reuseEntryButton");
        tryCompare(button, "visible", true);
        compare(button.text, "Open in calculator");
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(button);
        tryCompare(app.local, "historyCount", app.local.historyCount);
        // The page is kept for its next opening; closed means off the stack and hidden.
        const stack = findChild(app.contentItem, "appStack");
        tryVerify(() => stack.depth === 1 && !history.visible, 3000, "history closed");
    }

    function test_form() {
        const workbench = page(1);
        const vm = workbench.viewModel;
        vm.choosePickerEntry(vm.visibleTitles.indexOf("Slope / grade"));
        findChild(workbench, "field-rise").text = "2.5";
        findChild(workbench, "field-run").text = " 40 ";
        workbench.calculate();
        const shown = vm.resultText;
        compare(app.local.historyCount, 1);
        vm.choosePickerEntry(vm.visibleTitles.indexOf("Material volume"));
        home.selectedIndex = 0;

        reopenNewest();
        compare(home.selectedIndex, 1);
        compare(vm.selectedTitle, "Slope / grade");
        compare(findChild(workbench, "field-rise").text, "2.5");
        compare(findChild(workbench, "field-run").text, "40");
        workbench.calculate();
        compare(vm.resultText, shown);
        compare(app.local.historyCount, 2);

        // A line whose label no longer matches leaves that field at its default, and says so.
        compare(vm.reuse("landscape.slope", "Slope / grade", ["Rise: 3 ft", "Run (old label): 5 ft"]),
                "Not in the saved calculation, left at the default: Horizontal run.");
        compare(findChild(workbench, "field-rise").text, "3");
        compare(findChild(workbench, "field-run").text, "20");
        compare(vm.reuse("", "No such calculator", []), "“No such calculator” is no longer a calculator of Landscape Design.");
    }

    function test_keypad() {
        const keypad = page(3);
        for (const key of ["2", "×", "(", "3", "−", "0", ".", "5", ")", "÷", "π", "="])
            keypad.viewModel.press(key);
        const shown = keypad.viewModel.expression;
        keypad.viewModel.press("AC");
        home.selectedIndex = 0;

        reopenNewest();
        compare(home.selectedIndex, 3);
        compare(keypad.viewModel.expression, "2*(3-0.5)/pi");
        keypad.viewModel.press("=");
        compare(keypad.viewModel.expression, shown);
        compare(app.local.historyCount, 2);
    }

    function test_irrigationRun() {
        const run = dedicated(page(0), "Multi-part pipe, joint & riser run").viewModel;
        run.pressureText = "60";
        run.addPart();
        run.chooseType(1, 1);  // a joint
        run.setPartText(1, "k", "0.9");
        run.addPart();
        run.chooseType(2, 2);  // a riser
        run.setPartText(2, "elevation", "-3");
        run.calculate();
        const totals = run.totals;
        compare(app.local.historyCount, 1);
        run.removePart(2);
        run.pressureText = "40";

        reopenNewest();
        compare(run.pressureText, "60");
        compare(run.partCount, 3);
        run.calculate();
        compare(run.totals, totals);
        compare(app.local.historyCount, 2);
    }

    function test_materialEstimate() {
        const material = dedicated(page(1), "Material quantity, weight & cost").viewModel;
        material.chooseMaterial(2);
        material.chooseMode(1);  // area and depth
        material.setFieldText("area", "450");
        material.setFieldText("depth", "4");
        material.setFieldText("price", "45");
        material.calculate();
        const shown = [material.estimateTitle, material.volumeLine].concat(material.figureLines);
        compare(app.local.historyCount, 1);
        material.chooseMaterial(0);
        material.chooseMode(2);
        material.setFieldText("area", "9");

        reopenNewest();
        compare(material.materialIndex, 2);
        compare(material.modeIndex, 1);
        compare(material.fieldText("area"), "450");
        compare(material.fieldText("price"), "45.0");
        compare(material.fieldText("weight"), "");
        material.calculate();
        compare([material.estimateTitle, material.volumeLine].concat(material.figureLines), shown);
        compare(app.local.historyCount, 2);
    }
}
