import QtQuick
import QtTest
import Plotwright

// The whole application at the window sizes people use, driven with real clicks: in expanded and
// large windows each calculator page's result is in sight the moment it is computed, beside its
// inputs; in a compact window the page scrolls to it. The worksheet keeps its header in sight
// however far its rows scroll.
TestCase {
    id: testCase
    name: "WindowSizes"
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

    function shownApp(width, height) {
        app = createTemporaryObject(appComponent, null, { visible: true, width: width, height: height });
        verify(app);
        tryCompare(app, "visible", true);
        compare(app.width, width);
        compare(app.height, height);
        waitForRendering(app.contentItem);
        tryCompare(app.local, "ready", true);
        home = findChild(app.contentItem, "home");
        verify(home);
    }

    function workbench(index) {
        home.selectedIndex = index;
        const loader = findChild(home, "page-" + home.sections[index].title);
        tryVerify(() => loader.item !== null);
        waitForRendering(loader.item);
        return loader.item;
    }

    function dedicated(page, title) {
        page.viewModel.choosePickerEntry(page.viewModel.visibleTitles.indexOf(title));
        const loader = findChild(page, "dedicatedScreen");
        tryVerify(() => loader.status === Loader.Ready);
        waitForRendering(loader.item);
        return loader.item;
    }

    // A click that is not taken for a double click.
    function click(item) {
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(item);
    }

    // The rectangle of `item` in window coordinates.
    function windowRect(item) {
        const p = item.mapToItem(null, 0, 0);
        return Qt.rect(p.x, p.y, item.width, item.height);
    }

    // `item` is shown whole (or, taller than `room`, its first `room` pixels) inside the window,
    // inside the scrolling pane `pane` that clips it, and not under the top or bottom bar.
    function inSight(item, pane, room) {
        if (!item.visible || item.width <= 0)
            return false;
        const r = windowRect(item);
        const p = windowRect(pane);
        const shown = Math.min(r.height, room);
        return r.x >= p.x && r.x + r.width <= p.x + p.width
                && r.y >= p.y && r.y + shown <= p.y + p.height
                && r.x >= 0 && r.x + r.width <= app.width && r.y >= 0 && r.y + shown <= app.height;
    }

    function paneHolding(page, item) {
        const supporting = findChild(page, "supportingPane");
        return supporting.visible && supporting.holds(item) ? supporting : findChild(page, "workbenchScroll");
    }

    function test_resultInSightAfterCalculate_data() {
        return [
            { tag: "1920×1080", width: 1920, height: 1080, twoPane: true },
            { tag: "1280×720", width: 1280, height: 720, twoPane: true },
            { tag: "1024×768", width: 1024, height: 768, twoPane: true },
            { tag: "700×900 (medium)", width: 700, height: 900, twoPane: false },
            { tag: "420×480 (compact)", width: 420, height: 480, twoPane: false },
        ];
    }
    function test_resultInSightAfterCalculate(data) {
        shownApp(data.width, data.height);

        // A form calculator: the first Landscape entry.
        const landscape = workbench(1);
        const scroller = findChild(landscape, "workbenchScroll");
        const supporting = findChild(landscape, "supportingPane");
        compare(supporting.visible, data.twoPane);
        if (data.twoPane)
            verify(findChild(landscape, "supportingHint").visible);
        const calculate = findChild(landscape, "calculateButton");
        scroller.ensureVisible(calculate);
        const before = scroller.contentY;
        click(calculate);
        const card = findChild(landscape, "resultCard");
        verify(card.visible);
        if (data.twoPane) {
            // In sight at once: nothing scrolled, the inputs stay where they were.
            compare(paneHolding(landscape, card), supporting);
            verify(inSight(card, supporting, card.height), "result card beside the form");
            verify(inSight(findChild(card, "resultValue"), supporting, 1000));
            compare(scroller.contentY, before);
            verify(!findChild(landscape, "supportingHint").visible);
        } else {
            compare(paneHolding(landscape, card), scroller);
            tryVerify(() => inSight(card, scroller, 80), 2000, "result card revealed");
        }

        // The material estimate.
        const estimate = dedicated(landscape, "Material quantity, weight & cost");
        const estimateButton = findChild(estimate, "estimateButton");
        scroller.ensureVisible(estimateButton);
        click(estimateButton);
        const estimateCard = findChild(estimate, "estimateCard");
        verify(estimateCard.visible);
        if (data.twoPane) {
            compare(paneHolding(landscape, estimateCard), supporting);
            verify(inSight(estimateCard, supporting, estimateCard.height), "estimate beside its inputs");
        } else {
            tryVerify(() => inSight(estimateCard, scroller, 80), 2000, "estimate revealed");
        }

        // The irrigation run with three parts.
        const irrigation = workbench(0);
        const run = dedicated(irrigation, "Multi-part pipe, joint & riser run");
        run.viewModel.addPart();
        run.viewModel.addPart();
        // The new cards are placed when the layout is next polished.
        waitForRendering(run);
        wait(50);
        const runScroller = findChild(irrigation, "workbenchScroll");
        const runSupporting = findChild(irrigation, "supportingPane");
        const calculateRun = findChild(run, "calculateRun");
        tryVerify(() => { runScroller.ensureVisible(calculateRun); return inSight(calculateRun, runScroller, 40); });
        click(calculateRun);
        const result = findChild(run, "runResult");
        tryVerify(() => result.visible, 1000, "a worksheet: " + run.viewModel.errorText + " " + run.viewModel.hasResult);
        const header = findChild(run, "worksheetHeader");
        const totals = findChild(run, "totalsCard");
        if (data.twoPane) {
            compare(paneHolding(irrigation, result), runSupporting);
            verify(inSight(header, runSupporting, header.height) || header.width > runSupporting.width,
                   "worksheet header in sight");
            const lastRow = findChild(findChild(run, "worksheetTable"), "worksheetRow-2");
            verify(lastRow && inSight(findChild(lastRow, "cell-0"), runSupporting, 40), "last row in sight");
            verify(inSight(findChild(totals, "total-1"), runSupporting, 40), "final pressure in sight");
        } else {
            tryVerify(() => inSight(findChild(run, "worksheetHeading"), runScroller, 40), 2000, "worksheet revealed");
        }
    }

    // Back from the run to a form: its fields are laid out one under the other, full width.
    function test_formFieldsAfterTheRun_data() {
        return [
            { tag: "1024×768", width: 1024, height: 768 },
            { tag: "420×480 (compact)", width: 420, height: 480 },
        ];
    }
    function test_formFieldsAfterTheRun(data) {
        shownApp(data.width, data.height);
        const irrigation = workbench(0);
        dedicated(irrigation, "Multi-part pipe, joint & riser run");
        irrigation.viewModel.choosePickerEntry(0);
        waitForRendering(irrigation);
        const first = findChild(irrigation, "field-pressure");
        const second = findChild(irrigation, "field-elevation");
        const picker = findChild(irrigation, "calculatorPicker");
        tryVerify(() => second.y >= first.y + first.height && first.width === picker.width, 2000,
                  "fields laid out: " + first.y + " " + second.y + " " + first.width + " " + picker.width);
    }

    // Many parts: the rows scroll under the header, sideways and up and down, and the header
    // stays in sight with the columns it names.
    function test_worksheetHeaderStaysInSight_data() {
        return [
            { tag: "1280×720", width: 1280, height: 720 },
            { tag: "1024×768", width: 1024, height: 768 },
            { tag: "420×480 (compact)", width: 420, height: 480 },
        ];
    }
    function test_worksheetHeaderStaysInSight(data) {
        shownApp(data.width, data.height);
        const irrigation = workbench(0);
        const run = dedicated(irrigation, "Multi-part pipe, joint & riser run");
        while (run.viewModel.partCount < 30)
            run.viewModel.addPart();
        run.viewModel.pressureText = "1000";
        run.calculate();
        verify(run.viewModel.hasResult, run.viewModel.errorText);
        const table = findChild(run, "worksheetTable");
        const pane = paneHolding(irrigation, table);
        const body = table.bodyFlickable;
        tryCompare(table, "rowCount", 30);
        waitForRendering(table);
        tryVerify(() => body.contentHeight > body.height && body.height > 0, 1000, "rows scroll under the header");
        tryVerify(() => { pane.ensureVisible(table); return inSight(table, pane, table.height); }, 2000,
                  "the whole table fits its pane");

        const header = findChild(table, "worksheetHeader");
        const headerTop = windowRect(header).y;

        // Down to the last row with the wheel, then to the right end with End.
        for (let i = 0; i < 40 && body.contentY < body.contentHeight - body.height; ++i)
            mouseWheel(body, body.width / 4, body.height / 2, 0, -120);
        tryCompare(body, "contentY", body.contentHeight - body.height);
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(findChild(table, "worksheetRow-29"), 40, 20);
        verify(table.activeFocus);
        keyClick(Qt.Key_End);
        const flick = table.flickable;
        if (flick.contentWidth > flick.width)
            tryVerify(() => flick.contentX > 0);

        compare(windowRect(header).y, headerTop, "the header did not move up or down");
        // Scrolled sideways, the Part column is held at the left edge.
        const frozen = findChild(table, "frozenPartColumn");
        compare(frozen.visible, flick.contentX > 0);
        compare(windowRect(frozen).x, windowRect(table).x + 1);
        // The last column's heading is over the last column's cells.
        let lastHeading = null;
        for (let i = 0; i < header.children.length; ++i) {
            const child = header.children[i];
            if (child.text !== undefined && (!lastHeading || child.x > lastHeading.x))
                lastHeading = child;
        }
        const lastCell = findChild(findChild(table, "worksheetRow-29"), "cell-9");
        verify(inSight(lastCell, pane, 40) && inSight(lastCell, table, 40), "last row's last cell in sight");
        verify(inSight(lastHeading, table, 40), "its heading in sight");
        compare(windowRect(lastHeading).x, windowRect(lastCell).x);
        verify(windowRect(lastHeading).x + lastHeading.width <= windowRect(table).x + table.width + 1);

        // Up with the keyboard to the first row: it comes back under the header.
        keyClick(Qt.Key_Home);
        for (let i = 0; i < 29; ++i)
            keyClick(Qt.Key_Up);
        tryCompare(body, "contentY", 0);
        compare(windowRect(header).y, headerTop);
    }

    // Width classes are decided in one place.
    function test_sizeClasses_data() {
        return [
            { tag: "599", width: 599, cls: WindowSize.compact, pane: false },
            { tag: "600", width: 600, cls: WindowSize.medium, pane: false },
            { tag: "839", width: 839, cls: WindowSize.medium, pane: false },
            { tag: "840", width: 840, cls: WindowSize.expanded, pane: true },
            { tag: "1199", width: 1199, cls: WindowSize.expanded, pane: true },
            { tag: "1200", width: 1200, cls: WindowSize.large, pane: true },
        ];
    }
    function test_sizeClasses(data) {
        compare(WindowSize.classOf(data.width), data.cls);
        compare(WindowSize.hasSupportingPane(data.width), data.pane);
    }
}
