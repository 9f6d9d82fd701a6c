import QtQuick
import QtQuick.Templates as T
import Plotwright

// Common shape of the Material 3 buttons: 40 px high, fully rounded, sentence-case label with an
// optional leading icon. The variants only choose colours and a border. Tab reaches it, Space,
// Enter and Return press it, and a focus ring shows keyboard focus.
T.Button {
    id: control

    property string iconName
    property color containerColor: "transparent"
    property color contentColor: Theme.primary
    property color borderColor: "transparent"

    implicitHeight: 40
    implicitWidth: Math.max(64, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: iconName.length > 0 ? 16 : 24
    rightPadding: 24
    font: Typography.labelLarge
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Keys.onReturnPressed: event => {
        if (!event.isAutoRepeat)
            control.clicked();
    }
    Keys.onEnterPressed: event => {
        if (!event.isAutoRepeat)
            control.clicked();
    }

    contentItem: ButtonContent {
        iconName: control.iconName
        text: control.text
        font: control.font
        color: control.enabled ? control.contentColor : Theme.onSurface
        dimmed: !control.enabled
    }

    background: Rectangle {
        implicitHeight: 40
        radius: height / 2
        color: control.enabled ? control.containerColor
                               : (control.containerColor.a > 0 ? Theme.disabledContainer : "transparent")
        border.width: control.borderColor.a > 0 ? 1 : 0
        border.color: control.enabled ? control.borderColor : Theme.disabledOutline
        StateLayer {
            radius: height / 2
            color: control.contentColor
            hovered: control.hovered
            pressed: control.pressed
        }
    }

    FocusRing {
        shown: control.visualFocus
        controlRadius: control.height / 2
    }
}
