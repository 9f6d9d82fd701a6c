pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Plotwright

// The keyboard shortcuts of the whole program at a glance (F1 or Ctrl+?), closed with Close or
// Escape. A key added anywhere in the program is listed here too.
ModalDialog {
    id: sheet

    objectName: "shortcutsSheet"
    title: "Keyboard shortcuts"

    // Two columns of groups, each row [heading] or [keys, action]; wide enough that the whole
    // list fits the default window.
    readonly property var groups: [[
        ["Everywhere"],
        ["Ctrl+1 … Ctrl+4", "Irrigation, Landscape Design, Fertilizer & Nutrients, Basic Calculator"],
        ["Ctrl+5", "Settings"],
        ["Ctrl+H", "Saved calculations"],
        ["Tab, Shift+Tab", "Next, previous control (a field reached so has its text selected)"],
        ["Page Up, Page Down", "Scroll the page"],
        ["F1, Ctrl+?", "This list"],
        ["Calculators"],
        ["Enter", "Calculate, in any field"],
        ["Alt+Up, Alt+Down", "Move the irrigation part that has the focus up or down"],
        ["Up, Down, Space", "Worksheet: move between rows, select a row (Shift+Up, Shift+Down extend)"],
        ["Ctrl+A, Ctrl+C", "Worksheet: select every row, copy the selected rows"],
        ["Left, Right, Home, End", "Worksheet: scroll sideways"]
    ], [
        ["Basic Calculator"],
        ["0–9 . + - * / ^ % ( )", "Type into the keypad"],
        ["Enter, =", "Equals"],
        ["Esc, Delete", "All clear"],
        ["Backspace", "Delete the last character"],
        ["Ctrl+C, Ctrl+V", "Copy the result, paste into the keypad"],
        ["Enter, Shift+Enter", "On a line of this session: use its result, its expression"],
        ["Saved calculations"],
        ["Esc, Alt+Left", "Close saved calculations"],
        ["Ctrl+F", "Search saved calculations"],
        ["Ctrl+Z", "Undo a deletion or clearing while Undo is offered"],
        ["Number fields"],
        ["12'6\", 3 m, 20+4", "Units of the field's kind are converted, sums worked out; 1,250.5 groups thousands"]
    ]]
    readonly property var rows: groups[0].concat(groups[1])

    implicitWidth: Math.min(900, (parent ? parent.width : 900) - 48)

    component ShortcutRow: RowLayout {
        id: row
        required property int index
        required property var modelData
        readonly property bool heading: modelData.length === 1
        Layout.fillWidth: true
        Layout.topMargin: heading && index > 0 ? 10 : 0
        spacing: 16
        Text {
            textFormat: Text.PlainText
            Layout.preferredWidth: row.heading ? -1 : 150
            Layout.fillWidth: row.heading
            text: row.modelData[0]
            font: row.heading ? Typography.titleMedium : Typography.labelLarge
            color: row.heading ? Theme.onSurface : Theme.primary
            wrapMode: Text.Wrap
            Accessible.role: row.heading ? Accessible.Heading : Accessible.StaticText
            Accessible.name: text
        }
        Text {
            textFormat: Text.PlainText
            visible: !row.heading
            Layout.preferredWidth: 240
            Layout.fillWidth: true
            text: row.heading ? "" : row.modelData[1]
            font: Typography.bodyMedium
            color: Theme.onSurface
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    component ShortcutGroup: ColumnLayout {
        id: group
        required property var modelData
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.alignment: Qt.AlignTop
        spacing: 6
        Repeater {
            model: group.modelData
            delegate: ShortcutRow {}
        }
    }

    contentItem: RowLayout {
        spacing: 32
        Repeater {
            model: sheet.groups
            delegate: ShortcutGroup {}
        }
    }
    footer: DialogFooter {
        cancelText: ""
        confirmText: "Close"
        confirmButton.objectName: "shortcutsClose"
        onConfirmed: sheet.accept()
    }
}
