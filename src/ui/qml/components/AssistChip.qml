import QtQuick
import QtQuick.Templates as T
import Plotwright

// Material 3 assist chip: 32 px high, 8 px corners, outlined, label in label-large.
T.Button {
    id: control

    implicitHeight: 32
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    leftPadding: 16
    rightPadding: 16
    font: Typography.labelLarge
    hoverEnabled: true

    contentItem: Text {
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
    }
}
