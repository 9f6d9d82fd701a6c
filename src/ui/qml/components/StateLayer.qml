import QtQuick

// The translucent hover/press overlay of Material 3 interactive surfaces.
Rectangle {
    property bool hovered: false
    property bool pressed: false

    anchors.fill: parent
    opacity: pressed ? 0.12 : hovered ? 0.08 : 0
}
