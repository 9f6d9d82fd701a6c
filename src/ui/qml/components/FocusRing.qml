import QtQuick
import Plotwright

// Material 3 focus indicator: a 3 px outline in secondary, 2 px outside the item it is placed in
// (by default its parent), following that item's corner radius. It draws outside its parent's
// bounds and so never changes a layout. Bind `shown` to the control's visualFocus, so that it
// appears only for keyboard focus.
Item {
    id: ring

    property bool shown: false
    // Corner radius of the surrounded item; clamped to half its shorter side like a Rectangle's.
    property real controlRadius: 0
    readonly property int thickness: 3
    readonly property int offset: 2

    anchors.fill: parent
    anchors.margins: -(thickness + offset)
    visible: shown
    z: 100

    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        radius: ring.controlRadius > 0
                ? Math.min(ring.controlRadius, (Math.min(ring.width, ring.height) - 2 * (ring.thickness + ring.offset)) / 2)
                  + ring.thickness + ring.offset
                : 0
        color: "transparent"
        border.width: ring.thickness
        border.color: Theme.secondary
        antialiasing: true
    }
}
