import QtQuick
import QtTest
import Plotwright

// The program's keyboard shortcuts: Ctrl+1 … Ctrl+5, Ctrl+H and F1 / Ctrl+? on the home,
// Escape, Alt+Left and Ctrl+F on the saved calculations page; each named in its control's tooltip.
TestCase {
    id: testCase
    name: "Shortcuts"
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
        id: pageComponent
        LocalHistoryPage {
            width: 1280
            height: 720
        }
    }
    Component {
        id: modelComponent
        LocalDataModel {}
    }
    SignalSpy {
        id: spy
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

    function test_destinations() {
        const home = loadedHome();
        for (const index of [4, 1, 3, 0, 2]) {
            keyClick(Qt.Key_1 + index, Qt.ControlModifier);
            compare(home.selectedIndex, index);
            compare(findChild(home, "rail-destination-" + index).shortcut, "Ctrl+" + (index + 1));
        }
        home.width = 600;  // the bottom bar names them too
        compare(findChild(home, "bar-destination-2").shortcut, "Ctrl+3");
        // Nothing switches while the saved calculations cover the home.
        home.covered = true;
        keyClick(Qt.Key_1, Qt.ControlModifier);
        compare(home.selectedIndex, 2);
    }

    function test_historyAndShortcutsSheet() {
        const home = loadedHome();
        spy.target = home;
        spy.signalName = "openHistory";
        spy.clear();
        keyClick(Qt.Key_H, Qt.ControlModifier);
        compare(spy.count, 1);
        compare(findChild(home, "historyButton").shortcut, "Ctrl+H");

        // Built on its first opening.
        verify(!findChild(home, "shortcutsSheet"));
        let sheet = null;
        compare(findChild(home, "shortcutsButton").shortcut, "F1");
        for (const [key, modifiers] of [[Qt.Key_F1, Qt.NoModifier], [Qt.Key_Question, Qt.ControlModifier | Qt.ShiftModifier]]) {
            keyClick(key, modifiers);
            sheet = findChild(home, "shortcutsSheet");
            verify(sheet);
            tryCompare(sheet, "opened", true);
            keyClick(Qt.Key_Escape);
            tryCompare(sheet, "visible", false);
        }
        home.covered = true;
        keyClick(Qt.Key_H, Qt.ControlModifier);
        keyClick(Qt.Key_F1);
        compare(spy.count, 1);
        verify(!sheet.visible);
    }

    function test_historyPage() {
        testData.storeHistory(3);
        const local = createTemporaryObject(modelComponent, testCase);
        local.initialize();
        tryCompare(local, "historyCount", 3);
        const page = createTemporaryObject(pageComponent, testCase, { local: local });
        spy.signalName = "back";
        spy.target = page;
        spy.clear();
        const search = findChild(page, "historySearch");
        verify(!search.activeFocus);
        keyClick(Qt.Key_F, Qt.ControlModifier);
        verify(search.activeFocus);
        compare(findChild(page, "back").shortcut, "Esc, Alt+Left");
        keyClick(Qt.Key_Escape);
        compare(spy.count, 1);
        keyClick(Qt.Key_Left, Qt.AltModifier);
        compare(spy.count, 2);
        // The clear question takes Escape for itself.
        mouseClick(findChild(page, "clearAllButton"));
        const dialog = findChild(page, "clearHistoryDialog");
        tryCompare(dialog, "opened", true);
        keyClick(Qt.Key_Escape);
        tryCompare(dialog, "visible", false);
        compare(spy.count, 2);
    }
}
