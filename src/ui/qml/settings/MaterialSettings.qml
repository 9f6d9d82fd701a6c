pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Plotwright

// The material database of the settings: every material the estimate screen offers, its stored
// defaults, and the custom materials; all logic is in MaterialSettingsViewModel.
CollapsibleSection {
    id: section

    readonly property alias viewModel: vm

    title: "Material database"

    MaterialSettingsViewModel {
        id: vm
    }

    function edit(key: string) {
        const component = Qt.createComponent("MaterialEditDialog.qml");
        component.createObject(section, { viewModel: vm, materialKey: key });
    }

    Repeater {
        model: vm.materials
        delegate: T.AbstractButton {
            id: row
            required property string key
            required property string name
            required property bool custom
            required property bool hasPreset
            readonly property string summary: hasPreset ? "Saved properties" : "No defaults assigned"

            objectName: "materialRow-" + key
            width: section.width
            height: 64
            enabled: vm.ready
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            text: name
            Accessible.role: Accessible.Button
            Accessible.name: name
            Accessible.description: row.summary
            onClicked: section.edit(row.key)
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
                        width: parent.width
                        text: row.name
                        font: Typography.bodyLarge
                        color: row.enabled ? Theme.onSurface : Theme.disabledContent
                        elide: Text.ElideRight
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: row.summary
                        font: Typography.bodyMedium
                        color: Theme.onSurfaceVariant
                        elide: Text.ElideRight
                    }
                }
            }
            IconButton {
                objectName: "deleteMaterial-" + row.key
                visible: row.custom
                enabled: vm.ready
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                iconName: "delete"
                tooltip: "Delete " + row.name
                onClicked: {
                    deleteQuestion.materialKey = row.key;
                    deleteQuestion.title = "Delete " + row.name + "?";
                    deleteQuestion.open();
                }
            }
            FocusRing {
                shown: row.visualFocus
                controlRadius: 12
            }
        }
    }
    TextButton {
        objectName: "addMaterialButton"
        x: 4
        text: "Add custom material"
        iconName: "add"
        enabled: vm.ready
        onClicked: section.edit("")
    }

    ModalDialog {
        id: deleteQuestion
        objectName: "deleteMaterialQuestion"
        property string materialKey
        parent: T.Overlay.overlay
        acceptText: "Delete"
        rejectText: "Cancel"
        onAccepted: vm.remove(materialKey)
    }
}
