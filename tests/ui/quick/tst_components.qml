import QtQuick
import QtQuick.Layouts
import QtTest
import Plotwright

// The components on their own: the drop-down showing its view model's value, keyboard operation
// of the navigation, the collapsible section and the buttons, the focus ring, ScrollingPage and
// DialogFooter.
TestCase {
    id: testCase
    name: "Components"
    width: 800
    height: 600
    when: windowShown
    visible: true

    readonly property var fifteen: ["One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine",
        "Ten", "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen"]

    // A drop-down whose "view model" accepts a choice only when `accepts` is true.
    Component {
        id: dropDownHost
        Item {
            property alias field: field
            property alias before: before
            property bool accepts: true
            property int value: 1
            property var choices: []
            property var items: ["a", "b", "c", "d", "e"]
            width: 400
            height: 500
            FilledButton {
                id: before
                text: "Before"
            }
            DropDownField {
                id: field
                y: 60
                label: "Letter"
                model: parent.items
                selectedIndex: parent.value
                onChosen: index => {
                    parent.choices.push(index);
                    if (parent.accepts)
                        parent.value = index;
                }
            }
        }
    }
    Component {
        id: longDropDown
        DropDownField {
            label: "Many"
            model: testCase.fifteen
            selectedIndex: 0
        }
    }
    Component {
        id: railHost
        Item {
            property alias rail: rail
            property alias before: before
            property var activations: []
            width: 400
            height: 560
            FilledButton {
                id: before
                x: 100
                text: "Before"
            }
            NavigationRail {
                id: rail
                y: 50
                width: 80
                height: 500
                destinations: [{ icon: "home", label: "Home" }, { icon: "park", label: "Landscape" },
                    { icon: "water_drop", label: "Irrigation" }, { icon: "settings", label: "Settings" }]
                currentIndex: 1
                onActivated: index => {
                    parent.activations.push(index);
                    currentIndex = index;
                }
            }
            FilledButton {
                x: 100
                y: 100
                objectName: "after"
                text: "After"
            }
        }
    }
    Component {
        id: barHost
        Item {
            property alias bar: bar
            property var activations: []
            width: 600
            height: 200
            NavigationBar {
                id: bar
                width: 600
                destinations: [{ icon: "home", label: "Home" }, { icon: "park", label: "Landscape" },
                    { icon: "settings", label: "Settings" }]
                currentIndex: 0
                onActivated: index => parent.activations.push(index)
            }
        }
    }
    Component {
        id: sectionHost
        Item {
            property alias section: section
            property alias before: before
            width: 400
            height: 400
            FilledButton {
                id: before
                text: "Before"
            }
            CollapsibleSection {
                id: section
                y: 60
                width: 400
                title: "Landscape"
                Text {
                    objectName: "body"
                    text: "Inside"
                }
            }
        }
    }
    Component {
        id: buttonsHost
        Row {
            property alias filled: filled
            property alias icon: icon
            property alias toggle: toggle
            property alias staticChip: staticChip
            property alias chip: chip
            property int clicks: 0
            spacing: 20
            x: 20
            y: 20
            FilledButton {
                id: filled
                text: "Calculate"
                onClicked: parent.clicks++
            }
            IconButton {
                id: icon
                iconName: "history"
                tooltip: "Saved calculations"
            }
            MaterialSwitch {
                id: toggle
                text: "Slope"
            }
            AssistChip {
                id: chip
                text: "Assist"
            }
            AssistChip {
                id: staticChip
                interactive: false
                text: "OFFLINE ONLY"
            }
        }
    }
    Component {
        id: scrollingHost
        ScrollingPage {
            width: 700
            height: 300
            maxContentWidth: 480
            Text {
                objectName: "first"
                text: "First"
            }
            Repeater {
                model: 12
                delegate: FilledButton {
                    required property int index
                    objectName: "button-" + index
                    Layout.fillWidth: true
                    Layout.topMargin: 20
                    text: "Button " + index
                }
            }
        }
    }
    Component {
        id: footerHost
        DialogFooter {
            width: 400
            confirmText: "Clear history"
        }
    }

    function findFocusRing(item) {
        return findChild(item, "focusRing");
    }

    function tabTo(item, maxPresses) {
        for (let i = 0; i < (maxPresses || 20) && !item.activeFocus; ++i)
            keyClick(Qt.Key_Tab);
        verify(item.activeFocus, "Tab reaches " + item);
    }

    function openAndPick(field, position) {
        mouseClick(field);
        tryCompare(field.popup, "opened", true);
        const option = field.popup.contentItem.itemAtIndex(position);
        verify(option);
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(option);
        tryCompare(field.popup, "visible", false);
    }

    // ---- DropDownField ----

    function test_dropDownFollowsAnAcceptedChoice() {
        const host = createTemporaryObject(dropDownHost, testCase);
        const field = host.field;
        compare(field.currentIndex, 1);
        compare(field.displayText, "b");
        openAndPick(field, 3);
        compare(host.choices, [3]);
        compare(host.value, 3);
        compare(field.currentIndex, 3);
        compare(field.displayText, "d");
        // Still bound: a change made elsewhere shows.
        host.value = 0;
        compare(field.displayText, "a");
        verify(field.activeFocus, "the focus stays on the field after a choice");
    }

    function test_dropDownSnapsBackWhenTheChoiceIsRefused() {
        const host = createTemporaryObject(dropDownHost, testCase, { accepts: false });
        const field = host.field;
        openAndPick(field, 4);
        compare(host.choices, [4]);
        compare(host.value, 1);
        compare(field.currentIndex, 1);
        compare(field.displayText, "b");
        // The binding survived the refused choice.
        host.value = 2;
        compare(field.currentIndex, 2);
        compare(field.displayText, "c");
    }

    // A new list (a material added or renamed elsewhere) leaves the view model's value as it
    // was, so no change notification arrives: the field must show that value again by itself.
    function test_dropDownShowsTheValueAfterTheListChanges() {
        const host = createTemporaryObject(dropDownHost, testCase);
        const field = host.field;
        compare(field.displayText, "b");
        host.items = ["a", "b", "c", "d", "e", "f"];
        compare(field.count, 6);
        compare(field.currentIndex, 1);
        compare(field.displayText, "b");
        host.items = ["a", "B", "c"];
        compare(field.displayText, "B");
        // Emptied and filled again.
        host.items = [];
        compare(field.displayText, "");
        host.items = ["x", "y"];
        compare(field.displayText, "y");
        // Still bound, and the user's choices still work.
        host.value = 0;
        compare(field.displayText, "x");
        field.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Space);
        tryCompare(field.popup, "opened", true);
        keyClick(Qt.Key_Down);
        keyClick(Qt.Key_Return);
        tryCompare(field.popup, "visible", false);
        compare(host.choices, [1]);
        compare(field.displayText, "y");
    }

    function test_dropDownKeyboard() {
        const host = createTemporaryObject(dropDownHost, testCase);
        const field = host.field;
        host.before.forceActiveFocus();
        keyClick(Qt.Key_Tab);
        verify(field.activeFocus);
        compare(field.Accessible.name, "Letter");
        // Space opens, arrows move, Enter chooses.
        keyClick(Qt.Key_Space);
        tryCompare(field.popup, "opened", true);
        compare(field.highlightedIndex, 1);
        keyClick(Qt.Key_Down);
        keyClick(Qt.Key_Down);
        compare(field.highlightedIndex, 3);
        keyClick(Qt.Key_Return);
        tryCompare(field.popup, "visible", false);
        compare(host.choices, [3]);
        compare(field.displayText, "d");
        verify(field.activeFocus);
        // Enter opens; Escape closes without a choice.
        keyClick(Qt.Key_Return);
        tryCompare(field.popup, "opened", true);
        keyClick(Qt.Key_Up);
        keyClick(Qt.Key_Escape);
        tryCompare(field.popup, "visible", false);
        compare(host.choices, [3]);
        compare(field.displayText, "d");
        verify(field.activeFocus);
        // Down on the closed field opens it rather than changing the value.
        keyClick(Qt.Key_Down);
        tryCompare(field.popup, "opened", true);
        compare(host.choices, [3]);
        keyClick(Qt.Key_Down);
        keyClick(Qt.Key_Enter);
        tryCompare(field.popup, "visible", false);
        compare(host.choices, [3, 4]);
        compare(field.displayText, "e");
    }

    function test_dropDownRefusedByKeyboard() {
        const host = createTemporaryObject(dropDownHost, testCase, { accepts: false });
        const field = host.field;
        field.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Space);
        tryCompare(field.popup, "opened", true);
        keyClick(Qt.Key_Down);
        keyClick(Qt.Key_Return);
        tryCompare(field.popup, "visible", false);
        compare(host.choices, [2]);
        compare(field.displayText, "b");
    }

    function test_longDropDownShowsAScrollBar() {
        const field = createTemporaryObject(longDropDown, testCase);
        mouseClick(field);
        tryCompare(field.popup, "opened", true);
        const list = field.popup.contentItem;
        const bar = findChild(field.popup.contentItem, "dropDownScrollBar") || list.ScrollBar.vertical;
        verify(bar);
        verify(list.contentHeight > list.height, "the list scrolls");
        // About seven rows show.
        verify(list.height >= 6.5 * 48 && list.height <= 7.5 * 48, "height " + list.height);
        tryVerify(() => bar.visible && bar.opacity > 0, 1000, "scroll bar shown");
        // Moving down the list with the keyboard keeps the highlighted row in view.
        for (let i = 0; i < 12; ++i)
            keyClick(Qt.Key_Down);
        compare(field.highlightedIndex, 12);
        const row = list.itemAtIndex(12);
        verify(row);
        const top = row.y - list.contentY;
        verify(top >= 0 && top + row.height <= list.height + 1, "row 12 in view at " + top);
        keyClick(Qt.Key_Escape);
        tryCompare(field.popup, "visible", false);
        // Opened again on a value far down, the menu shows it.
        field.selectedIndex = 0;
        mouseClick(field);
        tryCompare(field.popup, "opened", true);
        verify(list.contentY < 1, "back at the top");
        keyClick(Qt.Key_Escape);
        tryCompare(field.popup, "visible", false);
        field.selectedIndex = 14;
        mouseClick(field);
        tryCompare(field.popup, "opened", true);
        const lastRow = list.itemAtIndex(14);
        verify(lastRow);
        verify(lastRow.y - list.contentY + lastRow.height <= list.height + 1, "the chosen last entry shows");
        keyClick(Qt.Key_Escape);
        tryCompare(field.popup, "visible", false);
    }

    function test_shortDropDownHasNoScrollBar() {
        const host = createTemporaryObject(dropDownHost, testCase);
        mouseClick(host.field);
        tryCompare(host.field.popup, "opened", true);
        const bar = findChild(host.field.popup.contentItem, "dropDownScrollBar");
        verify(!bar || !bar.visible);
        keyClick(Qt.Key_Escape);
    }

    // ---- Navigation ----

    function test_railKeyboard() {
        const host = createTemporaryObject(railHost, testCase);
        const rail = host.rail;
        host.before.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Tab);
        const current = findChild(rail, "rail-destination-1");
        verify(current.activeFocus, "Tab reaches the chosen destination");
        verify(current.visualFocus);
        verify(findFocusRing(current).visible);
        compare(current.Accessible.role, Accessible.PageTab);
        compare(current.Accessible.name, "Landscape");
        verify(current.checked);
        // Only the chosen destination is a Tab stop: the next Tab leaves the rail.
        keyClick(Qt.Key_Tab);
        verify(findChild(host, "after").activeFocus);
        keyClick(Qt.Key_Backtab);
        verify(current.activeFocus, "Shift+Tab comes back");
        // Arrows move the focus without activating.
        keyClick(Qt.Key_Down);
        const irrigation = findChild(rail, "rail-destination-2");
        verify(irrigation.activeFocus);
        verify(findFocusRing(irrigation).visible);
        verify(!findFocusRing(current).visible);
        compare(host.activations, []);
        // Space activates.
        keyClick(Qt.Key_Space);
        compare(host.activations, [2]);
        compare(rail.currentIndex, 2);
        verify(irrigation.checked);
        verify(!current.checked);
        // Wrapping, Home and End, Enter and Return.
        keyClick(Qt.Key_Down);
        keyClick(Qt.Key_Down);
        verify(findChild(rail, "rail-destination-0").activeFocus, "Down wraps to the first");
        keyClick(Qt.Key_Up);
        verify(findChild(rail, "rail-destination-3").activeFocus, "Up wraps to the last");
        keyClick(Qt.Key_Return);
        compare(host.activations, [2, 3]);
        keyClick(Qt.Key_Home);
        verify(findChild(rail, "rail-destination-0").activeFocus);
        keyClick(Qt.Key_Enter);
        compare(host.activations, [2, 3, 0]);
        keyClick(Qt.Key_End);
        verify(findChild(rail, "rail-destination-3").activeFocus);
    }

    function test_railClickDoesNotShowTheRing() {
        const host = createTemporaryObject(railHost, testCase);
        const destination = findChild(host.rail, "rail-destination-2");
        mouseClick(destination);
        compare(host.activations, [2]);
        verify(!findFocusRing(destination).visible);
    }

    function test_barKeyboard() {
        const host = createTemporaryObject(barHost, testCase);
        const bar = host.bar;
        const first = findChild(bar, "bar-destination-0");
        first.forceActiveFocus(Qt.TabFocusReason);
        compare(first.Accessible.role, Accessible.PageTab);
        compare(first.Accessible.name, "Home");
        verify(findFocusRing(first).visible);
        keyClick(Qt.Key_Right);
        verify(findChild(bar, "bar-destination-1").activeFocus);
        keyClick(Qt.Key_Left);
        keyClick(Qt.Key_Left);
        verify(findChild(bar, "bar-destination-2").activeFocus);
        keyClick(Qt.Key_Space);
        keyClick(Qt.Key_Return);
        compare(host.activations, [2, 2]);
        mouseClick(findChild(bar, "bar-destination-1"));
        compare(host.activations, [2, 2, 1]);
    }

    // ---- CollapsibleSection ----

    function test_sectionToggledFromTheKeyboard() {
        const host = createTemporaryObject(sectionHost, testCase);
        const section = host.section;
        const header = findChild(section, "sectionHeader");
        compare(header.Accessible.role, Accessible.Button);
        compare(header.Accessible.name, "Landscape");
        compare(header.Accessible.description, "Collapsed");
        host.before.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Tab);
        verify(header.activeFocus);
        verify(findFocusRing(header).visible);
        verify(!section.expanded);
        keyClick(Qt.Key_Space);
        verify(section.expanded);
        verify(findChild(section, "body").visible);
        compare(header.Accessible.description, "Expanded");
        keyClick(Qt.Key_Return);
        verify(!section.expanded);
        keyClick(Qt.Key_Enter);
        verify(section.expanded);
        mouseClick(header);
        verify(!section.expanded);
        compare(header.height, 56);
    }

    // ---- Buttons and the focus ring ----

    function test_focusRingOnlyWithKeyboardFocus() {
        const host = createTemporaryObject(buttonsHost, testCase);
        const filled = host.filled;
        const width = filled.width;
        const height = filled.height;
        const ring = findFocusRing(filled);
        verify(ring);
        verify(!ring.visible);
        mouseClick(filled);
        compare(host.clicks, 1);
        verify(filled.activeFocus);
        verify(!ring.visible, "no ring after a click");
        host.icon.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Backtab);
        verify(filled.activeFocus);
        verify(ring.visible, "ring with Tab focus");
        // 3 px outline, 2 px outside the control, radius following the control's.
        compare(ring.border.width, 3);
        compare(ring.border.color, Theme.secondary);
        const topLeft = ring.mapToItem(filled, 0, 0);
        compare(topLeft.x, -5);
        compare(topLeft.y, -5);
        compare(ring.width, filled.width + 10);
        compare(ring.radius, filled.height / 2 + 5);
        // The ring changes no size.
        compare(filled.width, width);
        compare(filled.height, height);
        compare(filled.implicitWidth, width);
        // Enter and Return press it.
        keyClick(Qt.Key_Return);
        keyClick(Qt.Key_Enter);
        keyClick(Qt.Key_Space);
        compare(host.clicks, 4);
        host.icon.forceActiveFocus(Qt.MouseFocusReason);
        verify(!findFocusRing(host.icon).visible);
    }

    function test_buttonsAreNamedAndReachable() {
        const host = createTemporaryObject(buttonsHost, testCase);
        compare(host.icon.Accessible.name, "Saved calculations");
        compare(host.icon.Accessible.role, Accessible.Button);
        compare(host.toggle.Accessible.name, "Slope");
        host.filled.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Tab);
        verify(host.icon.activeFocus);
        verify(findFocusRing(host.icon).visible);
        keyClick(Qt.Key_Tab);
        verify(host.toggle.activeFocus);
        verify(findFocusRing(host.toggle).visible);
        verify(!host.toggle.checked);
        keyClick(Qt.Key_Return);
        verify(host.toggle.checked);
        keyClick(Qt.Key_Space);
        verify(!host.toggle.checked);
        keyClick(Qt.Key_Tab);
        verify(host.chip.activeFocus, "an interactive chip is a Tab stop");
        keyClick(Qt.Key_Tab);
        verify(!host.staticChip.activeFocus, "a static chip is not");
        compare(host.staticChip.Accessible.role, Accessible.StaticText);
    }

    // A tooltip is made when it is first wanted, then shows on keyboard focus and on hover.
    function test_iconButtonTooltipOnFocusAndHover() {
        const host = createTemporaryObject(buttonsHost, testCase);
        const icon = host.icon;
        compare(icon.tooltipItem, null, "no tooltip before it is wanted");
        host.filled.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Tab);
        verify(icon.activeFocus);
        verify(icon.tooltipItem);
        compare(icon.tooltipItem.text, "Saved calculations");
        tryCompare(icon.tooltipItem, "opened", true);
        host.filled.forceActiveFocus(Qt.MouseFocusReason);
        tryCompare(icon.tooltipItem, "visible", false);
        mouseMove(icon, icon.width / 2, icon.height / 2);
        tryCompare(icon.tooltipItem, "opened", true);
        mouseMove(host.filled, 5, 5);
        tryCompare(icon.tooltipItem, "visible", false);
    }

    // ---- ScrollingPage ----

    function test_scrollingPage() {
        const page = createTemporaryObject(scrollingHost, testCase);
        compare(page.flickable, page);
        const column = page.column;
        compare(column.width, 480);
        compare(column.x, (700 - 480) / 2);
        compare(column.y, 20);
        compare(page.contentHeight, column.implicitHeight + 40);
        compare(findChild(page, "first").parent, column);
        // Narrow: 20 px on each side, wider than the scroll bar.
        page.width = 400;
        compare(column.width, 360);
        compare(column.x, 20);
        verify(page.scrollBar.width <= 20, "scroll bar " + page.scrollBar.width);
        verify(page.scrollBar.x >= column.x + column.width, "the scroll bar is right of the content");
        // Tab to a button below the fold scrolls it into view.
        const last = findChild(page, "button-11");
        compare(page.contentY, 0);
        findChild(page, "button-0").forceActiveFocus(Qt.TabFocusReason);
        for (let i = 0; i < 11; ++i)
            keyClick(Qt.Key_Tab);
        verify(last.activeFocus);
        const y = last.mapToItem(page, 0, 0).y;
        verify(y >= 0 && y + last.height <= page.height, "focused button in view at " + y);
        // PageUp and PageDown scroll.
        keyClick(Qt.Key_PageUp);
        const up = page.contentY;
        verify(up < page.contentHeight - page.height);
        keyClick(Qt.Key_PageDown);
        verify(page.contentY > up);
    }

    // ---- DialogFooter ----

    function test_dialogFooter() {
        const footer = createTemporaryObject(footerHost, testCase);
        const cancelled = createTemporaryObject(signalSpyComponent, testCase, { target: footer, signalName: "cancelled" });
        const confirmed = createTemporaryObject(signalSpyComponent, testCase, { target: footer, signalName: "confirmed" });
        compare(footer.cancelButton.text, "Cancel");
        compare(footer.confirmButton.text, "Clear history");
        compare(footer.confirmButton.containerColor, Theme.primary);
        // At the right, 24 px in, confirm last.
        const confirmRight = footer.confirmButton.mapToItem(footer, footer.confirmButton.width, 0).x;
        compare(confirmRight, footer.width - 24);
        verify(footer.cancelButton.mapToItem(footer, 0, 0).x < footer.confirmButton.mapToItem(footer, 0, 0).x);
        compare(footer.height, 64);
        mouseClick(footer.cancelButton);
        compare(cancelled.count, 1);
        mouseClick(footer.confirmButton);
        compare(confirmed.count, 1);
        footer.confirmEnabled = false;
        verify(!footer.confirmButton.enabled);
        footer.cancelText = "";
        verify(!footer.cancelButton.visible);
    }

    function test_modalDialogFooterFromTheKeyboard() {
        const dialog = createTemporaryObject(dialogHost, testCase);
        const accepted = createTemporaryObject(signalSpyComponent, testCase, { target: dialog, signalName: "accepted" });
        const rejected = createTemporaryObject(signalSpyComponent, testCase, { target: dialog, signalName: "rejected" });
        dialog.open();
        tryCompare(dialog, "opened", true);
        const cancel = findChild(dialog.footer, "dialogCancel");
        const confirm = findChild(dialog.footer, "dialogConfirm");
        compare(confirm.text, "Delete");
        compare(cancel.text, "Keep");
        keyClick(Qt.Key_Tab);
        verify(cancel.activeFocus || confirm.activeFocus, "Tab moves into the dialog's buttons");
        if (!confirm.activeFocus)
            keyClick(Qt.Key_Tab);
        verify(confirm.activeFocus);
        verify(findFocusRing(confirm).visible);
        keyClick(Qt.Key_Return);
        tryCompare(dialog, "visible", false);
        compare(accepted.count, 1);
        dialog.open();
        tryCompare(dialog, "opened", true);
        keyClick(Qt.Key_Escape);
        tryCompare(dialog, "visible", false);
        compare(rejected.count, 1);
        compare(accepted.count, 1);
    }

    Component {
        id: dialogHost
        ModalDialog {
            title: "Delete?"
            acceptText: "Delete"
            rejectText: "Keep"
            contentItem: BodyText {
                text: "Gone for good."
            }
        }
    }

    Component {
        id: signalSpyComponent
        SignalSpy {}
    }
}
