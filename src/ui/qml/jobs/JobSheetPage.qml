pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plotwright

// The job sheet, opened over the home and handed the controller directly: the current job's lines
// in order with their figures, the totals beside them, and the job's actions. A line's label and
// note are edited in place; lines move with their arrow buttons, Alt+Up/Down or by dragging the
// handle; removing a line or deleting the job can be taken back for 8 s.
Rectangle {
    id: screen

    required property LocalDataModel local
    readonly property alias viewModel: vm
    signal back()
    // "Open in calculator": the line as JobSheetViewModel.lineAt gives it.
    signal reopen(var line)

    objectName: "jobSheetScreen"
    color: Theme.surface

    // Wide windows keep the totals in sight beside the lines.
    readonly property bool sidePane: width >= 1000

    JobSheetViewModel {
        id: vm
        local: screen.local
        onUndoOffered: message => undoBar.show(message)
    }

    // Kept after closing: hidden, its keys must reach the page that is shown.
    Shortcut {
        sequences: ["Esc", "Alt+Left"]
        enabled: screen.visible
        onActivated: screen.back()
    }
    Shortcut {
        sequence: "Ctrl+Z"
        enabled: screen.visible && undoBar.opened
        onActivated: {
            vm.undo();
            undoBar.close();
        }
    }

    // The texts that are not empty, joined with middle dots.
    function joined(parts): string {
        const kept = [];
        for (const part of parts) {
            if (part.length > 0)
                kept.push(part);
        }
        return kept.join(" · ");
    }

    function moveLine(from: int, to: int) {
        if (to < 0 || to >= vm.count)
            return;
        vm.moveLine(from, to);
        list.currentIndex = to;
        list.positionViewAtIndex(to, ListView.Contain);
    }

    TopAppBar {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        title: vm.hasJob ? "Job sheet · " + vm.jobName : "Job sheet"
        showBack: true
        backShortcut: "Esc, Alt+Left"
        actionsRightMargin: 12
        onBackClicked: screen.back()
        actions: [
            TextButton {
                objectName: "jobExportButton"
                visible: vm.hasJob
                anchors.verticalCenter: parent.verticalCenter
                iconName: "file_download"
                text: "Export…"
                onClicked: exportDialog.open()
            },
            TextButton {
                objectName: "jobDeleteButton"
                visible: vm.hasJob
                enabled: vm.ready
                anchors.verticalCenter: parent.verticalCenter
                iconName: "delete"
                text: "Delete job"
                onClicked: deleteDialog.open()
            }
        ]
    }

    BodyText {
        objectName: "jobSheetNoJobText"
        visible: !vm.hasJob
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 48)
        horizontalAlignment: Text.AlignHCenter
        text: "No job is open. Choose or create one with the job button in the top bar."
        font: Typography.bodyLarge
    }

    BodyText {
        objectName: "jobSheetDetails"
        visible: vm.hasJob && text.length > 0
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.right: parent.right
        anchors.rightMargin: 24
        text: screen.joined([vm.details, vm.notes])
        color: Theme.onSurfaceVariant
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
    }

    // The totals: beside the lines when there is room, above them otherwise; always in sight.
    OutlinedCard {
        id: totalsCard
        objectName: "jobTotalsCard"
        visible: vm.hasJob
        x: screen.sidePane ? screen.width - width - 24 : 16
        y: topBar.height + 28
        width: screen.sidePane ? 360 : screen.width - 32
        height: Math.min(implicitHeight, screen.sidePane ? screen.height - y - 24 : 200)
        padding: 16
        implicitHeight: totalsColumn.implicitHeight + topPadding + bottomPadding
        clip: true
        TotalsColumn {
            id: totalsColumn
            sheet: vm
            width: parent.width
        }
    }

    BodyText {
        objectName: "jobSheetEmptyText"
        visible: vm.hasJob && vm.count === 0
        anchors.top: topBar.bottom
        anchors.topMargin: 48
        anchors.left: parent.left
        anchors.right: screen.sidePane ? totalsCard.left : parent.right
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "No lines yet. While this job is current, every calculation, irrigation run and material estimate is added here."
        font: Typography.bodyLarge
    }

    ListView {
        id: list
        objectName: "jobLineList"
        visible: vm.hasJob
        anchors.top: screen.sidePane ? topBar.bottom : totalsCard.bottom
        anchors.topMargin: screen.sidePane ? 20 : 4
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: screen.sidePane ? totalsCard.left : parent.right
        anchors.rightMargin: screen.sidePane ? 8 : 0
        readonly property real cardWidth: Math.max(0, Math.min(860, width - 2 * Math.max(16, scrollBar.width + 4)))
        topMargin: 8
        bottomMargin: 16
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Rows are made only as they come into sight: a 500-line job opens as fast as a short one.
        reuseItems: false
        keyNavigationEnabled: false
        ScrollBar.vertical: ScrollBar {
            id: scrollBar
        }
        model: vm.lines

        delegate: OutlinedCard {
            id: card
            required property int index
            required property string lineId
            required property string label
            required property string note
            required property string calculator
            required property string quantity
            required property string packages
            required property string weight
            required property string cost
            required property string runFigures

            objectName: "jobLine-" + index
            // Narrow rows give the label the room and name the calculator under it.
            readonly property bool roomy: width >= 620
            x: (list.width - width) / 2
            width: list.cardWidth
            padding: 12
            implicitHeight: lineContent.implicitHeight + topPadding + bottomPadding
            z: dragHandler.active ? 2 : 0
            transform: Translate {
                y: dragHandler.active ? dragHandler.translation.y : 0
            }
            Accessible.role: Accessible.ListItem
            Accessible.name: (card.index + 1) + ". " + card.label

            // Alt+Up and Alt+Down move the line from anywhere inside it.
            Keys.onPressed: event => {
                if (event.modifiers & Qt.AltModifier) {
                    if (event.key === Qt.Key_Up) {
                        screen.moveLine(card.index, card.index - 1);
                        event.accepted = true;
                    } else if (event.key === Qt.Key_Down) {
                        screen.moveLine(card.index, card.index + 1);
                        event.accepted = true;
                    }
                }
            }

            ColumnLayout {
                id: lineContent
                width: parent.width
                spacing: 4

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    MaterialIcon {
                        id: handle
                        objectName: "jobLineDragHandle"
                        Layout.alignment: Qt.AlignVCenter
                        name: "drag_indicator"
                        color: Theme.onSurfaceVariant
                        DragHandler {
                            id: dragHandler
                            target: null
                            yAxis.enabled: true
                            xAxis.enabled: false
                            onActiveChanged: {
                                if (!active) {
                                    const step = card.height + list.spacing;
                                    const rows = Math.round(translation.y / step);
                                    if (rows !== 0)
                                        screen.moveLine(card.index, Math.max(0, Math.min(vm.count - 1, card.index + rows)));
                                }
                            }
                        }
                        HoverHandler {
                            cursorShape: Qt.OpenHandCursor
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.alignment: Qt.AlignVCenter
                        text: (card.index + 1) + "."
                        font: Typography.titleMedium
                        color: Theme.onSurfaceVariant
                    }
                    OutlinedTextField {
                        id: labelField
                        objectName: "jobLineLabel"
                        Layout.fillWidth: true
                        Layout.minimumWidth: 120
                        label: "Label"
                        text: card.label
                        Accessible.name: "Label of line " + (card.index + 1)
                        function commit() {
                            if (text.trim().length === 0)
                                text = card.label;
                            const message = vm.setLabel(card.index, text);
                            if (message.length > 0)
                                noticeBar.show(message);
                        }
                        onEditingFinished: commit()
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "jobLineCalculator"
                        visible: card.roomy
                        Layout.preferredWidth: Math.min(220, lineContent.width * 0.3)
                        Layout.alignment: Qt.AlignVCenter
                        text: card.calculator
                        font: Typography.bodyMedium
                        color: Theme.onSurfaceVariant
                        elide: Text.ElideRight
                    }
                    IconButton {
                        objectName: "jobLineUp"
                        iconName: "arrow_upward"
                        tooltip: "Move up"
                        shortcut: "Alt+Up"
                        enabled: card.index > 0 && vm.ready
                        onClicked: screen.moveLine(card.index, card.index - 1)
                    }
                    IconButton {
                        objectName: "jobLineDown"
                        iconName: "arrow_downward"
                        tooltip: "Move down"
                        shortcut: "Alt+Down"
                        enabled: card.index < vm.count - 1 && vm.ready
                        onClicked: screen.moveLine(card.index, card.index + 1)
                    }
                    IconButton {
                        objectName: "jobLineReopen"
                        iconName: "open_in_new"
                        tooltip: "Open in calculator"
                        onClicked: screen.reopen(vm.lineAt(card.index))
                    }
                    IconButton {
                        objectName: "jobLineRemove"
                        iconName: "delete"
                        tooltip: "Remove line"
                        enabled: vm.ready
                        onClicked: vm.removeLine(card.index)
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "jobLineFigures"
                    Layout.fillWidth: true
                    Layout.leftMargin: 40
                    // A run's headline figure is its end pressure, said once.
                    text: screen.joined([card.roomy ? "" : card.calculator,
                                         card.runFigures.length > 0 ? "" : card.quantity,
                                         card.packages.length > 0 ? card.packages + " packages" : "",
                                         card.weight, card.cost, card.runFigures])
                    font: Typography.titleMedium
                    color: Theme.onSurface
                    wrapMode: Text.Wrap
                }
                OutlinedTextField {
                    id: noteField
                    objectName: "jobLineNote"
                    Layout.fillWidth: true
                    Layout.leftMargin: 40
                    label: "Note (optional)"
                    text: card.note
                    Accessible.name: "Note of line " + (card.index + 1)
                    onEditingFinished: {
                        const message = vm.setNote(card.index, text);
                        if (message.length > 0)
                            noticeBar.show(message);
                    }
                }
            }
        }
    }

    component TotalsColumn: ColumnLayout {
        id: totals
        required property JobSheetViewModel sheet
        spacing: 6
        Text {
            textFormat: Text.PlainText
            text: "Totals"
            font: Typography.titleMedium
            color: Theme.onSurface
        }
        // One text for all the lines: a Repeater's bound delegate cannot be made inside an inline
        // component in Qt 6.4.
        Text {
            textFormat: Text.PlainText
            objectName: "jobTotals"
            Layout.fillWidth: true
            text: totals.sheet.totalsText
            lineHeight: 1.3
            font: Typography.bodyMedium
            color: Theme.onSurface
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            objectName: "jobGrandTotal"
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: totals.sheet.grandTotal
            font: Typography.titleMedium
            color: Theme.primary
            wrapMode: Text.Wrap
        }
    }

    ModalDialog {
        id: deleteDialog
        objectName: "deleteJobDialog"
        title: "Delete this job?"
        contentItem: BodyText {
            text: "This removes “" + vm.jobName + "” and its " + vm.count + " lines from this device. Saved calculations stay."
        }
        footer: DialogFooter {
            confirmText: "Delete job"
            confirmEnabled: vm.ready
            cancelButton.objectName: "deleteJobCancel"
            confirmButton.objectName: "deleteJobConfirm"
            onCancelled: deleteDialog.reject()
            onConfirmed: deleteDialog.accept()
        }
        onAccepted: vm.deleteJob()
    }

    Snackbar {
        id: undoBar
        objectName: "jobUndoSnackbar"
        actionText: "Undo"
        timeout: 8000
        onActionTriggered: vm.undo()
        onClosed: {
            if (!visible)
                vm.dropUndo();
        }
    }

    // The job as a PDF estimate or CSV; the file type chosen picks the format.
    SaveDialog {
        id: exportDialog
        objectName: "jobExportDialog"
        title: "Export job"
        stem: vm.fileStem
        nameFilters: ["CSV file (*.csv)", "PDF estimate, A4 (*.pdf)", "PDF estimate, Letter (*.pdf)"]
        suffixes: ["csv", "pdf", "pdf"]
        onChosen: (fileUrl, path, filterIndex) => {
            const message = vm.exportJob(fileUrl, filterIndex);
            noticeBar.folderOf = message.startsWith("Export failed") ? "" : path;
            noticeBar.show(message);
        }
        onFailed: message => {
            noticeBar.folderOf = "";
            noticeBar.show(message);
        }
    }
    Snackbar {
        id: noticeBar
        objectName: "jobNoticeSnackbar"
        property string folderOf
        actionText: folderOf.length > 0 ? "Open folder" : ""
        onActionTriggered: exportDialog.openFolder(folderOf)
    }
}
