pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as C
import Plotwright

// The part-by-part worksheet: a header row and one row per part result that scroll sideways
// together, numbers right-aligned. Taller than `maximumHeight`, the rows scroll under the header,
// which stays in sight; wider than its columns need, the columns share the extra width. The Part
// column stays at the left edge while the others scroll sideways. Rows are selected with the mouse (click, Ctrl+click,
// Shift+click) or the keyboard (Up/Down, Shift+Up/Down, Space, Ctrl+A) and copied with Ctrl+C as
// tab-separated text, header first, ready to paste into a spreadsheet. Left/Right, Home and End
// scroll sideways.
Item {
    id: table

    required property IrrigationRunWorkbenchViewModel viewModel
    property var selectedRows: []
    property int currentRow: -1
    property int anchorRow: -1
    readonly property var columnWidths: [88, 108, 108, 100, 136, 168, 108, 128, 112, 128]
    readonly property real rowWidth: columnWidths.reduce((sum, width) => sum + width, 0)
    // Columns widen in proportion when the table is wider than they need.
    readonly property real stretch: Math.max(1, width / rowWidth)
    readonly property real headerHeight: 44
    readonly property real rowHeight: 40
    property real maximumHeight: Infinity
    readonly property alias flickable: flick
    readonly property alias bodyFlickable: body
    readonly property int rowCount: rows.count

    function isNumeric(column: int): bool {
        return column !== 0 && column !== 4;
    }

    function select(row: int, toggle: bool, extend: bool) {
        if (row < 0 || row >= rows.count)
            return;
        if (extend && anchorRow >= 0) {
            const chosen = [];
            for (let i = Math.min(anchorRow, row); i <= Math.max(anchorRow, row); ++i)
                chosen.push(i);
            selectedRows = chosen;
        } else if (toggle) {
            selectedRows = selectedRows.includes(row) ? selectedRows.filter(r => r !== row)
                                                      : selectedRows.concat([row]).sort((a, b) => a - b);
            anchorRow = row;
        } else {
            selectedRows = [row];
            anchorRow = row;
        }
        currentRow = row;
        showRow(row);
    }

    // Scrolls the rows so that `row` is in sight under the header.
    function showRow(row: int) {
        const top = row * table.rowHeight;
        if (top < body.contentY)
            body.contentY = top;
        else if (top + table.rowHeight > body.contentY + body.height)
            body.contentY = Math.min(top + table.rowHeight - body.height, body.contentHeight - body.height);
    }

    function selectAll() {
        const chosen = [];
        for (let i = 0; i < rows.count; ++i)
            chosen.push(i);
        selectedRows = chosen;
    }

    // The number of rows copied, for the page's confirmation.
    signal rowsCopied(int count)

    function copySelection() {
        if (selectedRows.length === 0)
            return;
        viewModel.copyText(viewModel.worksheetRowsText(selectedRows));
        table.rowsCopied(selectedRows.length);
    }

    function scrollBy(dx: real) {
        flick.contentX = Math.max(0, Math.min(flick.contentWidth - flick.width, flick.contentX + dx));
    }

    implicitHeight: flick.height
    activeFocusOnTab: true
    Accessible.role: Accessible.Table
    Accessible.name: "Part-by-part worksheet"
    Accessible.description: "Up and Down choose rows, Ctrl+C copies them"

    Connections {
        target: table.viewModel.worksheet
        function onModelReset() {
            table.selectedRows = [];
            table.currentRow = -1;
            table.anchorRow = -1;
            flick.contentX = 0;
            body.contentY = 0;
        }
    }

    Keys.onPressed: event => {
        const shift = (event.modifiers & Qt.ShiftModifier) !== 0;
        if (event.matches(StandardKey.Copy)) {
            table.copySelection();
        } else if (event.matches(StandardKey.SelectAll)) {
            table.selectAll();
        } else if (event.key === Qt.Key_Up) {
            table.select(Math.max(0, table.currentRow - 1), false, shift);
        } else if (event.key === Qt.Key_Down) {
            table.select(Math.min(rows.count - 1, table.currentRow + 1), false, shift);
        } else if (event.key === Qt.Key_Space) {
            table.select(Math.max(0, table.currentRow), true, false);
        } else if (event.key === Qt.Key_Left) {
            table.scrollBy(-80);
        } else if (event.key === Qt.Key_Right) {
            table.scrollBy(80);
        } else if (event.key === Qt.Key_Home) {
            flick.contentX = 0;
            body.contentY = 0;
        } else if (event.key === Qt.Key_End) {
            table.scrollBy(flick.contentWidth);
        } else {
            return;
        }
        event.accepted = true;
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Theme.outlineVariant
    }
    FocusRing {
        shown: table.activeFocus
        controlRadius: 12
    }

    Flickable {
        id: flick
        objectName: "worksheetFlick"
        width: table.width
        height: table.headerHeight + body.height + 14
        contentWidth: Math.max(width, table.rowWidth)
        contentHeight: table.headerHeight + body.height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        C.ScrollBar.horizontal: C.ScrollBar {
            objectName: "worksheetScrollBar"
            policy: flick.contentWidth > flick.width ? C.ScrollBar.AlwaysOn : C.ScrollBar.AlwaysOff
        }

        Row {
            objectName: "worksheetHeader"
            height: table.headerHeight
            Repeater {
                model: table.viewModel.columns
                delegate: Text {
                    textFormat: Text.PlainText
                    required property int index
                    required property string modelData
                    width: table.columnWidths[index] * table.stretch
                    height: table.headerHeight
                    leftPadding: 12
                    rightPadding: 12
                    text: modelData
                    font: Typography.labelLarge
                    color: Theme.onSurfaceVariant
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: table.isNumeric(index) ? Text.AlignRight : Text.AlignLeft
                    Accessible.role: Accessible.ColumnHeader
                    Accessible.name: modelData
                }
            }
        }

        // The rows, scrolling up and down under the header.
        Flickable {
            id: body
            objectName: "worksheetBody"
            y: table.headerHeight
            width: flick.contentWidth
            height: Math.min(content.height, Math.max(2 * table.rowHeight,
                                                      table.maximumHeight - table.headerHeight - 14))
            contentWidth: width
            contentHeight: content.height
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // At the table's right edge, in sight however far the rows are scrolled sideways.
            C.ScrollBar.vertical: C.ScrollBar {
                objectName: "worksheetRowsScrollBar"
                parent: table
                x: table.width - width - 1
                y: body.y
                height: body.height
                policy: body.contentHeight > body.height ? C.ScrollBar.AlwaysOn : C.ScrollBar.AlwaysOff
            }

            Column {
                id: content
                width: body.width

                Repeater {
                    id: rows
                    model: table.viewModel.worksheet
                    delegate: Rectangle {
                        id: row
                        required property int index
                        required property var cells
                        readonly property bool selected: table.selectedRows.includes(index)
                        objectName: "worksheetRow-" + index
                        width: content.width
                        height: table.rowHeight
                        color: selected ? Theme.secondaryContainer : "transparent"
                        Accessible.role: Accessible.Row
                        Accessible.name: cells.join(", ")
                        Accessible.selected: selected

                        Rectangle {
                            width: parent.width
                            height: 1
                            color: Theme.outlineVariant
                        }
                        Rectangle {
                            // The keyboard's current row.
                            anchors.fill: parent
                            color: "transparent"
                            border.width: 2
                            border.color: Theme.secondary
                            visible: table.activeFocus && table.currentRow === row.index
                        }
                        Row {
                            Repeater {
                                model: row.cells
                                delegate: Text {
                                    textFormat: Text.PlainText
                                    required property int index
                                    required property string modelData
                                    objectName: "cell-" + index
                                    width: table.columnWidths[index] * table.stretch
                                    height: table.rowHeight
                                    leftPadding: 12
                                    rightPadding: 12
                                    text: modelData
                                    font: Typography.bodyMedium
                                    color: row.selected ? Theme.onSecondaryContainer : Theme.onSurface
                                    elide: Text.ElideRight
                                    verticalAlignment: Text.AlignVCenter
                                    horizontalAlignment: table.isNumeric(index) ? Text.AlignRight : Text.AlignLeft
                                }
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: mouse => {
                                table.forceActiveFocus(Qt.MouseFocusReason);
                                table.select(row.index, (mouse.modifiers & Qt.ControlModifier) !== 0,
                                             (mouse.modifiers & Qt.ShiftModifier) !== 0);
                            }
                        }
                    }
                }
            }
        }
    }

    // The Part column again, over the table's left edge: it stays there while the other columns
    // scroll sideways, and follows the rows up and down. Only drawn once the table has scrolled
    // sideways; clicks go through to the rows under it.
    Item {
        objectName: "frozenPartColumn"
        visible: flick.contentX > 0
        x: 1
        y: 1
        width: table.columnWidths[0] * table.stretch
        height: table.headerHeight + body.height - 1
        clip: true

        Rectangle {
            width: parent.width
            height: table.headerHeight - 1
            color: Theme.surface
            Text {
                textFormat: Text.PlainText
                anchors.fill: parent
                leftPadding: 11
                rightPadding: 12
                text: table.viewModel.columns.length > 0 ? table.viewModel.columns[0] : ""
                font: Typography.labelLarge
                color: Theme.onSurfaceVariant
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                Accessible.ignored: true
            }
        }
        // The rows, clipped below the header as the body clips them.
        Item {
            y: table.headerHeight - 1
            width: parent.width
            height: body.height
            clip: true

            Column {
                y: -body.contentY
                width: parent.width
                Repeater {
                    model: table.viewModel.worksheet
                delegate: Rectangle {
                    id: frozen
                    required property int index
                    required property var cells
                    readonly property bool selected: table.selectedRows.includes(index)
                    width: parent.width
                    height: table.rowHeight
                    color: selected ? Theme.secondaryContainer : Theme.surface
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Theme.outlineVariant
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.fill: parent
                        leftPadding: 11
                        rightPadding: 12
                        text: frozen.cells.length > 0 ? frozen.cells[0] : ""
                        font: Typography.bodyMedium
                        color: frozen.selected ? Theme.onSecondaryContainer : Theme.onSurface
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                        Accessible.ignored: true
                    }
                }
            }
            }
        }
        Rectangle {
            anchors.right: parent.right
            width: 1
            height: parent.height
            color: Theme.outlineVariant
        }
    }
}
