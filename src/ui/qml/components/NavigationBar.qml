pragma ComponentBehavior: Bound
import QtQuick
import Plotwright

// Material 3 navigation bar: 80 px high, the chosen destination marked by a 64×32 pill.
Rectangle {
    id: bar

    // Each destination: { icon: "<icon name>", label: "<text>" }.
    property var destinations: []
    property int currentIndex: 0
    signal activated(int index)

    implicitHeight: 80
    color: Theme.surfaceContainer

    Row {
        anchors.fill: parent
        Repeater {
            id: repeater
            model: bar.destinations
            delegate: Item {
                id: destination
                required property int index
                required property var modelData
                readonly property bool selected: bar.currentIndex === index
                objectName: "bar-destination-" + index
                width: bar.width / Math.max(1, repeater.count)
                height: bar.height

                Rectangle {
                    id: pill
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 12
                    width: 64
                    height: 32
                    radius: 16
                    color: destination.selected ? Theme.secondaryContainer : "transparent"
                    StateLayer {
                        radius: 16
                        color: Theme.onSurface
                        hovered: area.containsMouse
                        pressed: area.pressed
                    }
                    MaterialIcon {
                        anchors.centerIn: parent
                        name: destination.modelData.icon
                        color: destination.selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
                    }
                }
                Text {
                    anchors.top: pill.bottom
                    anchors.topMargin: 4
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width - 4
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: destination.modelData.label
                    font: Typography.labelMedium
                    color: destination.selected ? Theme.onSurface : Theme.onSurfaceVariant
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: bar.activated(destination.index)
                }
            }
        }
    }
}
