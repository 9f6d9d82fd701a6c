pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plotwright

// The saved calculations page, opened over the home and handed the controller directly. Lists the
// history newest first, narrowed by a search text and section chips; cards open to show inputs,
// formula and steps, and can be deleted. A deletion or clearing can be taken back for 8 s.
Rectangle {
    id: screen

    required property LocalDataModel local
    readonly property alias viewModel: vm
    signal back()
    // "Open in calculator": the entry as LocalHistoryViewModel.entryAt gives it.
    signal reuse(var entry)

    objectName: "historyScreen"
    color: Theme.surface

    // Asks before clearing; only "Clear history" clears.
    function confirmClear() {
        clearDialog.open();
    }

    function focusSearch() {
        search.forceActiveFocus(Qt.ShortcutFocusReason);
        search.selectAll();
    }

    LocalHistoryViewModel {
        id: vm
        local: screen.local
        onUndoOffered: message => undoBar.show(message)
    }

    // The page is kept after closing: hidden, its keys must reach the page that is shown.
    Shortcut {
        sequence: "Ctrl+F"
        enabled: screen.visible
        onActivated: screen.focusSearch()
    }
    Shortcut {
        sequences: ["Esc", "Alt+Left"]
        enabled: screen.visible
        // A popup (the clear question, a menu) takes Escape first.
        onActivated: screen.back()
    }
    // Takes back the deletion or clearing its snackbar offers to undo, while it is offered.
    Shortcut {
        sequence: "Ctrl+Z"
        enabled: screen.visible && undoBar.opened
        onActivated: {
            vm.undo();
            undoBar.close();
        }
    }

    TopAppBar {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Saved calculations"
        showBack: true
        backShortcut: "Esc, Alt+Left"
        actionsRightMargin: 12
        onBackClicked: screen.back()
        actions: [
            TextButton {
                objectName: "exportButton"
                visible: vm.count > 0
                anchors.verticalCenter: parent.verticalCenter
                iconName: "file_download"
                text: "Export…"
                onClicked: exportDialog.open()
            },
            TextButton {
                objectName: "clearAllButton"
                visible: !vm.empty
                enabled: vm.ready
                anchors.verticalCenter: parent.verticalCenter
                iconName: "delete_sweep"
                text: "Clear all"
                onClicked: screen.confirmClear()
            }
        ]
    }

    // A failed save concerns the entries listed here: say so above them.
    StorageStatus {
        id: status
        objectName: "historyStatus"
        anchors.top: topBar.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: visible ? 8 : 0
        width: list.cardWidth
        height: visible ? implicitHeight : 0
        local: screen.local
        text: vm.statusText
    }

    // Search and section filters over the list.
    ColumnLayout {
        id: filters
        objectName: "historyFilters"
        visible: !vm.empty
        anchors.top: status.bottom
        anchors.topMargin: visible ? 8 : 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: list.cardWidth
        height: visible ? implicitHeight : 0
        spacing: 8

        OutlinedTextField {
            id: search
            objectName: "historySearch"
            Layout.fillWidth: true
            label: "Search saved calculations (Ctrl+F)"
            text: vm.query
            onTextChanged: vm.query = text
            trailingContent: [
                IconButton {
                    objectName: "clearSearch"
                    visible: search.text.length > 0
                    iconName: "close"
                    tooltip: "Clear search"
                    onClicked: search.text = ""
                }
            ]
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: vm.sections
                    delegate: FilterChip {
                        required property string modelData
                        objectName: "sectionChip-" + modelData
                        text: modelData
                        // Read again whenever the chosen sections change.
                        selected: vm.chosenSections.length >= 0 && vm.isSectionChosen(modelData)
                        onClicked: vm.toggleSection(modelData)
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "historyCount"
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 6
                text: vm.countText
                font: Typography.bodyMedium
                color: Theme.onSurfaceVariant
                Accessible.role: Accessible.StaticText
                Accessible.name: text + " saved calculations shown"
            }
        }
    }

    BodyText {
        objectName: "historyNoMatchText"
        visible: !vm.empty && vm.count === 0
        anchors.top: filters.bottom
        anchors.topMargin: 32
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, parent.width - 48)
        horizontalAlignment: Text.AlignHCenter
        text: "No saved calculations match the search and filters."
        font: Typography.bodyLarge
    }

    BodyText {
        objectName: "historyEmptyText"
        visible: vm.empty
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 48)
        horizontalAlignment: Text.AlignHCenter
        text: "No saved calculations yet. Successful calculations are saved automatically on this device."
        font: Typography.bodyLarge
    }

    ListView {
        id: list
        objectName: "historyList"
        visible: !vm.empty
        anchors.top: filters.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        // Cards are centred, 780 wide at most in narrower windows and up to 1200 in large ones
        // (where an open card sets its inputs beside its formula and steps); the scroll bar keeps
        // to the page's right edge, clear of them.
        readonly property real cardWidth: Math.max(0, Math.min(WindowSize.classOf(screen.width) >= WindowSize.large ? 1200 : 780,
                                                                width - 2 * Math.max(16, scrollBar.width + 4)))
        topMargin: 8
        bottomMargin: 16
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            id: scrollBar
        }
        model: vm.entries

        delegate: OutlinedCard {
            id: card
            required property int index
            required property string entryId
            required property string title
            required property string subtitle
            required property var inputLines
            required property string formula
            required property var stepLines
            required property bool expanded
            required property bool notSaved

            objectName: "historyCard-" + index
            x: (list.width - width) / 2
            width: list.cardWidth

            FocusRing {
                shown: header.activeFocus
                controlRadius: 12
            }
            padding: 16
            implicitHeight: cardContent.implicitHeight + topPadding + bottomPadding

            TapHandler {
                onTapped: vm.toggle(card.index)
            }

            ColumnLayout {
                id: cardContent
                width: parent.width
                spacing: 0

                // The keyboard's way to open and close the card; a sibling of the details, so that
                // Shift+Tab from the delete button comes back to it.
                RowLayout {
                    id: header
                    objectName: "historyCardHeader"
                    Layout.fillWidth: true
                    spacing: 12
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: card.title
                    Accessible.description: card.notSaved ? card.subtitle + " · not saved" : card.subtitle
                    Keys.onSpacePressed: vm.toggle(card.index)
                    Keys.onReturnPressed: vm.toggle(card.index)
                    Keys.onEnterPressed: vm.toggle(card.index)
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            objectName: "historyCardTitle"
                            Layout.fillWidth: true
                            text: card.title
                            font: Typography.titleMedium
                            color: Theme.onSurface
                            wrapMode: Text.Wrap
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "historyCardSubtitle"
                            Layout.fillWidth: true
                            text: card.subtitle
                            font: Typography.bodyMedium
                            color: Theme.onSurfaceVariant
                            wrapMode: Text.Wrap
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "historyCardNotSaved"
                            visible: card.notSaved
                            text: "not saved"
                            font: Typography.labelMedium
                            color: Theme.error
                        }
                    }
                    MaterialIcon {
                        Layout.alignment: Qt.AlignVCenter
                        name: card.expanded ? "expand_less" : "expand_more"
                    }
                }

                // Made when the card opens: most cards stay closed, and a closed card is then
                // just its header, quick to make as the list scrolls or narrows. (A Repeater
                // rather than a Loader: Qt 6.4's Loader refuses a component bound to a delegate.)
                // One column, or two in a wide card: the inputs beside the formula and steps.
                Repeater {
                    model: card.expanded ? 1 : 0
                    delegate: GridLayout {
                        id: details
                        objectName: "historyCardDetails"
                        Layout.fillWidth: true
                        Layout.topMargin: 12
                        columns: card.width >= 840 ? 2 : 1
                        columnSpacing: 32
                        rowSpacing: 8

                        ColumnLayout {
                            objectName: "historyCardInputs"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            spacing: 4

                            Text {
                                textFormat: Text.PlainText
                                text: "Recorded inputs"
                                font: Typography.strong
                                color: Theme.onSurface
                            }
                            Repeater {
                                model: card.inputLines
                                delegate: Text {
                                    textFormat: Text.PlainText
                                    required property string modelData
                                    Layout.fillWidth: true
                                    text: modelData
                                    font: Typography.bodyMedium
                                    color: Theme.onSurface
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                        ColumnLayout {
                            objectName: "historyCardWork"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            spacing: 4

                            Text {
                                textFormat: Text.PlainText
                                Layout.topMargin: details.columns === 1 ? 4 : 0
                                text: "Formula"
                                font: Typography.strong
                                color: Theme.onSurface
                            }
                            SelectableText {
                                objectName: "historyCardFormula"
                                Layout.fillWidth: true
                                text: card.formula
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.topMargin: 8
                                text: "Calculation steps"
                                font: Typography.strong
                                color: Theme.onSurface
                            }
                            Repeater {
                                model: card.stepLines
                                delegate: SelectableText {
                                    required property string modelData
                                    Layout.fillWidth: true
                                    text: modelData
                                }
                            }
                        }
                        RowLayout {
                            Layout.columnSpan: details.columns
                            Layout.alignment: Qt.AlignRight
                            spacing: 8
                            TextButton {
                                objectName: "reuseEntryButton"
                                iconName: "open_in_new"
                                text: "Open in calculator"
                                onClicked: screen.reuse(vm.entryAt(card.index))
                            }
                            TextButton {
                                objectName: "deleteEntryButton"
                                iconName: "delete"
                                text: "Delete entry"
                                enabled: vm.ready
                                onClicked: vm.deleteEntry(card.index)
                            }
                        }
                    }
                }
            }
        }
    }

    ModalDialog {
        id: clearDialog
        objectName: "clearHistoryDialog"
        title: "Clear calculation history?"
        contentItem: BodyText {
            text: "This removes all locally saved calculations on this device. Material presets and settings remain."
        }
        footer: DialogFooter {
            confirmText: "Clear history"
            confirmEnabled: vm.ready
            cancelButton.objectName: "clearHistoryCancel"
            confirmButton.objectName: "clearHistoryConfirm"
            onCancelled: clearDialog.reject()
            onConfirmed: clearDialog.accept()
        }
        onAccepted: vm.clearHistory()
    }

    Snackbar {
        id: undoBar
        objectName: "undoSnackbar"
        actionText: "Undo"
        timeout: 8000
        onActionTriggered: vm.undo()
        onClosed: {
            // Undo goes with its message; a later deletion brings its own.
            if (!visible)
                vm.dropUndo();
        }
    }

    // The entries shown, as CSV or a printable report; the file type chosen picks the format.
    SaveDialog {
        id: exportDialog
        objectName: "exportDialog"
        title: "Export saved calculations"
        stem: "plotwright-saved-calculations"
        nameFilters: ["CSV file (*.csv)", "PDF report, A4 (*.pdf)", "PDF report, Letter (*.pdf)"]
        suffixes: ["csv", "pdf", "pdf"]
        onChosen: (fileUrl, path, filterIndex) => {
            const message = vm.exportShown(fileUrl, filterIndex);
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
        objectName: "noticeSnackbar"
        // The file just written, whose folder "Open folder" shows.
        property string folderOf
        actionText: folderOf.length > 0 ? "Open folder" : ""
        onActionTriggered: exportDialog.openFolder(folderOf)
    }
}
