import QtQuick
import Plotwright

// A titled group that expands and collapses its content; collapsed at first.
Column {
    id: section

    property string title
    property bool expanded: false
    default property alias content: body.data

    spacing: 0

    Rectangle {
        id: header
        objectName: "sectionHeader"
        width: section.width
        height: 56
        radius: 12
        color: "transparent"
        StateLayer {
            radius: 12
            color: Theme.onSurface
            hovered: area.containsMouse
            pressed: area.pressed
        }
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: icon.left
            anchors.verticalCenter: parent.verticalCenter
            text: section.title
            font: Typography.titleMedium
            color: Theme.onSurface
            elide: Text.ElideRight
        }
        MaterialIcon {
            id: icon
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: section.expanded ? "expand_less" : "expand_more"
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: section.expanded = !section.expanded
        }
    }
    Column {
        id: body
        width: section.width
        visible: section.expanded
    }
}
