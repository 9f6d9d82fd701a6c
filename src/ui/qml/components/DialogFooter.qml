import QtQuick
import Plotwright

// The actions row of a dialog, laid out at its right as Material 3 asks: a text button that
// cancels and a filled button that confirms. ModalDialog uses one as its footer; a dialog can set
// its own, e.g. footer: DialogFooter { confirmText: "Clear history"; onConfirmed: dialog.accept();
// onCancelled: dialog.reject() }. The buttons are reachable as cancelButton and confirmButton
// (cancelButton.objectName: "…" names them for tests). An empty cancelText hides the cancel button.
Item {
    id: footer

    property string cancelText: "Cancel"
    property string confirmText: "OK"
    property bool confirmEnabled: true
    readonly property alias cancelButton: cancel
    readonly property alias confirmButton: confirm
    signal cancelled()
    signal confirmed()

    implicitWidth: row.implicitWidth + 48
    implicitHeight: 64

    Row {
        id: row
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        TextButton {
            id: cancel
            objectName: "dialogCancel"
            visible: footer.cancelText.length > 0
            text: footer.cancelText
            onClicked: footer.cancelled()
        }
        FilledButton {
            id: confirm
            objectName: "dialogConfirm"
            enabled: footer.confirmEnabled
            text: footer.confirmText
            onClicked: footer.confirmed()
        }
    }
}
