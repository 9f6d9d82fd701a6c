import QtQuick
import QtQuick.Templates as T
import Plotwright

// Common shape of the Material 3 buttons: 40 px high, fully rounded, sentence-case label with an
// optional leading icon. The variants only choose colours and a border.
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
                               : (control.containerColor.a > 0 ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g,
                                                                         Theme.onSurface.b, 0.12)
                                                               : "transparent")
        border.width: control.borderColor.a > 0 ? 1 : 0
        border.color: control.enabled ? control.borderColor
                                      : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
        StateLayer {
            radius: height / 2
            color: control.contentColor
            hovered: control.hovered
            pressed: control.pressed
        }
    }
}
