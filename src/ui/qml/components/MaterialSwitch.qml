import QtQuick
import QtQuick.Templates as T
import Plotwright

// Material 3 switch: 52×32 track; a 16 px outlined handle when off, 24 px when on.
T.Switch {
    id: control

    implicitWidth: 52
    implicitHeight: 32
    padding: 0
    hoverEnabled: true

    indicator: Rectangle {
        width: 52
        height: 32
        radius: 16
        opacity: control.enabled ? 1 : 0.38
        color: control.checked ? Theme.primary : Theme.surfaceContainerHighest
        border.width: control.checked ? 0 : 2
        border.color: Theme.outline
        Rectangle {
            readonly property int size: control.pressed ? 28 : control.checked ? 24 : 16
            width: size
            height: size
            radius: size / 2
            x: control.checked ? parent.width - 4 - size + (size - 24) / 2 : 8 - (size - 16) / 2
            anchors.verticalCenter: parent.verticalCenter
            color: control.checked ? Theme.onPrimary : Theme.outline
            Behavior on x {
                NumberAnimation { duration: 120 }
            }
        }
    }
    contentItem: Item {}
}
