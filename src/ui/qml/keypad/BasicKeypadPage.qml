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

    // The page itself takes the keyboard, not a key reached with Tab earlier (the scope would
    // hand it back to that key, and Enter would press it instead of "=").
    function requestFocus() {
        if (!keypad.active)
            return;
        keypad.forceActiveFocus();
        const inner = keypad.Window.activeFocusItem;
        if (inner && inner !== keypad)
            inner.focus = false;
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

    // One key: its label at 20 px, placed in the key grid by its row and column.
    component KeypadKey: ButtonBase {
        id: key
        required property string label
        required property int row
        required property int column
        property bool accent: false
        property bool operatorKey: false

        objectName: "keypad-" + label
        text: label
        x: grid.keyX(column)
        y: grid.keyY(row)
        width: grid.keyWidth
        height: grid.keyHeight
        leftPadding: 4
        rightPadding: 4
        // Reachable with Tab; a click leaves the keyboard with the page, which types.
        focusPolicy: Qt.TabFocus
        Accessible.name: keypad.spokenNames[label] || label
        font: Qt.font({ family: Typography.family, pixelSize: 20, capitalization: Font.MixedCase })
        containerColor: accent ? Theme.primary : operatorKey ? Theme.secondaryContainer
                                                             : Theme.surfaceContainerHigh
        contentColor: accent ? Theme.onPrimary : operatorKey ? Theme.onSecondaryContainer : Theme.onSurface
        onClicked: {
            // A key pressed from the keyboard keeps it, for the next Tab.
            if (!key.activeFocus)
                keypad.requestFocus();
            vm.press(label);
        }
    }

    // Four keys of one row, at `blockRow` of the grid from column `blockColumn` on.
    component KeyRow: Repeater {
        id: keyRow
        required property var labels
        required property int blockRow
        required property int blockColumn
        model: labels
        delegate: Component {
            KeypadKey {
                required property string modelData
                required property int index
                label: modelData
                row: keyRow.blockRow
                column: keyRow.blockColumn + index
                accent: modelData === "="
                operatorKey: modelData === "AC" || (modelData.length === 1 && "±%÷×−+⌫".includes(modelData))
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    // Where everything goes, from the page's size alone (never from what is shown), so that
    // nothing moves under the pointer while calculating: the keys take what the display card,
    // the tape and the notices leave, between a comfortable 40 px and 72 px high, and the
    // scientific block goes beside the basic keys or below them, whichever leaves its keys the
    // larger. Wide pages show the tape beside the keys, narrow ones above the display.
    QtObject {
        id: plan

        readonly property bool compact: scroller.height < 560
        readonly property real gap: compact ? 6 : 8
        readonly property real paneGap: 24
        readonly property real keyMaxWidth: 144
        readonly property real keyMaxHeight: 88
        readonly property real keyMinHeight: 40
        // Below this the page scrolls instead.
        readonly property real keyFloor: 32
        readonly property real cardHeight: compact ? 96 : 124
        readonly property real tapeLine: 40
        readonly property real tapeHeader: 36
        readonly property real tapeMin: tapeHeader + 2 * tapeLine
        readonly property real tapeMax: tapeHeader + 5 * tapeLine

        readonly property real pageWidth: Math.max(0, scroller.width - 2 * scroller.sideMargin)
        readonly property bool tapeBeside: scroller.width >= 720
        readonly property real tapeWidth: tapeBeside ? Math.max(260, Math.min(400, 0.3 * pageWidth)) : 0
        readonly property real keysRoomWidth: tapeBeside ? pageWidth - tapeWidth - paneGap
                                                         : Math.min(pageWidth, vm.scientific ? 600 : 480)
        // Height for the card, the tape above it and the keys.
        readonly property real bodyRoom: scroller.height - 2 * scroller.margin
                                         - (title.visible ? title.height + scroller.spacing : 0)
                                         - (notices.visible ? notices.height + scroller.spacing : 0)

        // The scientific block: its caption between the blocks when below, under it when beside.
        readonly property real captionHeight: vm.scientific ? captionMeasure.implicitHeight : 0
        readonly property var basic: arrangement(4, 5, 0, 0)
        readonly property var beside: arrangement(8, 5, gap, 0)
        readonly property var below: arrangement(4, 8, 0, captionHeight + 2 * gap - gap)
        readonly property var chosen: !vm.scientific ? basic : bestOf(beside, below)
        readonly property bool scientificBeside: vm.scientific && chosen === beside

        // The arrangement with the larger keys; in narrow pages one that keeps the tape wins
        // while its keys stay comfortable. Beside wins a tie: it leaves more height.
        function bestOf(first: var, second: var): var {
            const size = a => Math.min(a.keyWidth, a.keyHeight);
            const good = a => size(a) >= 48 && (tapeBeside || a.tape > 0);
            if (good(first) !== good(second))
                return good(first) ? first : second;
            return size(second) > size(first) ? second : first;
        }

        // Key size and tape height for `columns` × `rows` keys, `extraWidth` and `extraHeight`
        // being room between the blocks.
        function arrangement(columns: int, rows: int, extraWidth: real, extraHeight: real): var {
            const width = Math.max(0, Math.min(keyMaxWidth, (keysRoomWidth - (columns - 1) * gap - extraWidth) / columns));
            const keysRoom = bodyRoom - cardHeight - gap;
            const gridAt = height => rows * height + (rows - 1) * gap + extraHeight;
            let tape = 0;
            if (!tapeBeside) {
                // The tape gets what is left once the keys are of a good size, or nothing.
                const spare = keysRoom - gridAt(56) - gap;
                tape = spare >= tapeMin ? Math.min(spare, tapeMax) : 0;
            }
            const room = keysRoom - (tape > 0 ? tape + gap : 0);
            // Never taller than wide: a narrow page's keys stay round rather than tall pills.
            const fit = Math.floor((room - (rows - 1) * gap - extraHeight) / rows);
            const height = Math.max(keyFloor, Math.min(keyMaxHeight, Math.max(keyMinHeight, Math.floor(width)), fit));
            return { columns: columns, rows: rows, keyWidth: Math.floor(width), keyHeight: height,
                     tape: tape, extraWidth: extraWidth, extraHeight: extraHeight };
        }

        readonly property real gridWidth: chosen.columns * chosen.keyWidth + (chosen.columns - 1) * gap + chosen.extraWidth
        readonly property real gridHeight: chosen.rows * chosen.keyHeight + (chosen.rows - 1) * gap + chosen.extraHeight
        readonly property real tapeHeight: tapeBeside ? cardHeight + gap + gridHeight : chosen.tape
        readonly property real contentWidth: tapeBeside ? gridWidth + paneGap + tapeWidth : keysRoomWidth
        readonly property real bodyHeight: tapeBeside ? tapeHeight
                                                      : (tapeHeight > 0 ? tapeHeight + gap : 0) + cardHeight + gap + gridHeight
    }

    // The caption's height below the basic keys, measured apart from where it is shown.
    Text {
        id: captionMeasure
        visible: false
        width: plan.keysRoomWidth
        textFormat: Text.PlainText
        text: caption.text
        font: caption.font
        wrapMode: Text.Wrap
    }

    ScrollingPage {
        id: scroller
        objectName: "keypadScroll"
        anchors.fill: parent
        margin: plan.compact ? 4 : 20
        maxContentWidth: plan.contentWidth
        spacing: 8
        column.objectName: "keypadContent"

        Text {
            id: title
            textFormat: Text.PlainText
            objectName: "keypadTitle"
            // Short windows give its line to the keys; the navigation names the page.
            visible: !plan.compact
            Layout.fillWidth: true
            text: "Basic Calculator"
            font: Typography.headlineSmall
            color: Theme.onSurface
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        // Storage trouble, above the keys where it is seen.
        ColumnLayout {
            id: notices
            visible: historyUnavailable.visible || status.visible
            Layout.fillWidth: true
            spacing: 4
            BodyText {
                id: historyUnavailable
                objectName: "keypad-historyUnavailable"
                visible: vm.historyUnavailable
                Layout.fillWidth: true
                text: "History unavailable until local storage is ready."
            }
            StorageStatus {
                id: status
                objectName: "keypad-status"
                Layout.fillWidth: true
                asError: false
                local: vm.controller
                text: vm.statusMessage
            }
        }

        Item {
            id: body
            objectName: "keypad-body"
            Layout.fillWidth: true
            Layout.preferredHeight: plan.bodyHeight

            // Of fixed height: nothing below it moves when the expression grows or an error
            // shows.
            FilledCard {
                id: card
                objectName: "keypadCard"
                x: 0
                y: plan.tapeBeside || plan.tapeHeight === 0 ? 0 : plan.tapeHeight + plan.gap
                width: plan.gridWidth
                height: plan.cardHeight
                padding: plan.compact ? 8 : 12

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 2

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 32
                        spacing: 8
                        TextButton {
                            id: scientificToggle
                            objectName: "keypad-scientificToggle"
                            implicitHeight: 32
                            leftPadding: 8
                            rightPadding: 8
                            focusPolicy: Qt.TabFocus
                            text: vm.scientificToggleText
                            onClicked: {
                                if (!scientificToggle.activeFocus)
                                    keypad.requestFocus();
                                vm.scientific = !vm.scientific;
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "keypad-previous"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignRight
                            text: vm.previousLine
                            font: Typography.bodyLarge
                            color: Theme.onSurfaceVariant
                            elide: Text.ElideLeft
                            maximumLineCount: 1
                        }
                    }
                    // One line: a long expression shrinks to 24 px, then scrolls with its newest
                    // end in view.
                    Flickable {
                        id: displayView
                        objectName: "keypad-displayView"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        interactive: false
                        contentWidth: Math.max(width, display.implicitWidth)
                        contentHeight: height
                        contentX: Math.max(0, contentWidth - width)

                        TextMetrics {
                            id: fullSize
                            font.family: Typography.family
                            font.pixelSize: plan.compact ? 34 : 40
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
                            font.pixelSize: Math.max(24, Math.min(fullSize.font.pixelSize, Math.floor(fullSize.font.pixelSize * displayView.width / Math.max(1, fullSize.advanceWidth))))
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
                        Layout.preferredHeight: 18
                        horizontalAlignment: Text.AlignRight
                        text: vm.error
                        font: Typography.bodyMedium
                        color: Theme.error
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    // Its line is kept while there is no error.
                    Item {
                        visible: !vm.hasError
                        Layout.preferredHeight: 18
                    }
                }
            }

            KeypadTape {
                id: tape
                objectName: "keypad-tape"
                x: plan.tapeBeside ? plan.gridWidth + plan.paneGap : 0
                y: 0
                width: plan.tapeBeside ? plan.tapeWidth : plan.gridWidth
                height: plan.tapeHeight
                visible: height > 0
                newestOnTop: plan.tapeBeside
                lineHeight: plan.tapeLine
                headerHeight: plan.tapeHeader
                model: vm.tape
                onRecalled: keypad.requestFocus()
                onRecall: (row, expression) => vm.recall(row, expression)
                onClear: {
                    vm.clearTape();
                    keypad.requestFocus();
                }
            }

            Item {
                id: grid
                objectName: "keypad-keys"
                x: 0
                y: card.y + card.height + plan.gap
                width: plan.gridWidth
                height: plan.gridHeight

                readonly property real keyWidth: plan.chosen.keyWidth
                readonly property real keyHeight: plan.chosen.keyHeight
                // Columns 4 to 7 are the scientific block beside the basic keys.
                function keyX(column: int): real {
                    return column * (keyWidth + plan.gap) + (column >= 4 ? plan.chosen.extraWidth : 0);
                }
                // Rows 5 to 7 are the scientific block below the basic keys, after its caption.
                function keyY(row: int): real {
                    return row * (keyHeight + plan.gap) + (row >= 5 ? plan.chosen.extraHeight : 0);
                }

                KeyRow { labels: ["AC", "±", "%", "÷"]; blockRow: 0; blockColumn: 0 }
                KeyRow { labels: ["7", "8", "9", "×"]; blockRow: 1; blockColumn: 0 }
                KeyRow { labels: ["4", "5", "6", "−"]; blockRow: 2; blockColumn: 0 }
                KeyRow { labels: ["1", "2", "3", "+"]; blockRow: 3; blockColumn: 0 }
                KeyRow { labels: ["0", ".", "⌫", "="]; blockRow: 4; blockColumn: 0 }

                // The scientific block, shown only in scientific mode: beside the basic keys in
                // their first three rows, or below them.
                Item {
                    id: scientificBlock
                    visible: vm.scientific
                    anchors.fill: parent

                    Text {
                        id: caption
                        textFormat: Text.PlainText
                        objectName: "keypad-caption"
                        x: plan.scientificBeside ? grid.keyX(4) : 0
                        y: plan.scientificBeside ? grid.keyY(3) : grid.keyY(5) - plan.chosen.extraHeight
                        width: plan.scientificBeside ? grid.width - x : grid.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "Angles in degrees · % means divide by 100 · a/b divides"
                        font: Typography.bodySmall
                        color: Theme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                    KeyRow { labels: ["(", ")", "√", "xʸ"]; blockRow: plan.scientificBeside ? 0 : 5; blockColumn: plan.scientificBeside ? 4 : 0 }
                    KeyRow { labels: ["sin", "cos", "tan", "π"]; blockRow: plan.scientificBeside ? 1 : 6; blockColumn: plan.scientificBeside ? 4 : 0 }
                    KeyRow { labels: ["log", "ln", "abs", "a/b"]; blockRow: plan.scientificBeside ? 2 : 7; blockColumn: plan.scientificBeside ? 4 : 0 }
                }
            }
        }
    }
}
