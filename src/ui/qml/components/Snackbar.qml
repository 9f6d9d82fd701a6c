import QtQuick
import QtQuick.Templates as T
import Plotwright

// Material 3 snackbar: a short message on inverseSurface near the bottom, gone after 4 s.
T.Popup {
    id: control

    property string text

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
    rightPadding: 16
    topPadding: 14
    bottomPadding: 14
    closePolicy: T.Popup.NoAutoClose

    contentItem: Text {
        objectName: "snackbarText"
        text: control.text
        font: Typography.bodyMedium
        color: Theme.inverseOnSurface
        wrapMode: Text.Wrap
    }
    background: Rectangle {
        radius: 4
        color: Theme.inverseSurface
    }
    Timer {
        id: hideTimer
        interval: 4000
        onTriggered: control.close()
    }
}
