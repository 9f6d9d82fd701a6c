import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Plotwright

// Material 3 snackbar: a short message on inverseSurface near the bottom, gone after 4 s (10 s
// when it has an action). show(message) shows it; with `actionText` set, a text button in
// inversePrimary at its end runs actionTriggered() and closes it. The snackbar never takes the
// focus by itself; Tab reaches its action while it is shown.
T.Popup {
    id: control

    property string text
    property string actionText
    // How long it stays, in milliseconds.
    property int timeout: actionText.length > 0 ? 10000 : 4000
    signal actionTriggered()

    function show(message: string) {
        control.text = message;
        control.open();
        hideTimer.restart();
    }

    parent: T.Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 24 : 0
    width: Math.min(560, parent ? parent.width - 32 : 344)
    implicitHeight: Math.max(48, contentItem.implicitHeight + topPadding + bottomPadding)
    leftPadding: 16
    rightPadding: control.actionText.length > 0 ? 8 : 16
    topPadding: control.actionText.length > 0 ? 4 : 14
    bottomPadding: control.actionText.length > 0 ? 4 : 14
    closePolicy: T.Popup.NoAutoClose

    contentItem: RowLayout {
        spacing: 8
        Text {
            textFormat: Text.PlainText
            objectName: "snackbarText"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: control.text
            font: Typography.bodyMedium
            color: Theme.inverseOnSurface
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        TextButton {
            objectName: "snackbarAction"
            visible: control.actionText.length > 0
            Layout.alignment: Qt.AlignVCenter
            text: control.actionText
            contentColor: Theme.inversePrimary
            onClicked: {
                control.actionTriggered();
                control.close();
            }
        }
    }
    background: Rectangle {
        radius: 4
        color: Theme.inverseSurface
    }
    Timer {
        id: hideTimer
        interval: control.timeout
        onTriggered: control.close()
    }
}
