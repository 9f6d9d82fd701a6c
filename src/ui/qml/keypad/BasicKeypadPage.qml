pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plotwright

// The page of the Basic section: a pocket calculator driven by on-screen keys and the keyboard.
// `active` is true while the home shows it; all rules live in BasicKeypadViewModel.
FocusScope {
    id: keypad

    property bool active: false
    readonly property alias viewModel: vm
    // Set when the page became active; the focus is taken once that frame has been drawn.
    property bool focusPending: false

    objectName: "basicKeypad"

    function requestFocus() {
        if (keypad.active)
            keypad.forceActiveFocus();
    }

    onActiveChanged: {
        if (active) {
            focusPending = true;
        } else {
            focusPending = false;
            keypad.focus = false;
        }
    }
    // A focus that reaches the page while it is not shown is handed back at once.
    onActiveFocusChanged: {
        if (activeFocus && !active)
            keypad.focus = false;
    }

    Connections {
        target: keypad.Window.window
        enabled: keypad.focusPending
        function onFrameSwapped() {
            keypad.focusPending = false;
            keypad.requestFocus();
        }
    }

    Keys.onPressed: event => event.accepted = vm.handleKey(event.key, event.modifiers, event.text)

    BasicKeypadViewModel {
        id: vm
        active: keypad.active
    }

    // One key: its label at 20 px, equally wide in its row. Pressing it takes the focus first.
    component KeypadKey: ButtonBase {
        id: key
        required property string label
        property bool accent: false
        property bool operatorKey: false

        objectName: "keypad-" + label
        text: label
        implicitHeight: 56
        leftPadding: 4
        rightPadding: 4
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.preferredWidth: 1
        Layout.preferredHeight: 56
        focusPolicy: Qt.NoFocus
        font: Qt.font({ family: Typography.family, pixelSize: 20, capitalization: Font.MixedCase })
        containerColor: accent ? Theme.primary : operatorKey ? Theme.secondaryContainer
                                                             : Theme.surfaceContainerHigh
        contentColor: accent ? Theme.onPrimary : operatorKey ? Theme.onSecondaryContainer : Theme.onSurface
        onClicked: {
            keypad.requestFocus();
            vm.press(label);
        }
    }

    component KeyRow: RowLayout {
        id: row
        required property var labels
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: row.labels
            delegate: KeypadKey {
                required property string modelData
                label: modelData
                accent: modelData === "="
                operatorKey: modelData === "AC" || (modelData.length === 1 && "±%÷×−+⌫".includes(modelData))
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    Flickable {
        id: scroller
        objectName: "keypadScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            objectName: "keypadContent"
            x: (scroller.width - width) / 2
            y: 20
            width: Math.max(0, Math.min(480, scroller.width - 40))
            spacing: 8

            Text {
                objectName: "keypadTitle"
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                text: "Basic Calculator"
                font: Typography.headlineSmall
                color: Theme.onSurface
            }

            FilledCard {
                objectName: "keypadCard"
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                padding: 20
                implicitHeight: cardContent.implicitHeight + topPadding + bottomPadding

                ColumnLayout {
                    id: cardContent
                    width: parent.width
                    spacing: 4

                    Text {
                        objectName: "keypad-previous"
                        Layout.fillWidth: true
                        Layout.minimumHeight: 20
                        horizontalAlignment: Text.AlignRight
                        text: vm.previousLine
                        font: Typography.bodyLarge
                        color: Theme.onSurfaceVariant
                        wrapMode: Text.WrapAnywhere
                    }
                    SelectableText {
                        objectName: "keypad-display"
                        Layout.fillWidth: true
                        horizontalAlignment: TextEdit.AlignRight
                        wrapMode: TextEdit.WrapAnywhere
                        text: vm.displayText
                        font: Qt.font({ family: Typography.family, pixelSize: 40 })
                        color: Theme.onSurface
                    }
                    Text {
                        objectName: "keypad-error"
                        visible: vm.hasError
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignRight
                        text: vm.error
                        font: Typography.bodyMedium
                        color: Theme.error
                        wrapMode: Text.Wrap
                    }
                }
            }

            KeyRow { labels: ["AC", "±", "%", "÷"] }
            KeyRow { labels: ["7", "8", "9", "×"] }
            KeyRow { labels: ["4", "5", "6", "−"] }
            KeyRow { labels: ["1", "2", "3", "+"] }
            KeyRow { labels: ["0", ".", "⌫", "="] }

            TextButton {
                objectName: "keypad-scientificToggle"
                Layout.alignment: Qt.AlignHCenter
                focusPolicy: Qt.NoFocus
                text: vm.scientificToggleText
                onClicked: {
                    keypad.requestFocus();
                    vm.scientific = !vm.scientific;
                }
            }

            // The scientific block, shown only in scientific mode.
            Text {
                objectName: "keypad-caption"
                visible: vm.scientific
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                horizontalAlignment: Text.AlignHCenter
                text: "Angles in degrees · % means divide by 100 · a/b divides"
                font: Typography.bodySmall
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            KeyRow { visible: vm.scientific; labels: ["(", ")", "√", "xʸ"] }
            KeyRow { visible: vm.scientific; labels: ["sin", "cos", "tan", "π"] }
            KeyRow { visible: vm.scientific; labels: ["log", "ln", "abs", "a/b"] }

            Text {
                objectName: "keypad-historyUnavailable"
                visible: vm.historyUnavailable
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: "History unavailable until local storage is ready."
                font: Typography.bodyMedium
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "keypad-status"
                visible: vm.statusMessage.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: vm.statusMessage
                font: Typography.bodyMedium
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
    }
}
