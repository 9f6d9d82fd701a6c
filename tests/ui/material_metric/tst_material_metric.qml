import QtQuick
import QtTest
import Plotwright

// The material database in metric, in the default window, driven by keys as a user types: Tab
// selects a field's text, typing replaces it, Enter saves; what the document keeps is US figures.
TestCase {
    id: testCase
    name: "MaterialMetric"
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

    property var home

    // Gravel as a US customary user stored it.
    readonly property var gravel: ({
            pricePerCubicYard: 45,
            poundsPerCubicYard: 2800,
            packageWeight: 50,
            packageVolume: 0.5,
            packageCoverage: 100,
            packagePrice: 4.99
        })

    function init() {
        testData.freshFolder();
        testData.storeMaterialPresets(JSON.stringify({ gravel: testCase.gravel }));
        home = createTemporaryObject(homeComponent, testCase);
        verify(home);
        tryCompare(home.local, "ready", true);
    }

    // The settings page in metric, with the material database open and its first row focused.
    function metricDatabase() {
        home.selectedIndex = 4;
        let section = null;
        tryVerify(() => (section = findChild(home, "materialSettings")) !== null);
        waitForRendering(section);
        const units = findChild(home, "unitSystemDropDown");
        mouseClick(units);
        tryCompare(units.popup, "opened", true);
        const options = units.popup.contentItem;
        waitForRendering(options);
        const metric = options.itemAtIndex(1);
        verify(metric);
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(metric);
        tryCompare(units.popup, "visible", false);
        tryCompare(home.local, "metric", true);
        findChild(section, "sectionHeader").forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Space);
        verify(section.expanded);
        keyClick(Qt.Key_Tab);
        return section;
    }

    function openedDialog(section) {
        let dialog = null;
        tryVerify(() => (dialog = findChild(section, "materialEditDialog")) !== null && dialog.opened);
        waitForRendering(dialog.contentItem);
        // The whole dialog in the window: nothing to scroll to.
        const frame = dialog.background;
        const topLeft = frame.mapToItem(home, 0, 0);
        verify(topLeft.y >= 0, "dialog top " + topLeft.y);
        verify(topLeft.y + frame.height <= home.height, "dialog bottom " + (topLeft.y + frame.height));
        return dialog;
    }

    function typeText(text) {
        for (const c of text)
            keyClick(c);
    }

    function storedPresets() {
        const text = testData.mainFileText();
        return text.length > 0 ? JSON.parse(text).materialPresets : {};
    }

    function test_editAndAddInMetric() {
        const section = metricDatabase();
        const list = findChild(section, "materialList");
        compare(list.currentItem.key, "rock");
        keyClick(Qt.Key_Down);
        compare(list.currentItem.key, "gravel");
        keyClick(Qt.Key_Return);
        let dialog = openedDialog(section);

        const labels = [];
        const texts = [];
        for (let i = 0; i < 6; ++i) {
            labels.push(dialog.valueField(i).label);
            texts.push(dialog.valueField(i).text);
        }
        compare(labels, ["Bulk price (USD/m³)", "Bulk density (kg/m³)", "Package weight (kg)",
                         "Package volume (L)", "Package coverage (m²)", "Package price (USD)"]);
        compare(texts, ["58.8578", "1661.174", "22.6796", "14.1584", "9.2903", "4.99"]);
        // A built-in material's name is fixed: typing starts in the first figure, all selected.
        verify(dialog.valueField(0).activeFocus);
        compare(dialog.valueField(0).selectedText, "58.8578");
        keyClick(Qt.Key_Tab);
        verify(dialog.valueField(1).activeFocus);
        typeText("1800");
        compare(dialog.valueField(1).text, "1800");
        keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Tab);
        typeText("20,5");
        compare(dialog.valueField(3).text, "20,5");
        keyClick(Qt.Key_Return);
        tryVerify(() => findChild(section, "materialEditDialog") === null);

        // The unchanged figures are kept exactly; the typed ones are stored per cubic yard and ft³.
        let stored = null;
        tryVerify(() => (stored = storedPresets().gravel) !== undefined
                  && stored.poundsPerCubicYard !== 2800);
        compare(stored.pricePerCubicYard, 45);
        compare(stored.packageWeight, 50);
        compare(stored.packageCoverage, 100);
        compare(stored.packagePrice, 4.99);
        fuzzyCompare(stored.poundsPerCubicYard, 1800 * 0.764554857984 / 0.45359237, 1e-9);
        fuzzyCompare(stored.packageVolume, 20.5 / 28.316846592, 1e-12);

        // A custom material typed in metric, a wrong kind refused with the field named first.
        findChild(section, "addMaterialButton").forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Space);
        dialog = openedDialog(section);
        verify(findChild(dialog, "materialNameField").activeFocus);
        typeText("Red lava");
        const typed = ["60", "1500", "25", "1 ft3", "3 m", "12+0,5"];
        for (let i = 0; i < typed.length; ++i) {
            keyClick(Qt.Key_Tab);
            verify(dialog.valueField(i).activeFocus);
            typeText(typed[i]);
        }
        const widthBefore = dialog.background.width;
        const leftBefore = dialog.background.mapToItem(home, 0, 0).x;
        keyClick(Qt.Key_Return);
        const error = findChild(dialog, "materialDialogError");
        verify(error.visible);
        compare(error.text, "Package coverage (m²): “3 m” is a length; enter an area.");
        // The message wraps inside the dialog: nothing moves sideways under the pointer.
        waitForRendering(dialog.contentItem);
        compare(dialog.background.width, widthBefore);
        compare(dialog.background.mapToItem(home, 0, 0).x, leftBefore);
        verify(error.width <= dialog.valueField(4).width);
        verify(dialog.opened);
        compare(dialog.valueField(4).text, "3 m");
        // Back to the coverage field by keys: Shift+Tab selects its text, typing replaces it.
        verify(dialog.valueField(5).activeFocus);
        keyClick(Qt.Key_Backtab);
        verify(dialog.valueField(4).activeFocus);
        compare(dialog.valueField(4).selectedText, "3 m");
        typeText("2,5");
        keyClick(Qt.Key_Enter);
        tryVerify(() => findChild(section, "materialEditDialog") === null);
        verify(findChild(section, "materialRow-custom:Red lava"));

        tryVerify(() => (stored = storedPresets()["custom:Red lava"]) !== undefined);
        fuzzyCompare(stored.pricePerCubicYard, 60 * 0.764554857984, 1e-12);
        fuzzyCompare(stored.poundsPerCubicYard, 1500 * 0.764554857984 / 0.45359237, 1e-9);
        fuzzyCompare(stored.packageWeight, 25 / 0.45359237, 1e-12);
        fuzzyCompare(stored.packageVolume, 1, 1e-12);
        fuzzyCompare(stored.packageCoverage, 2.5 / (0.3048 * 0.3048), 1e-9);
        compare(stored.packagePrice, 12.5);
    }
}
