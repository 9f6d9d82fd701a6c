import QtQuick
import QtTest
import Plotwright

// The keypad in a real window at the sizes people use, down to the smallest the window allows:
// every key inside the page area, clickable where it is drawn, the scientific block in line with
// the basic rows, and the tape beside the keys in wide windows, above them in narrow ones.
TestCase {
    id: testCase
    name: "KeypadLayout"
    when: windowShown

    Component {
        id: appComponent
        PlotwrightApp {}
    }

    readonly property var basicLabels: ["AC", "±", "%", "÷", "7", "8", "9", "×", "4", "5", "6", "−",
                                        "1", "2", "3", "+", "0", ".", "⌫", "="]
    readonly property var scientificLabels: ["(", ")", "√", "xʸ", "sin", "cos", "tan", "π",
                                             "log", "ln", "abs", "a/b"]

    function init() {
        testData.freshFolder();
    }

    // The keypad page of a window of the given size, shown through its navigation.
    function keypadIn(width, height) {
        const app = createTemporaryObject(appComponent, null, { visible: true, width: width, height: height });
        verify(app);
        tryCompare(app, "visible", true);
        compare(app.width, width);
        compare(app.height, height);
        const home = findChild(app.contentItem, "home");
        tryCompare(home.local, "ready", true);
        waitForRendering(app.contentItem);
        const destination = findChild(home, (home.wide ? "rail-destination-" : "bar-destination-") + 3);
        mouseClick(destination);
        const keypad = findChild(home, "basicKeypad");
        verify(keypad);
        tryVerify(() => keypad.activeFocus, 2000);
        return { app: app, home: home, keypad: keypad, pages: findChild(home, "pages") };
    }

    function sceneRect(item) {
        const p = item.mapToItem(null, 0, 0);
        return { x: p.x, y: p.y, width: item.width, height: item.height };
    }

    function inside(inner, outer) {
        return inner.x >= outer.x - 0.5 && inner.y >= outer.y - 0.5
                && inner.x + inner.width <= outer.x + outer.width + 0.5
                && inner.y + inner.height <= outer.y + outer.height + 0.5;
    }

    function overlap(a, b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    function test_keysFitTheWindow_data() {
        const rows = [];
        for (const [width, height] of [[420, 480], [600, 900], [1024, 768], [1280, 720], [1920, 1080]]) {
            for (const scientific of [false, true])
                rows.push({ tag: width + "x" + height + (scientific ? " scientific" : ""),
                            width: width, height: height, scientific: scientific });
        }
        return rows;
    }

    function test_keysFitTheWindow(data) {
        const shown = keypadIn(data.width, data.height);
        const keypad = shown.keypad;
        if (data.scientific)
            mouseClick(findChild(keypad, "keypad-scientificToggle"));
        compare(keypad.viewModel.scientific, data.scientific);
        waitForRendering(shown.app.contentItem);

        const area = sceneRect(shown.pages);
        const labels = data.scientific ? basicLabels.concat(scientificLabels) : basicLabels;
        const rects = [];
        for (const label of labels) {
            const key = findChild(keypad, "keypad-" + label);
            verify(key && key.visible, label);
            const rect = sceneRect(key);
            verify(inside(rect, area), label + " at " + JSON.stringify(rect) + " outside the page " + JSON.stringify(area));
            verify(rect.width >= 40 && rect.height >= 40, label + " is " + rect.width + "×" + rect.height);
            for (const other of rects)
                verify(!overlap(rect, other.rect), label + " overlaps " + other.label);
            rects.push({ label: label, rect: rect });
        }
        verify(inside(sceneRect(findChild(keypad, "keypadCard")), area), "the display is in view");
        compare(findChild(keypad, "keypadScroll").contentY, 0);

        if (data.scientific) {
            // In line with the basic keys: the same rows beside them or the same columns below.
            const beside = findChild(keypad, "keypad-(").y === findChild(keypad, "keypad-AC").y;
            const pairs = [["(", "AC"], ["sin", "7"], ["log", "4"], ["a/b", "−"]];
            for (const [scientific, basic] of pairs) {
                const s = findChild(keypad, "keypad-" + scientific);
                const b = findChild(keypad, "keypad-" + basic);
                compare(s.width, b.width);
                compare(s.height, b.height);
                if (beside)
                    compare(s.y, b.y, scientific + " in the row of " + basic);
                else
                    compare(s.x, b.x, scientific + " in the column of " + basic);
            }
            verify(inside(sceneRect(findChild(keypad, "keypad-caption")), area), "the caption is in view");
        }

        // The tape: beside the keys when wide, above the display when narrow and tall enough.
        const tape = findChild(keypad, "keypad-tape");
        const card = findChild(keypad, "keypadCard");
        if (tape.visible) {
            const t = sceneRect(tape);
            verify(inside(t, area));
            for (const other of rects)
                verify(!overlap(t, other.rect), "the tape covers " + other.label);
            if (shown.keypad.width >= 720)
                verify(t.x >= sceneRect(card).x + card.width, "beside");
            else
                verify(t.y + t.height <= sceneRect(card).y, "above");
        } else {
            compare(data.height, 480, "only the smallest window leaves no room for the tape");
        }

        // Clicked where they are drawn.
        for (const label of ["AC", "7", "+", "2", "="])
            mouseClick(findChild(keypad, "keypad-" + label));
        compare(findChild(keypad, "keypad-display").text, "9");
        compare(findChild(keypad, "keypad-previous").text, "7+2 =");
    }

    // Click and Enter on a line put its result back, with Shift its expression; Tab reaches the
    // newest line, the arrows go the way they point, and the lines survive switching pages.
    function test_tape_data() {
        return [{ tag: "wide", width: 1280, height: 720, newestOnTop: true },
                { tag: "narrow", width: 420, height: 900, newestOnTop: false }];
    }

    function test_tape(data) {
        const shown = keypadIn(data.width, data.height);
        const keypad = shown.keypad;
        const vm = keypad.viewModel;
        const tape = findChild(keypad, "keypad-tape");
        verify(tape.visible);
        verify(findChild(tape, "keypad-tapeEmpty").visible);
        for (const text of ["12*4", "5-8"]) {
            for (const character of text)
                keyClick(character);
            keyClick(Qt.Key_Return);
        }
        tryVerify(() => findChild(tape, "keypad-tapeLine-1") !== null);
        verify(!findChild(tape, "keypad-tapeEmpty").visible);
        const newest = findChild(tape, "keypad-tapeLine-0");
        const older = findChild(tape, "keypad-tapeLine-1");
        compare(newest.Accessible.name, "5−8 = −3");
        compare(older.Accessible.name, "12×4 = 48");
        verify(data.newestOnTop ? newest.y < older.y : newest.y > older.y, "the newest is nearest the display");

        mouseClick(older);
        compare(vm.expression, "48");
        verify(keypad.activeFocus, "the keyboard is back with the keypad");
        keyClick("+");
        mouseClick(newest, newest.width / 2, newest.height / 2, Qt.LeftButton, Qt.ShiftModifier);
        compare(vm.expression, "48+(5-8)");
        keyClick(Qt.Key_Return);
        compare(vm.expression, "45");

        // The newest line is kept in view as lines are added.
        for (let i = 0; i < 12; ++i) {
            vm.press("AC");
            vm.press(String(i));
            vm.press("=");
        }
        const list = findChild(tape, "keypad-tapeList");
        const newestInView = () => {
            const line = findChild(tape, "keypad-tapeLine-0");
            if (!line)
                return false;
            const r = line.mapToItem(list, 0, 0);
            return line.Accessible.name === "11 = 11" && r.y >= 0 && r.y + line.height <= list.height + 1;
        };
        tryVerify(newestInView, 2000, "the newest line in view");
        const tapeHeight = tape.height;
        shown.app.height = data.height - 60;
        tryVerify(() => tape.height < tapeHeight, 2000, "a smaller window, a shorter tape");
        tryVerify(newestInView, 2000, "the newest line in view after a resize");
        shown.app.height = data.height;
        tryVerify(() => tape.height === tapeHeight);
        tryVerify(newestInView, 2000, "the newest line in view after a resize");

        // From the keyboard.
        let steps = 0;
        while (!findChild(tape, "keypad-tapeLine-0").activeFocus && steps++ < 10)
            keyClick(Qt.Key_Tab);
        const first = findChild(tape, "keypad-tapeLine-0");
        verify(first.activeFocus, "Tab reaches the newest line");
        verify(findChild(first, "focusRing").visible);
        keyClick(data.newestOnTop ? Qt.Key_Down : Qt.Key_Up);
        const second = findChild(tape, "keypad-tapeLine-1");
        verify(second.activeFocus, "the arrow reaches the older line");
        keyClick(Qt.Key_Return);
        compare(vm.expression, "10");
        keyClick("*");
        keyClick(Qt.Key_Return, Qt.ShiftModifier);
        compare(vm.expression, "10*10");

        // Kept while another section is shown.
        const count = vm.tape.count;
        shown.home.selectedIndex = 0;
        shown.home.selectedIndex = 3;
        compare(vm.tape.count, count);

        mouseClick(findChild(tape, "keypad-clearTape"));
        compare(vm.tape.count, 0);
        tryVerify(() => findChild(tape, "keypad-tapeEmpty").visible);
        compare(vm.expression, "10*10");
    }
}
