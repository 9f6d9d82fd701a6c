pragma ComponentBehavior: Bound
import QtQuick
import Plotwright

// Material 3 navigation rail: 80 px wide, every label always shown, the chosen destination marked
// by a 56×32 pill in secondaryContainer.
Rectangle {
    id: rail

    // Each destination: { icon: "<icon name>", label: "<text>" }.
    property var destinations: []
    property int currentIndex: 0
    signal activated(int index)

    implicitWidth: 80
    color: Theme.surface

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        spacing: 12
        Repeater {
            model: rail.destinations
            delegate: Item {
                id: destination
                required property int index
                required property var modelData
                readonly property bool selected: rail.currentIndex === index
                objectName: "rail-destination-" + index
                width: 80
                height: 56 + Math.max(0, label.implicitHeight - 16)

                Rectangle {
                    id: pill
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 56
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
                    id: label
                    anchors.top: pill.bottom
                    anchors.topMargin: 4
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 76
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: destination.modelData.label
                    font: Typography.labelMedium
                    color: destination.selected ? Theme.onSurface : Theme.onSurfaceVariant
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: rail.activated(destination.index)
                }
            }
        }
    }
}
