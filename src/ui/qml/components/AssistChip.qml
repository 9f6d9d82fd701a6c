import QtQuick
import QtQuick.Templates as T
import Plotwright

// Material 3 assist chip: 32 px high, 8 px corners, outlined, label in label-large. Interactive by
// default (Tab reaches it, Space, Enter and Return press it, a focus ring shows keyboard focus);
// with `interactive: false` it is a static label: no focus, no hover, read as text.
T.Button {
    id: control

    property bool interactive: true

    implicitHeight: 32
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    leftPadding: 16
    rightPadding: 16
    font: Typography.labelLarge
    hoverEnabled: interactive
    focusPolicy: interactive ? Qt.StrongFocus : Qt.NoFocus
    Accessible.role: interactive ? Accessible.Button : Accessible.StaticText
    Accessible.name: text
    Keys.onReturnPressed: event => {
        if (!event.isAutoRepeat && control.interactive)
            control.clicked();
    }
    Keys.onEnterPressed: event => {
        if (!event.isAutoRepeat && control.interactive)
            control.clicked();
    }

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: Theme.onSurface
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
    }
    background: Rectangle {
        implicitHeight: 32
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: Theme.outline
        StateLayer {
            radius: 8
            color: Theme.onSurfaceVariant
            hovered: control.interactive && control.hovered
            pressed: control.interactive && control.pressed
        }
    }

    FocusRing {
        shown: control.visualFocus
        controlRadius: 8
    }
}
