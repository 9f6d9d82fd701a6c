pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Plotwright

// The irrigation component database of the settings page: the saved components with their values,
// the add/edit dialog and the delete confirmation. The rows come from the settings view model; the
// dialog's texts live in an IrrigationComponentEditor while it is open.
CollapsibleSection {
    id: panel

    required property SettingsViewModel settings
    readonly property alias editor: editor
    readonly property alias editDialog: editDialog
    readonly property alias deleteDialog: deleteDialog

    // Opens the add/edit dialog for the component under `key`, or for a new one when it is empty.
    function edit(key: string) {
        editor.edit(key);
        editDialog.open();
    }

    function confirmDelete(key: string, name: string) {
        deleteDialog.key = key;
        deleteDialog.name = name;
        deleteDialog.open();
    }

    title: "Irrigation component database"

    component NumberField: OutlinedTextField {
        Layout.fillWidth: true
        labelBackground: Theme.surfaceContainerHigh
        inputMethodHints: Qt.ImhPreferNumbers  // numbers first; units and sums are typed too
        onAccepted: editDialog.save()
    }

    IrrigationComponentEditor {
        id: editor
    }

    Row {
        objectName: "irrigationInfo"
        width: panel.width
        leftPadding: 16
        rightPadding: 16
        topPadding: 8
        bottomPadding: 8
        spacing: 16
        MaterialIcon {
            name: "info"
        }
        Column {
            width: panel.width - 32 - 40
            spacing: 2
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: "User-supplied values only"
                font: Typography.bodyLarge
                color: Theme.onSurface
                wrapMode: Text.Wrap
            }
            BodyText {
                width: parent.width
                text: panel.settings.metric ? "Enter actual inside diameter and K, or rated outlet pressure and flow. No manufacturer data is assumed."
                                    : "Enter actual inside diameter and K, or rated outlet PSI and GPM. No manufacturer data is assumed."
            }
        }
    }

    InlineList {
        id: list
        objectName: "irrigationComponentList"
        Accessible.name: panel.title
        rowHeight: 72
        model: panel.expanded ? panel.settings.irrigationComponents : null
        delegate: T.AbstractButton {
            id: row
            required property int index
            required property string key
            required property string name
            required property string subtitle

            objectName: "irrigationComponent-" + index
            x: list.ringRoom
            width: list.rowWidth
            implicitHeight: list.rowHeight
            enabled: panel.settings.ready
            hoverEnabled: true
            focusPolicy: ListView.isCurrentItem ? Qt.StrongFocus : Qt.ClickFocus
            text: name
            Accessible.role: Accessible.Button
            Accessible.name: name
            Accessible.description: subtitle
            onClicked: panel.edit(row.key)
            onPressed: list.pressedRow(row.index)
            Keys.onDeletePressed: panel.confirmDelete(row.key, row.name)
            Keys.onReturnPressed: event => {
                if (!event.isAutoRepeat)
                    row.clicked();
            }
            Keys.onEnterPressed: event => {
                if (!event.isAutoRepeat)
                    row.clicked();
            }

            background: Rectangle {
                radius: 12
                color: "transparent"
                StateLayer {
                    radius: 12
                    color: Theme.onSurface
                    hovered: row.hovered
                    pressed: row.pressed
                }
            }
            contentItem: Item {
                Column {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.right: parent.right
                    anchors.rightMargin: 64
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        textFormat: Text.PlainText
                        objectName: "componentName"
                        width: parent.width
                        text: row.name
                        font: Typography.bodyLarge
                        color: row.enabled ? Theme.onSurface : Theme.disabledContent
                        elide: Text.ElideRight
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "componentSubtitle"
                        width: parent.width
                        text: row.subtitle
                        font: Typography.bodyMedium
                        color: row.enabled ? Theme.onSurfaceVariant : Theme.disabledContent
                        elide: Text.ElideRight
                    }
                }
            }
            FocusRing {
                shown: list.ringShown(row.activeFocus, row.visualFocus)
                controlRadius: 12
            }
            IconButton {
                objectName: "deleteComponent"
                focusPolicy: row.ListView.isCurrentItem ? Qt.StrongFocus : Qt.NoFocus
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                iconName: "delete"
                tooltip: "Delete " + row.name
                onClicked: panel.confirmDelete(row.key, row.name)
            }
        }
    }

    TextButton {
        objectName: "addIrrigationComponent"
        x: 4
        text: "Add irrigation component"
        iconName: "add"
        enabled: panel.settings.ready
        onClicked: panel.edit("")
    }

    ModalDialog {
        id: editDialog
        objectName: "irrigationComponentDialog"
        title: editor.title

        function save() {
            if (editor.save())
                editDialog.accept();
        }

        onOpened: nameField.forceActiveFocus(Qt.TabFocusReason)

        Flickable {
            implicitWidth: 400
            implicitHeight: Math.min(fields.implicitHeight, 420)
            contentHeight: fields.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: fields
                width: parent.width
                spacing: 16

                OutlinedTextField {
                    id: nameField
                    objectName: "componentNameField"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    label: "Component name / model"
                    labelBackground: Theme.surfaceContainerHigh
                    text: editor.name
                    onTextChanged: editor.name = text
                    onAccepted: editDialog.save()
                }
                DropDownField {
                    objectName: "componentKind"
                    Layout.fillWidth: true
                    label: ""
                    Accessible.name: "Component kind"
                    model: editor.kindLabels
                    selectedIndex: editor.kindIndex
                    onChosen: index => editor.chooseKind(index)
                }
                // Each of the four values has a field of its own, so a kind change never moves
                // text from one value to another.
                NumberField {
                    objectName: "pressure"
                    visible: editor.outlet
                    label: editor.metric ? "Rated pressure (bar)" : "Rated pressure (psi)"
                    text: editor.pressureText
                    onTextChanged: editor.pressureText = text
                }
                NumberField {
                    objectName: "flow"
                    visible: editor.outlet
                    label: editor.metric ? "Rated flow (L/min)" : "Rated flow (GPM)"
                    text: editor.flowText
                    onTextChanged: editor.flowText = text
                }
                NumberField {
                    objectName: "diameter"
                    visible: !editor.outlet
                    label: editor.metric ? "Actual inside diameter (mm)" : "Actual inside diameter (in)"
                    text: editor.diameterText
                    onTextChanged: editor.diameterText = text
                }
                NumberField {
                    objectName: "k"
                    visible: !editor.outlet
                    label: "Loss coefficient K"
                    text: editor.kText
                    onTextChanged: editor.kText = text
                }
                ErrorText {
                    objectName: "componentError"
                    visible: editor.errorText.length > 0
                    Layout.fillWidth: true
                    text: editor.errorText
                }
            }
        }
        footer: DialogFooter {
            confirmText: "Save"
            cancelButton.objectName: "componentCancel"
            confirmButton.objectName: "componentSave"
            onCancelled: editDialog.reject()
            onConfirmed: editDialog.save()
        }
    }

    ModalDialog {
        id: deleteDialog
        objectName: "deleteComponentDialog"

        property string key
        property string name
        property string errorText

        title: "Delete " + name + "?"
        onAboutToShow: errorText = ""
        // A delete that fails (storage lost while the question was open) keeps the question
        // open with the reason.
        footer: DialogFooter {
            confirmText: "Delete"
            cancelButton.objectName: "deleteComponentCancel"
            confirmButton.objectName: "deleteComponentConfirm"
            onCancelled: deleteDialog.reject()
            onConfirmed: {
                deleteDialog.errorText = panel.settings.deleteIrrigationPreset(deleteDialog.key);
                if (deleteDialog.errorText.length === 0)
                    deleteDialog.accept();
            }
        }
        // Takes no room until there is a message.
        Item {
            implicitWidth: deleteDialog.errorText.length > 0 ? deleteError.implicitWidth : 0
            implicitHeight: deleteDialog.errorText.length > 0 ? deleteError.implicitHeight : 0
            ErrorText {
                id: deleteError
                objectName: "deleteComponentError"
                width: parent.width
                visible: text.length > 0
                text: deleteDialog.errorText
            }
        }
    }
}
