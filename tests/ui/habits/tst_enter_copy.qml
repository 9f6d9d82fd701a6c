import QtQuick
import QtTest
import Plotwright

// Enter in a field runs the screen's main action and records one entry; a failed calculation
// takes the focus to the field it names, which shows the error; a result card copies as text.
TestCase {
    id: testCase
    name: "EnterAndCopy"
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

    function init() {
        testData.freshFolder();
        home = createTemporaryObject(homeComponent, testCase);
        verify(home);
        tryCompare(home.local, "ready", true);
    }

    function workbench(index) {
        home.selectedIndex = index;
        return findChild(home, "page-" + ["Irrigation", "Landscape Design"][index]).item;
    }

    // The dedicated screen of a Landscape or Irrigation entry, chosen through its workbench.
    function dedicated(index, title) {
        const page = workbench(index);
        page.viewModel.choosePickerEntry(page.viewModel.visibleTitles.indexOf(title));
        const screen = findChild(page, "dedicatedScreen").item;
        verify(screen);
        waitForRendering(screen);
        return screen;
    }

    function retype(field, text) {
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        field.forceActiveFocus();
        field.selectAll();
        keyClick(Qt.Key_Delete);
        for (const c of text)
            keyClick(c);
        compare(field.text, text);
    }

    function test_enterRecordsOnce_data() {
        return [
            { tag: "form, Return", screen: "form", key: Qt.Key_Return },
            { tag: "form, keypad Enter", screen: "form", key: Qt.Key_Enter },
            { tag: "run, Return", screen: "run", key: Qt.Key_Return },
            { tag: "run, keypad Enter", screen: "run", key: Qt.Key_Enter },
            { tag: "material, Return", screen: "material", key: Qt.Key_Return },
            { tag: "material, keypad Enter", screen: "material", key: Qt.Key_Enter },
        ];
    }

    function test_enterRecordsOnce(data) {
        let field;
        if (data.screen === "form")
            field = findChild(workbench(0), "field-pressure");
        else if (data.screen === "run")
            field = findChild(dedicated(0, "Multi-part pipe, joint & riser run"), "flowField");
        else
            field = findChild(dedicated(1, "Material quantity, weight & cost"), "materialField-depth");
        retype(field, "4");
        compare(home.local.historyCount, 0);
        keyClick(data.key);
        compare(home.local.historyCount, 1);
        verify(field.activeFocus, "the focus stays in the field");
    }

    // Each screen's error names a field: Enter there moves the focus to it and outlines it.
    function test_failureFocusesTheNamedField_data() {
        return [
            { tag: "form", screen: "form", bad: "field-pressure", start: "field-elevation",
              message: "Enter a valid number for “Starting pressure”." },
            { tag: "run start", screen: "run", bad: "pressureField", start: "flowField",
              message: "Enter a valid number for A starting PSI." },
            { tag: "run part", screen: "run", bad: "field-diameter", start: "pressureField",
              message: "Enter a valid number for Part 1 inside diameter." },
            { tag: "material", screen: "material", bad: "materialField-width", start: "materialField-depth",
              message: "Enter a valid number for width." },
        ];
    }

    function test_failureFocusesTheNamedField(data) {
        let screen;
        if (data.screen === "form")
            screen = workbench(0);
        else if (data.screen === "run")
            screen = dedicated(0, "Multi-part pipe, joint & riser run");
        else
            screen = dedicated(1, "Material quantity, weight & cost");
        const bad = findChild(screen, data.bad);
        const start = findChild(screen, data.start);
        verify(bad && start);
        retype(bad, "x");
        start.forceActiveFocus();
        compare(bad.errorText, "");
        keyClick(Qt.Key_Return);
        compare(home.local.historyCount, 0);
        verify(bad.activeFocus, "focus on the field the error names");
        compare(bad.errorText, data.message);
        verify(findChild(bad, "supportingText").visible);
        compare(start.errorText, "");
    }

    function test_resultCardCopiesAsPlainText() {
        const page = workbench(1);
        page.viewModel.choosePickerEntry(page.viewModel.visibleTitles.indexOf("Slope / grade"));
        const rise = findChild(page, "field-rise");
        retype(rise, "2.5");
        keyClick(Qt.Key_Return);
        const copy = findChild(page, "copyResultButton");
        verify(copy.visible);
        compare(copy.Accessible.name, "Copy result");
        const vm = page.viewModel;
        const expected = [vm.resultTitle, vm.resultText, "", "Formula", vm.formula, "", "Calculation steps"]
            .concat(vm.steps.map(s => "• " + s));
        if (vm.assumptions.length > 0)
            expected.push("", "Assumptions / limitations", ...vm.assumptions.map(s => "• " + s));
        expected.push("", "Inputs", "• Rise: 2.5 ft", "• Horizontal run: 20 ft");
        // Edited after calculating: the copy keeps the inputs as they were read.
        retype(rise, "9");
        compare(vm.resultPlainText(), expected.join("\n") + "\n");
        mouseClick(copy);
        compare(findChild(page, "workbenchSnackbar").text, "Result copied.");

        // "Export PDF": the same card as a one-block report.
        compare(findChild(page, "exportResultButton").Accessible.name, "Export PDF");
        const pdf = testData.tempFile("result.pdf");
        compare(vm.exportResultPdf("file://" + pdf, 2), "Result exported to result.pdf.");
        const text = testData.pdfText(pdf);
        for (const expected of ["Landscape Design", vm.resultTitle, vm.resultText, vm.formula, "Rise: 2.5 ft",
                                "Horizontal run: 20 ft", vm.steps[0], "Page 1 of 1"])
            verify(text.indexOf(expected) >= 0, expected + " in\n" + text);
    }
}
