pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Plotwright

// The edit dialog of one material (an empty key adds one). Made afresh for every edit, it opens
// itself and is destroyed once closed, so its texts go with it. Save keeps it open with the
// message under the fields until the view model accepts the values.
ModalDialog {
    id: dialog

    required property MaterialSettingsViewModel viewModel
    required property string materialKey
    property string errorText

    objectName: "materialEditDialog"
    title: viewModel.dialogTitle(materialKey)
    acceptText: "Save"

    // The field of the preset value at `position` in valueLabels.
    function valueField(position: int): OutlinedTextField {
        return values.itemAt(position) as OutlinedTextField;
    }

    function save() {
        const texts = [];
        for (let i = 0; i < values.count; ++i)
            texts.push(dialog.valueField(i).text);
        dialog.errorText = dialog.viewModel.save(dialog.materialKey, nameField.text, texts);
        if (dialog.errorText.length === 0)
            dialog.close();
    }

    footer: DialogFooter {
        confirmText: "Save"
        onCancelled: dialog.reject()
        onConfirmed: dialog.save()
    }

    Component.onCompleted: open()
    // A built-in material's name cannot change: typing starts in the first figure.
    onOpened: (nameField.readOnly ? dialog.valueField(0) : nameField).forceActiveFocus()
    onClosed: Qt.callLater(dialog.destroy)

    ColumnLayout {
        spacing: 12

        OutlinedTextField {
            id: nameField
            objectName: "materialNameField"
            // A layout decides its own implicit width: the dialog's width is set here.
            Layout.preferredWidth: 360
            Layout.fillWidth: true
            Layout.topMargin: 8
            label: "Material name"
            labelBackground: Theme.surfaceContainerHigh
            text: dialog.viewModel.nameOf(dialog.materialKey)
            readOnly: !dialog.viewModel.nameEditable(dialog.materialKey)
            onAccepted: dialog.save()
        }
        Repeater {
            id: values
            model: dialog.viewModel.valueLabels
            delegate: OutlinedTextField {
                required property int index
                required property string modelData
                objectName: "materialValue-" + index
                Layout.fillWidth: true
                label: modelData
                labelBackground: Theme.surfaceContainerHigh
                text: dialog.viewModel.valueTexts(dialog.materialKey)[index]
                inputMethodHints: Qt.ImhPreferNumbers  // numbers first; units and sums are typed too
                onAccepted: dialog.save()
            }
        }
        BodyText {
            objectName: "materialDialogError"
            visible: dialog.errorText.length > 0
            // Wraps within the fields' width: a message never widens the dialog under the pointer.
            Layout.preferredWidth: 0
            Layout.fillWidth: true
            text: dialog.errorText
            color: Theme.onSurface
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
