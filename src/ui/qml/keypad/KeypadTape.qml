pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Plotwright

// The keypad's tape: this session's results, one line each ("12×4 = 48"), the newest nearest
// the display (at the top beside the keys, at the bottom above them). A click or Enter on a line
// asks for its result (with Shift, its expression) through recall(); Tab reaches the newest line,
// the arrows move between lines.
Item {
    id: tape

    property alias model: list.model
    property bool newestOnTop: true
    property real lineHeight: 40
    property real headerHeight: 36
    readonly property int count: list.count
    signal recall(int row, bool expression)
    // A line was used with the mouse: the keyboard goes back to the keypad.
    signal recalled()
    signal clear()

    Accessible.role: Accessible.Grouping
    Accessible.name: "This session"

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.surfaceContainerLow
        border.width: 1
        border.color: Theme.outlineVariant
    }

    Text {
        textFormat: Text.PlainText
        objectName: "keypad-tapeTitle"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: clearButton.left
        anchors.verticalCenter: clearButton.verticalCenter
        text: "This session"
        font: Typography.titleSmall
        color: Theme.onSurfaceVariant
        elide: Text.ElideRight
    }
    TextButton {
        id: clearButton
        objectName: "keypad-clearTape"
        anchors.right: parent.right
        anchors.rightMargin: 4
        y: (tape.headerHeight - height) / 2 + 2
        implicitHeight: 32
        leftPadding: 12
        rightPadding: 12
        enabled: tape.count > 0
        focusPolicy: Qt.TabFocus
        text: "Clear"
        Accessible.name: "Clear this session's results"
        onClicked: tape.clear()
    }

    BodyText {
        objectName: "keypad-tapeEmpty"
        visible: tape.count === 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        y: tape.headerHeight + 4
        text: "Results appear here. Click one to use it again; Shift+click takes its expression."
    }

    Item {
        id: lines
        anchors.fill: parent
        anchors.topMargin: tape.headerHeight
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        anchors.bottomMargin: 6

        // Tab reaches the newest line, unless the keyboard is on the tape already.
        Connections {
            target: list.model as QtObject
            ignoreUnknownSignals: true
            function onRowsInserted() {
                toNewest.restart();
            }
        }
        // Once the view has taken the new row in (which moves the current row down): the newest
        // line is the Tab stop and in view.
        Timer {
            id: toNewest
            interval: 0
            onTriggered: {
                list.forceLayout();
                if (!lines.activeFocus && list.count > 0) {
                    list.currentIndex = 0;
                    list.positionViewAtBeginning();
                }
            }
        }

        InlineList {
            id: list
            objectName: "keypad-tapeList"
            height: lines.height
            rowHeight: tape.lineHeight
            verticalLayoutDirection: tape.newestOnTop ? ListView.TopToBottom : ListView.BottomToTop
            // A resized window or a switched side keeps the newest line in view, unless the
            // keyboard is reading older lines.
            onHeightChanged: toNewest.restart()
            onVerticalLayoutDirectionChanged: toNewest.restart()
            Accessible.name: "Results this session"

            delegate: T.AbstractButton {
                id: line
                required property int index
                required property string expression
                required property string result
                required property string accessibleName

                function use(withExpression: bool) {
                    tape.recall(line.index, withExpression);
                }

                objectName: "keypad-tapeLine-" + index
                x: list.ringRoom
                width: list.rowWidth
                height: list.rowHeight
                hoverEnabled: true
                focusPolicy: ListView.isCurrentItem ? Qt.StrongFocus : Qt.ClickFocus
                Accessible.role: Accessible.Button
                Accessible.name: accessibleName
                Accessible.description: "Enter puts the result into the expression, Shift+Enter the expression"
                // Space, from the keyboard only: the mouse goes through the area below.
                onClicked: line.use(false)
                Keys.onReturnPressed: event => {
                    if (!event.isAutoRepeat)
                        line.use((event.modifiers & Qt.ShiftModifier) !== 0);
                }
                Keys.onEnterPressed: event => {
                    if (!event.isAutoRepeat)
                        line.use((event.modifiers & Qt.ShiftModifier) !== 0);
                }
                // Newest at the bottom: the arrows and Home/End still go the way they point.
                Keys.onPressed: event => {
                    if (tape.newestOnTop)
                        return;
                    const page = Math.max(1, Math.floor(list.height / list.rowHeight) - 1);
                    const moves = {
                        [Qt.Key_Up]: 1, [Qt.Key_Down]: -1, [Qt.Key_PageUp]: page, [Qt.Key_PageDown]: -page
                    };
                    if (event.key in moves)
                        list.moveTo(list.currentIndex + moves[event.key]);
                    else if (event.key === Qt.Key_Home)
                        list.moveTo(list.count - 1);
                    else if (event.key === Qt.Key_End)
                        list.moveTo(0);
                    else
                        return;
                    event.accepted = true;
                }

                MouseArea {
                    id: pointer
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onPressed: list.pressedRow(line.index)
                    onClicked: mouse => {
                        line.use((mouse.modifiers & Qt.ShiftModifier) !== 0);
                        tape.recalled();
                    }
                }

                background: Rectangle {
                    radius: 8
                    color: "transparent"
                    StateLayer {
                        radius: 8
                        color: Theme.onSurface
                        hovered: pointer.containsMouse
                        pressed: pointer.pressed
                    }
                }
                contentItem: RowLayout {
                    spacing: 8
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        Layout.leftMargin: 10
                        text: line.expression + " ="
                        font: Typography.bodyMedium
                        color: Theme.onSurfaceVariant
                        elide: Text.ElideLeft
                        horizontalAlignment: Text.AlignRight
                        maximumLineCount: 1
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.maximumWidth: line.width * 0.6
                        Layout.rightMargin: 10
                        text: line.result
                        font: Typography.titleMedium
                        color: Theme.onSurface
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }

                FocusRing {
                    shown: list.ringShown(line.activeFocus, line.visualFocus)
                    controlRadius: 8
                }
            }
        }
    }
}
