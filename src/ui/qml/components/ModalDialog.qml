import QtQuick
import QtQuick.Templates as T
import Plotwright

// Material 3 basic dialog: 28 px corners on surfaceContainerHigh, headline title, text buttons.
// accepted() / rejected() report the user's answer.
T.Dialog {
    id: control

    property string acceptText: "OK"
    property string rejectText: "Cancel"

    modal: true
    anchors.centerIn: T.Overlay.overlay
    implicitWidth: Math.min(560, Math.max(280, implicitContentWidth + leftPadding + rightPadding))
    implicitHeight: implicitHeaderHeight + implicitContentHeight + implicitFooterHeight + topPadding
                    + bottomPadding + spacing * 2
    padding: 24
    topPadding: 16
    spacing: 16
    closePolicy: T.Popup.CloseOnEscape

    header: Text {
        visible: control.title.length > 0
        topPadding: 24
        leftPadding: 24
        rightPadding: 24
        text: control.title
        font: Typography.headlineSmall
        color: Theme.onSurface
        wrapMode: Text.Wrap
    }
    footer: Item {
        implicitHeight: 64
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            TextButton {
                objectName: "dialogReject"
                visible: control.rejectText.length > 0
                text: control.rejectText
                onClicked: control.reject()
            }
            TextButton {
                objectName: "dialogAccept"
                text: control.acceptText
                onClicked: control.accept()
            }
        }
    }
    background: Rectangle {
        radius: 28
        color: Theme.surfaceContainerHigh
    }
    T.Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.32)
    }
}
