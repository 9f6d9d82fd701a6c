import QtQuick
import QtQuick.Templates as T
import Plotwright

// A titled group that expands and collapses its content; collapsed at first. The header is a
// button named by the title (its description says "Expanded" or "Collapsed": Qt 6.4's Accessible
// has no expanded state): Tab reaches it, a click, Space, Enter or Return toggle it.
Column {
    id: section

    property string title
    property bool expanded: false
    default property alias content: body.data

    spacing: 0

    T.AbstractButton {
        id: header
        objectName: "sectionHeader"
        width: section.width
        height: 56
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        text: section.title
        Accessible.role: Accessible.Button
        Accessible.name: section.title
        Accessible.description: section.expanded ? "Expanded" : "Collapsed"
        onClicked: section.expanded = !section.expanded
        Keys.onReturnPressed: event => {
            if (!event.isAutoRepeat)
                header.clicked();
        }
        Keys.onEnterPressed: event => {
            if (!event.isAutoRepeat)
                header.clicked();
        }

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
        background: Rectangle {
            radius: 12
            color: "transparent"
            StateLayer {
                radius: 12
                color: Theme.onSurface
                hovered: header.hovered
                pressed: header.pressed
            }
        }
        contentItem: Item {
            Text {
                textFormat: Text.PlainText
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: parent.right
                anchors.rightMargin: 40
                anchors.verticalCenter: parent.verticalCenter
                text: section.title
                font: Typography.titleMedium
                color: Theme.onSurface
                elide: Text.ElideRight
            }
            MaterialIcon {
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                name: section.expanded ? "expand_less" : "expand_more"
            }
        }
        FocusRing {
            shown: header.visualFocus
            controlRadius: 12
        }
    }
    Column {
        id: body
        width: section.width
        visible: section.expanded
    }
}
