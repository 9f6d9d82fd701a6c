import QtQuick
import QtTest
import Plotwright

// The keypad page inside a data scope, typed on and clicked; key events it does not take reach
// the item around it.
Item {
    id: root
    width: 600
    height: 1100

    property var passedOn: []
    Keys.onPressed: event => root.passedOn.push(event.key)

    Component {
        id: modelComponent
        LocalDataModel {}
    }
    Component {
        id: historyComponent
        LocalHistoryViewModel {}
    }
    Component {
        id: scopedKeypad
        LocalDataScope {
            property alias page: keypadPage
            anchors.fill: parent
            BasicKeypadPage {
                id: keypadPage
                anchors.fill: parent
            }
        }
    }
    Component {
        id: homeComponent
        PlotwrightHome {
            anchors.fill: parent
        }
    }
    Item {
        id: elsewhere
        focus: true
    }
    // Puts text on the clipboard as another program would.
    TextEdit {
        id: clipboardSource
        visible: false
        function put(text) {
            clipboardSource.text = text;
            clipboardSource.selectAll();
            clipboardSource.copy();
        }
    }

    TestCase {
        id: test
        name: "BasicKeypadPage"
        when: windowShown

        property var local

        // A loaded controller with an empty history.
        function loadedModel() {
            const model = createTemporaryObject(modelComponent, root);
            model.initialize();
            tryCompare(model, "ready", true);
            const history = createTemporaryObject(historyComponent, root, { local: model });
            history.clearHistory();
            compare(model.historyCount, 0);
            return model;
        }

        function keypadWith(model, active) {
            const scope = createTemporaryObject(scopedKeypad, root, { controller: model });
            scope.page.active = active;
            return scope.page;
        }

        function display(page) {
            return findChild(page, "keypad-display").text;
        }

        function clickKey(page, label) {
            const key = findChild(page, "keypad-" + label);
            verify(key, "key " + label);
            verify(key.visible, "key " + label + " shown");
            mouseClick(key);
        }

        function typeText(text) {
            for (const character of text)
                keyClick(character);
        }

        function init() {
            root.passedOn = [];
            elsewhere.forceActiveFocus();
        }

        function test_keyboardTypesEvaluatesAndRecords() {
            const model = loadedModel();
            const page = keypadWith(model, false);
            compare(display(page), "0");
            page.active = true;
            tryVerify(() => page.activeFocus, 2000, "focus after the page became active");

            typeText("0.1+0.2");
            compare(display(page), "0.1+0.2");
            keyClick(Qt.Key_Return);
            compare(display(page), "0.3");
            compare(findChild(page, "keypad-previous").text, "0.1+0.2 =");
            compare(model.historyCount, 1);
            keyClick(Qt.Key_Enter, Qt.KeypadModifier);  // a shown result is not evaluated again
            compare(model.historyCount, 1);

            typeText("*2^3");
            compare(display(page), "0.3×2^3");
            keyClick(Qt.Key_Enter, Qt.KeypadModifier);
            compare(display(page), "2.4");
            compare(model.historyCount, 2);

            keyClick(Qt.Key_Backspace);
            compare(display(page), "2.");
            typeText("(5%)/-");
            compare(display(page), "2.(5%)÷−");
            keyClick(Qt.Key_Escape);
            compare(display(page), "0");
            compare(findChild(page, "keypad-previous").text, "");
            typeText("7");
            keyClick(Qt.Key_Delete);
            compare(display(page), "0");
            compare(root.passedOn, []);
        }

        function test_keyRepeatIsHandled() {
            const page = keypadWith(loadedModel(), true);
            tryVerify(() => page.activeFocus);
            keyPress("9");
            keyPress("9", Qt.NoModifier, -1);  // auto-repeat: pressed again before the release
            keyRelease("9");
            compare(page.viewModel.expression, "99");
        }

        function test_errorsShowUnderTheDisplay() {
            const page = keypadWith(loadedModel(), true);
            tryVerify(() => page.activeFocus);
            typeText("1/0=");
            const error = findChild(page, "keypad-error");
            verify(error.visible);
            compare(error.text, "Cannot divide by zero");
            compare(display(page), "1÷0");
            keyClick(Qt.Key_Backspace);
            verify(!error.visible);
        }

        function test_chordsAndOtherKeysPassThrough() {
            const page = keypadWith(loadedModel(), true);
            tryVerify(() => page.activeFocus);
            typeText("12");
            keyClick(Qt.Key_B, Qt.ControlModifier);
            keyClick(Qt.Key_5, Qt.ControlModifier);
            keyClick(Qt.Key_1, Qt.AltModifier);
            keyClick(Qt.Key_A);
            keyClick(Qt.Key_Tab);
            compare(page.viewModel.expression, "12");
            const modifierKeys = [Qt.Key_Control, Qt.Key_Alt, Qt.Key_Shift, Qt.Key_Meta];
            compare(root.passedOn.filter(key => modifierKeys.indexOf(key) < 0),
                    [Qt.Key_B, Qt.Key_5, Qt.Key_1, Qt.Key_A, Qt.Key_Tab]);
        }

        // Ctrl+C copies the result in the keypad's own text and Ctrl+V takes it back; what other
        // programs put around a number is cleaned off, and a paste that is still not an
        // expression (or too long) changes nothing but says why under the display.
        function test_copyAndPaste() {
            const page = keypadWith(loadedModel(), true);
            tryVerify(() => page.activeFocus);
            typeText("1/3");
            keyClick(Qt.Key_Return);
            const result = page.viewModel.expression;
            compare(result, "0.333333333333333");
            keyClick(Qt.Key_C, Qt.ControlModifier);
            keyClick(Qt.Key_Escape);
            keyClick(Qt.Key_V, Qt.ControlModifier);
            compare(page.viewModel.expression, result);
            compare(root.passedOn.filter(key => key !== Qt.Key_Control), []);

            const error = findChild(page, "keypad-error");
            const refused = "Cannot paste: not a number or expression";
            const cases = [
                // [already typed, pasted, expression after, error shown]
                ["", " 2×π÷√(4)−√9\n", "2*pi/sqrt(4)-sqrt(9", ""],  // spaces around are trimmed
                ["2", "e", "2e", ""],
                ["7", "+sin(30)", "7+sin(30)", ""],
                ["7", "+1 + 1", "7+1+1", ""],
                ["", "$1,234.50", "1234.50", ""],
                ["", "€ 3", "3", ""],
                ["2*", "12.5 ft", "2*12.5", ""],
                ["", "3 yd³", "3", ""],
                ["", "40%", "40%", ""],
                ["7", "2=", "7", refused],
                ["7", "exp(1)", "7", refused],
                ["7", "1,5", "7", refused],
                ["7", "12 ft 6 in", "7", refused],
                ["7", "  ", "7", "Nothing to paste"],
                ["", "1".repeat(256), "1".repeat(256), ""],
                ["1", "1".repeat(256), "1", "Too long: an expression holds at most 256 characters"],
            ];
            for (const [typed, pasted, after, message] of cases) {
                keyClick(Qt.Key_Escape);
                typeText(typed);
                clipboardSource.put(pasted);
                keyClick(Qt.Key_V, Qt.ControlModifier);
                compare(page.viewModel.expression, after, pasted);
                compare(error.visible, message.length > 0, pasted);
                compare(error.text, message, pasted);
            }

            // After a result an operator continues from it; anything else starts anew.
            keyClick(Qt.Key_Escape);
            typeText("2+2");
            keyClick(Qt.Key_Return);
            clipboardSource.put("×3");
            keyClick(Qt.Key_V, Qt.ControlModifier);
            compare(page.viewModel.expression, "4*3");
            keyClick(Qt.Key_Return);
            clipboardSource.put("5");
            keyClick(Qt.Key_V, Qt.ControlModifier);
            compare(page.viewModel.expression, "5");
        }

        function test_inactivePageRefusesFocusAndKeys() {
            const page = keypadWith(loadedModel(), true);
            tryVerify(() => page.activeFocus);
            typeText("4");
            page.active = false;
            verify(!page.activeFocus);
            page.forceActiveFocus();
            verify(!page.activeFocus);
            keyClick("5");
            compare(page.viewModel.expression, "4");
        }

        function test_onScreenKeys() {
            const model = loadedModel();
            const page = keypadWith(model, true);
            tryVerify(() => page.activeFocus);
            elsewhere.forceActiveFocus();
            verify(!page.activeFocus);

            for (const label of ["7", "×", "6", "−", "1", "÷", "2", "+", "0", "."])
                clickKey(page, label);
            verify(page.activeFocus, "a key press takes the focus");
            compare(display(page), "7×6−1÷2+0.");
            clickKey(page, "⌫");
            clickKey(page, "=");
            compare(display(page), "41.5");
            clickKey(page, "±");
            compare(display(page), "−41.5");
            clickKey(page, "%");
            clickKey(page, "=");
            compare(display(page), "-0.415".replace("-", "−"));
            clickKey(page, "AC");
            compare(display(page), "0");
            compare(model.historyCount, 2);
            const key = findChild(page, "keypad-7");
            compare(key.font.pixelSize, 20);
            compare(key.text, "7");
            compare(findChild(page, "keypad-8").width, key.width);
            compare(findChild(page, "keypad-=").width, key.width);
        }

        // A key reached with Tab keeps the keyboard only until the keypad is used with the
        // mouse: Enter then means "=", not that key.
        function test_enterAfterTabAndClicks() {
            const page = keypadWith(loadedModel(), true);
            tryVerify(() => page.activeFocus);
            let steps = 0;
            while (!findChild(page, "keypad-AC").activeFocus && steps++ < 10)
                keyClick(Qt.Key_Tab);
            verify(findChild(page, "keypad-AC").activeFocus);
            keyClick(Qt.Key_Tab);
            keyClick(Qt.Key_Space);
            compare(display(page), "−");
            verify(findChild(page, "keypad-±").activeFocus, "a key pressed from the keyboard keeps it");
            keyClick(Qt.Key_Escape);
            for (const label of ["1", "+", "2"])
                clickKey(page, label);
            keyClick(Qt.Key_Return);
            compare(display(page), "3");
            page.active = false;
            page.active = true;
            tryVerify(() => page.activeFocus);
            verify(!findChild(page, "keypad-AC").activeFocus);
        }

        function test_scientificBlock() {
            const page = keypadWith(loadedModel(), true);
            const toggle = findChild(page, "keypad-scientificToggle");
            compare(toggle.text, "Expand scientific mode");
            verify(!findChild(page, "keypad-sin").visible);
            verify(!findChild(page, "keypad-caption").visible);

            mouseClick(toggle);
            compare(toggle.text, "Hide scientific mode");
            waitForRendering(page);
            const caption = findChild(page, "keypad-caption");
            verify(caption.visible);
            compare(caption.text, "Angles in degrees · % means divide by 100 · a/b divides");
            for (const label of ["sin", "3", "0", ")", "+", "√", "1", "6", ")", "xʸ", "2", "a/b", "π", "="])
                clickKey(page, label);
            compare(findChild(page, "keypad-previous").text, "sin(30)+sqrt(16)^2÷π =");
            compare(display(page), "5.59295817894065");
            for (const label of ["log", "1", "0", "0", ")", "+", "ln", "1", ")", "+", "abs", "−", "2", ")", "×", "cos", "(", "0", ")", ")", "="])
                clickKey(page, label);
            compare(display(page), "4");
            compare(findChild(page, "keypad-sin").width, findChild(page, "keypad-7").width);
            compare(findChild(page, "keypad-sin").font.capitalization, Font.MixedCase);

            mouseClick(toggle);
            compare(toggle.text, "Expand scientific mode");
            verify(!findChild(page, "keypad-sin").visible);
        }

        function test_storageNotReady() {
            const model = createTemporaryObject(modelComponent, root);
            const page = keypadWith(model, true);
            const notice = findChild(page, "keypad-historyUnavailable");
            verify(notice.visible);
            compare(notice.text, "History unavailable until local storage is ready.");
            verify(!findChild(page, "keypad-status").visible);
            model.initialize();
            tryCompare(model, "ready", true);
            verify(!notice.visible);
        }

        function test_contentIsCentredAndAtMost480Wide() {
            const page = keypadWith(loadedModel(), true);
            const content = findChild(page, "keypadContent");
            compare(content.width, 480);
            compare(content.x, (page.width - 480) / 2);
            verify(findChild(page, "keypadScroll").contentHeight > 0);
        }

        function test_stateSurvivesSwitchingSections() {
            const model = loadedModel();
            const home = createTemporaryObject(homeComponent, root, { local: model });
            verify(!findChild(home, "basicKeypad"), "built on its first visit");

            home.selectedIndex = 3;
            const page = findChild(home, "basicKeypad");
            verify(page);
            verify(page.active);
            tryVerify(() => page.activeFocus, 2000, "focus after the page became active");
            typeText("12+3=");
            compare(display(page), "15");
            mouseClick(findChild(page, "keypad-scientificToggle"));
            verify(page.activeFocus, "the toggle leaves the focus on the page");
            typeText("*2");

            home.selectedIndex = 0;
            verify(!page.active);
            verify(!page.activeFocus);
            typeText("99");
            compare(page.viewModel.expression, "15*2");

            home.selectedIndex = 3;
            tryVerify(() => page.activeFocus, 2000);
            compare(display(page), "15×2");
            compare(findChild(page, "keypad-previous").text, "12+3 =");
            verify(page.viewModel.scientific);
            keyClick(Qt.Key_Return);
            compare(display(page), "30");
            compare(model.historyCount, 2);
        }
    }
}
