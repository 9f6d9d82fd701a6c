import QtQuick
import QtTest
import Plotwright

// The material estimate in metric, through the real application at its default size: Metric
// chosen in Settings, fields reached with Tab (text selected) and typed over, Enter estimates,
// and the card, in view, speaks metric.
TestCase {
    id: testCase
    name: "MaterialMetric"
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

    function init() {
        testData.freshFolder();
        app = createTemporaryObject(appComponent, null, { visible: true });
        verify(app);
        tryCompare(app, "visible", true);
        waitForRendering(app.contentItem);
        tryCompare(app.local, "ready", true);
        home = findChild(app.contentItem, "home");
    }

    function choose(dropDown, position) {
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

    function type(text) {
        for (const c of text)
            keyClick(c);
    }

    // Whether `item` lies wholly inside the window.
    function inView(item) {
        const at = item.mapToItem(app.contentItem, 0, 0);
        return at.y >= 0 && at.y + item.height <= app.contentItem.height && at.x >= 0
               && at.x + item.width <= app.contentItem.width;
    }

    function test_metricEstimateByKeyboard() {
        home.selectedIndex = 4;
        let units = null;
        tryVerify(() => (units = findChild(home, "unitSystemDropDown")) !== null);
        waitForRendering(units);
        choose(units, units.model.indexOf("Metric"));
        tryCompare(app.local, "metric", true);

        home.selectedIndex = 1;
        const workbench = findChild(home, "page-Landscape Design").item;
        workbench.viewModel.choosePickerEntry(
            workbench.viewModel.visibleTitles.indexOf("Material quantity, weight & cost"));
        const loader = findChild(workbench, "dedicatedScreen");
        tryVerify(() => loader.item !== null);
        const screen = loader.item;
        waitForRendering(screen);
        const field = key => findChild(screen, "materialField-" + key);

        compare(field("length").suffix, "m");
        compare(field("width").suffix, "m");
        compare(field("depth").suffix, "mm");
        compare(field("price").label, "Price per cubic meter");
        compare(field("price").suffix, "$/m³");
        compare(field("weight").suffix, "kg/m³");
        compare(field("length").text, "6.096");

        // Into Length as Tab arrives, then Tab onwards: each field's text is selected on arrival
        // and typing replaces it.
        field("length").forceActiveFocus(Qt.TabFocusReason);
        compare(field("length").selectedText, "6.096");
        type("6,5");
        keyClick(Qt.Key_Tab);
        verify(field("width").activeFocus);
        compare(field("width").selectedText, field("width").text);
        type("3,5");
        keyClick(Qt.Key_Tab);
        verify(field("depth").activeFocus);
        compare(field("depth").selectedText, "76.2");
        type("75");
        keyClick(Qt.Key_Tab);
        verify(field("price").activeFocus);
        type("40");
        keyClick(Qt.Key_Return);

        const vm = screen.viewModel;
        verify(vm.hasEstimate, vm.errorText);
        const card = findChild(screen, "estimateCard") || findChild(workbench, "estimateCard");
        verify(card);
        tryVerify(() => card.visible);
        compare(findChild(card, "estimateArea").text, "Area: 22.750 m²");
        const volume = findChild(card, "estimateVolume");
        compare(volume.text, "Volume: 1.706 m³");
        compare(findChild(card, "estimateFigure-1").text, "Estimated material cost: $68.25");
        compare(findChild(card, "estimateStep-0").text, "Volume = 22.750 m² × 0.0750 m = 1.706 m³.");
        tryVerify(() => inView(volume), 2000, "the volume is in view");
        compare(app.local.historyCount, 1);

        // A unit of the wrong kind names the field and keeps the focus there.
        field("depth").forceActiveFocus(Qt.TabFocusReason);
        type("3 kg");
        keyClick(Qt.Key_Return);
        verify(!vm.hasEstimate);
        compare(vm.errorText, "Material depth: “3 kg” is a mass; enter a length.");
        verify(field("depth").activeFocus);

        // Back to US customary: the fields convert in place.
        home.selectedIndex = 4;
        choose(units, units.model.indexOf("US customary"));
        home.selectedIndex = 1;
        compare(field("length").suffix, "ft");
        compare(field("length").text, "21.3255");
        compare(field("price").label, "Price per cubic yard");
    }
}
