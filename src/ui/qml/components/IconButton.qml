import QtQuick
import QtQuick.Templates as T
import Plotwright

// Material 3 standard icon button: a 40 px circle holding a 24 px icon, with an optional tooltip.
T.Button {
    id: control

    property string iconName
    property string tooltip
    property color iconColor: Theme.onSurfaceVariant

    implicitWidth: 40
    implicitHeight: 40
    hoverEnabled: true
    Accessible.name: tooltip.length > 0 ? tooltip : text

    contentItem: Item {
        MaterialIcon {
            anchors.centerIn: parent
            name: control.iconName
            color: control.iconColor
            opacity: control.enabled ? 1 : 0.38
        }
        Text {
            anchors.centerIn: parent
            visible: control.iconName.length === 0
            text: control.text
            font: Typography.titleMedium
            color: control.iconColor
            opacity: control.enabled ? 1 : 0.38
        }
    }
    background: Rectangle {
        radius: 20
        color: "transparent"
        StateLayer {
            radius: 20
            color: control.iconColor
            hovered: control.hovered
            pressed: control.pressed
        }
    }

    PlainTooltip {
        text: control.tooltip
        visible: control.tooltip.length > 0 && control.hovered
    }
}
