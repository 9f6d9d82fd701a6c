import QtQuick
import QtQuick.Templates as T
import Plotwright

// Material 3 basic dialog: 28 px corners on surfaceContainerHigh, headline title, and a
// DialogFooter (Cancel as a text button, the confirming action filled) built from rejectText,
// acceptText and acceptEnabled. accepted() / rejected() report the user's answer. It takes the
// keyboard focus when it opens, so Tab moves between its buttons; Escape cancels.
T.Dialog {
    id: control

    property string acceptText: "OK"
    property string rejectText: "Cancel"
    property bool acceptEnabled: true

    modal: true
    focus: true
    anchors.centerIn: T.Overlay.overlay
    implicitWidth: Math.min(560, Math.max(280, implicitContentWidth + leftPadding + rightPadding, implicitFooterWidth))
    implicitHeight: implicitHeaderHeight + implicitContentHeight + implicitFooterHeight + topPadding
                    + bottomPadding + spacing * 2
    padding: 24
    topPadding: 16
    spacing: 16
    closePolicy: T.Popup.CloseOnEscape

    header: Text {
        textFormat: Text.PlainText
        visible: control.title.length > 0
        topPadding: 24
        leftPadding: 24
        rightPadding: 24
        text: control.title
        font: Typography.headlineSmall
        color: Theme.onSurface
        wrapMode: Text.Wrap
    }
    footer: DialogFooter {
        cancelText: control.rejectText
        confirmText: control.acceptText
        confirmEnabled: control.acceptEnabled
        onCancelled: control.reject()
        onConfirmed: control.accept()
    }
    background: Rectangle {
        radius: 28
        color: Theme.surfaceContainerHigh
    }
    T.Overlay.modal: Rectangle {
        color: Theme.dialogScrim
    }
}
