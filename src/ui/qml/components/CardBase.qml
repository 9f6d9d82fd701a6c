import QtQuick
import QtQuick.Templates as T
import Plotwright

// Material 3 card container with 12 px corners; the variants pick colour, border and shadow.
T.Pane {
    id: control

    property color containerColor: Theme.surfaceContainerHighest
    property color borderColor: "transparent"
    property bool raised: false

    padding: 16
    // The template has no size of its own: the card is as tall as its content plus padding.
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    background: Item {
        Rectangle {
            // A soft one-level shadow for the elevated variant.
            visible: control.raised
            anchors.fill: parent
            anchors.topMargin: 1
            anchors.bottomMargin: -2
            radius: 12
            color: Theme.cardShadow
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: control.containerColor
            border.width: control.borderColor.a > 0 ? 1 : 0
            border.color: control.borderColor
        }
    }
}
