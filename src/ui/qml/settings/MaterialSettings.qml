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

    InlineList {
        id: list
        objectName: "materialList"
        Accessible.name: section.title
        // No rows at all while the section is closed: Settings opens as fast with any database.
        model: section.expanded ? vm.materials : null
        delegate: T.AbstractButton {
            id: row
            required property int index
            required property string key
            required property string name
            required property bool custom
            required property bool hasPreset
            readonly property string summary: hasPreset ? "Saved properties" : "No defaults assigned"

            objectName: "materialRow-" + key
            x: list.ringRoom
            width: list.rowWidth
            height: list.rowHeight
            enabled: vm.ready
            hoverEnabled: true
            focusPolicy: ListView.isCurrentItem ? Qt.StrongFocus : Qt.ClickFocus
            text: name
            Accessible.role: Accessible.Button
            Accessible.name: name
            Accessible.description: row.summary
            onClicked: section.edit(row.key)
            onPressed: list.pressedRow(row.index)
            Keys.onDeletePressed: event => {
                if (row.custom && vm.ready)
                    deleteButton.clicked();
                else
                    event.accepted = false;
            }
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
                id: deleteButton
                objectName: "deleteMaterial-" + row.key
                visible: row.custom
                focusPolicy: row.ListView.isCurrentItem ? Qt.StrongFocus : Qt.NoFocus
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
                shown: list.ringShown(row.activeFocus, row.visualFocus)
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

    // A delete that fails (storage lost while the question was open) keeps the question open
    // with the reason.
    ModalDialog {
        id: deleteQuestion
        objectName: "deleteMaterialQuestion"
        property string materialKey
        property string errorText
        parent: T.Overlay.overlay
        onAboutToShow: errorText = ""
        footer: DialogFooter {
            confirmText: "Delete"
            onCancelled: deleteQuestion.reject()
            onConfirmed: {
                deleteQuestion.errorText = vm.remove(deleteQuestion.materialKey);
                if (deleteQuestion.errorText.length === 0)
                    deleteQuestion.accept();
            }
        }
        // Takes no room until there is a message.
        Item {
            implicitWidth: deleteQuestion.errorText.length > 0 ? deleteError.implicitWidth : 0
            implicitHeight: deleteQuestion.errorText.length > 0 ? deleteError.implicitHeight : 0
            ErrorText {
                id: deleteError
                objectName: "deleteMaterialError"
                width: parent.width
                visible: text.length > 0
                text: deleteQuestion.errorText
            }
        }
    }
}
