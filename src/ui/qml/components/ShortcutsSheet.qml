pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Plotwright

// The keyboard shortcuts of the whole program at a glance (F1 or Ctrl+?), closed with Close or
// Escape.
ModalDialog {
    id: sheet

    objectName: "shortcutsSheet"
    title: "Keyboard shortcuts"

    readonly property var rows: [
        ["Ctrl+1 … Ctrl+4", "Irrigation, Landscape Design, Fertilizer & Nutrients, Basic Calculator"],
        ["Ctrl+5", "Settings"],
        ["Ctrl+H", "Saved calculations"],
        ["Esc, Alt+Left", "Close saved calculations"],
        ["Ctrl+F", "Search saved calculations"],
        ["Enter", "Calculate, in any field"],
        ["Ctrl+C, Ctrl+V", "Copy the keypad's result, paste into the keypad"],
        ["F1, Ctrl+?", "This list"],
    ]

    contentItem: GridLayout {
        columns: 2
        columnSpacing: 24
        rowSpacing: 8
        Repeater {
            model: sheet.rows.length * 2
            delegate: Text {
                textFormat: Text.PlainText
                required property int index
                readonly property bool isKey: index % 2 === 0
                Layout.maximumWidth: isKey ? 160 : 320
                text: sheet.rows[Math.floor(index / 2)][index % 2]
                font: isKey ? Typography.labelLarge : Typography.bodyMedium
                color: isKey ? Theme.primary : Theme.onSurface
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
    footer: DialogFooter {
        cancelText: ""
        confirmText: "Close"
        confirmButton.objectName: "shortcutsClose"
        onConfirmed: sheet.accept()
    }
}
