import QtQuick
import QtQuick.Controls as C

// A list of fixed-height rows placed inside a scrolling page (a database in Settings). It creates
// only the rows in sight: it grows with its rows up to what the window leaves room for, then scrolls
// by itself, so thousands of rows cost no more than a screenful. It is one Tab stop: Tab reaches the
// current row and the controls in it, Up, Down, Page Up, Page Down, Home and End move between rows.
// A row declares
//     focusPolicy: ListView.isCurrentItem ? Qt.StrongFocus : Qt.ClickFocus
//     x: ListView.view.ringRoom; width: ListView.view.rowWidth
// calls ListView.view.pressedRow(index) when pressed, and shows its ring while
// ListView.view.ringShown(activeFocus, visualFocus).
ListView {
    id: list

    property int rowHeight: 64
    // Room around the rows for the focus ring, which is drawn outside a row.
    readonly property int ringRoom: 6
    readonly property real rowWidth: Math.max(0, width - 2 * ringRoom)
    // As tall as the window leaves room for (less the bars and the section's header), and never
    // shorter than four rows.
    readonly property real maxRowsHeight: Math.max(4 * rowHeight,
                                                   (Window.window ? Window.height : 720) - 200)
    // A key moved the current row: it shows its focus ring until the mouse is used.
    property bool keyboardMoved: false

    function pressedRow(row: int) {
        list.keyboardMoved = false;
        list.currentIndex = row;
    }
    function ringShown(activeFocus: bool, visualFocus: bool): bool {
        return activeFocus && (visualFocus || list.keyboardMoved);
    }
    function moveTo(row: int) {
        if (list.count === 0)
            return;
        list.keyboardMoved = true;
        list.currentIndex = Math.max(0, Math.min(list.count - 1, row));
        list.positionViewAtIndex(list.currentIndex, ListView.Contain);
    }

    x: -ringRoom
    width: parent ? parent.width + 2 * ringRoom : 0
    height: list.modelRows > 0 ? Math.min(list.modelRows * list.rowHeight, list.maxRowsHeight) + 2 * list.ringRoom : 0
    topMargin: ringRoom
    bottomMargin: ringRoom
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    // Moves are done below, so that the rows a key passes are the only ones made.
    keyNavigationEnabled: false
    highlightMoveDuration: 0
    Accessible.role: Accessible.List
    // The height follows the model at once; the rows are laid out right after the model's change
    // has reached the list (a section opened, a row saved), not at the next frame.
    property int modelRows: 0
    function syncRows() {
        const rows = list.model as QtObject;
        list.modelRows = rows && rows.rowCount ? rows.rowCount() : 0;
        // Within a change signal the list may not have seen the change yet: settle after it.
        settleLater.restart();
    }
    // A timer the list owns rather than Qt.callLater: a call queued by a list destroyed meanwhile
    // (a page or dialog closing) would run on its dead context and crash the program.
    Timer {
        id: settleLater
        interval: 0
        onTriggered: list.settleRows()
    }
    // A row just added (a new material, a renamed one): shown once laid out, so a save never
    // ends with nothing in view changing.
    property int rowToReveal: -1
    function settleRows() {
        list.forceLayout();
        if (list.rowToReveal >= 0 && list.rowToReveal < list.count)
            list.positionViewAtIndex(list.rowToReveal, ListView.Contain);
        list.rowToReveal = -1;
        // The current row is the list's Tab stop: there is one whenever there are rows.
        if (list.count > 0 && list.currentIndex < 0)
            list.currentIndex = 0;
    }
    onModelChanged: {
        list.syncRows();
        list.settleRows();
    }
    Connections {
        target: list.model as QtObject
        ignoreUnknownSignals: true
        function onRowsInserted(parent: var, first: int, last: int) {
            list.rowToReveal = last;
            list.syncRows();
        }
        function onRowsRemoved() {
            list.syncRows();
        }
        function onModelReset() {
            list.syncRows();
        }
    }

    Keys.onPressed: event => {
        const page = Math.max(1, Math.floor(list.height / list.rowHeight) - 1);
        switch (event.key) {
        case Qt.Key_Up:
            list.moveTo(list.currentIndex - 1);
            break;
        case Qt.Key_Down:
            list.moveTo(list.currentIndex + 1);
            break;
        case Qt.Key_PageUp:
            list.moveTo(list.currentIndex - page);
            break;
        case Qt.Key_PageDown:
            list.moveTo(list.currentIndex + page);
            break;
        case Qt.Key_Home:
            list.moveTo(0);
            break;
        case Qt.Key_End:
            list.moveTo(list.count - 1);
            break;
        default:
            return;
        }
        event.accepted = true;
    }

    C.ScrollBar.vertical: C.ScrollBar {
        objectName: "inlineListScrollBar"
        policy: list.contentHeight > list.height ? C.ScrollBar.AlwaysOn : C.ScrollBar.AlwaysOff
    }
}
