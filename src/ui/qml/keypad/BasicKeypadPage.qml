pragma ComponentBehavior: Bound
import QtQuick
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

    // What a screen reader says for the keys whose label is a sign.
    readonly property var spokenNames: ({
        "AC": "All clear", "±": "Change sign", "%": "Percent", "÷": "Divide", "×": "Multiply",
        "−": "Subtract", "+": "Add", ".": "Decimal point", "⌫": "Backspace", "=": "Equals",
        "(": "Open bracket", ")": "Close bracket", "√": "Square root", "xʸ": "Power",
        "π": "Pi", "a/b": "Divide, a over b"
    })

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

    // Ctrl+C copies the result unless part of the display is selected (that part is copied);
    // Ctrl+V appends text made of the keypad's own characters.
    // A saved expression opened again from the saved calculations.
    function reuse(entry: var) {
        vm.reuse(entry.formula);
        keypad.requestFocus();
    }

    Keys.onPressed: event => {
        if (keypad.active && event.matches(StandardKey.Copy)) {
            if (display.selectedText.length > 0)
                display.copy();
            else
                vm.copyResult();
            event.accepted = true;
        } else if (keypad.active && event.matches(StandardKey.Paste)) {
            vm.pasteFromClipboard();
            event.accepted = true;
        } else {
            event.accepted = vm.handleKey(event.key, event.modifiers, event.text);
        }
    }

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
        // Reachable with Tab; a click leaves the keyboard with the page, which types.
        focusPolicy: Qt.TabFocus
        Accessible.name: keypad.spokenNames[label] || label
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

    ScrollingPage {
        id: scroller
        objectName: "keypadScroll"
        anchors.fill: parent
        // The scientific block goes beside the keys when there is room, so that at the default
        // window size the display and every key are in view without scrolling.
        readonly property bool sideBySide: vm.scientific && width >= 480 + 16 + 360 + 40
        maxContentWidth: sideBySide ? 480 + 16 + 360 : 480
        spacing: 8
        column.objectName: "keypadContent"

        Text {
            textFormat: Text.PlainText
            objectName: "keypadTitle"
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            text: "Basic Calculator"
            font: Typography.headlineSmall
            color: Theme.onSurface
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        // Of fixed height: nothing below it moves when the expression grows or an error shows.
        FilledCard {
            objectName: "keypadCard"
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            padding: 16
            implicitHeight: 128

            ColumnLayout {
                anchors.fill: parent
                spacing: 4

                Text {
                    textFormat: Text.PlainText
                    objectName: "keypad-previous"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 20
                    horizontalAlignment: Text.AlignRight
                    text: vm.previousLine
                    font: Typography.bodyLarge
                    color: Theme.onSurfaceVariant
                    elide: Text.ElideLeft
                    maximumLineCount: 1
                }
                // One line: a long expression shrinks to 24 px, then scrolls with its newest end
                // in view.
                Flickable {
                    id: displayView
                    objectName: "keypad-displayView"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    clip: true
                    interactive: false
                    contentWidth: Math.max(width, display.implicitWidth)
                    contentHeight: height
                    contentX: Math.max(0, contentWidth - width)

                    TextMetrics {
                        id: fullSize
                        font.family: Typography.family
                        font.pixelSize: 40
                        text: vm.displayText
                    }
                    SelectableText {
                        id: display
                        objectName: "keypad-display"
                        width: displayView.contentWidth
                        height: displayView.height
                        horizontalAlignment: TextEdit.AlignRight
                        verticalAlignment: TextEdit.AlignVCenter
                        wrapMode: TextEdit.NoWrap
                        activeFocusOnPress: false
                        text: vm.displayText
                        font.family: Typography.family
                        font.pixelSize: Math.max(24, Math.min(40, Math.floor(40 * displayView.width / Math.max(1, fullSize.advanceWidth))))
                        color: Theme.onSurface
                        Accessible.role: Accessible.StaticText
                        Accessible.name: "Display"
                        Accessible.description: text
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "keypad-error"
                    visible: vm.hasError
                    Layout.fillWidth: true
                    Layout.preferredHeight: 20
                    horizontalAlignment: Text.AlignRight
                    text: vm.error
                    font: Typography.bodyMedium
                    color: Theme.error
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Item {
                    Layout.fillHeight: true
                }
            }
        }

        GridLayout {
            objectName: "keypad-keys"
            Layout.fillWidth: true
            columns: scroller.sideBySide ? 2 : 1
            columnSpacing: 16
            rowSpacing: 8

            ColumnLayout {
                Layout.preferredWidth: 480
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 8
                KeyRow { labels: ["AC", "±", "%", "÷"] }
                KeyRow { labels: ["7", "8", "9", "×"] }
                KeyRow { labels: ["4", "5", "6", "−"] }
                KeyRow { labels: ["1", "2", "3", "+"] }
                KeyRow { labels: ["0", ".", "⌫", "="] }
            }

            // The scientific block, shown only in scientific mode.
            ColumnLayout {
                visible: vm.scientific
                Layout.preferredWidth: 360
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    objectName: "keypad-caption"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    horizontalAlignment: Text.AlignHCenter
                    text: "Angles in degrees · % means divide by 100 · a/b divides"
                    font: Typography.bodySmall
                    color: Theme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
                KeyRow { labels: ["(", ")", "√", "xʸ"] }
                KeyRow { labels: ["sin", "cos", "tan", "π"] }
                KeyRow { labels: ["log", "ln", "abs", "a/b"] }
            }
        }

        TextButton {
            objectName: "keypad-scientificToggle"
            Layout.alignment: Qt.AlignHCenter
            focusPolicy: Qt.TabFocus
            text: vm.scientificToggleText
            onClicked: {
                keypad.requestFocus();
                vm.scientific = !vm.scientific;
            }
        }

        BodyText {
            objectName: "keypad-historyUnavailable"
            visible: vm.historyUnavailable
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: "History unavailable until local storage is ready."
        }
        StorageStatus {
            objectName: "keypad-status"
            Layout.fillWidth: true
            Layout.topMargin: 8
            asError: false
            local: vm.controller
            text: vm.statusMessage
        }
    }
}
