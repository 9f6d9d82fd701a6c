import QtQuick
import Plotwright

// Icon and label of a button, centred in the space the button gives it.
Item {
    id: content

    property string iconName
    property string text
    property font font
    property color color
    property bool dimmed: false

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        MaterialIcon {
            visible: content.iconName.length > 0
            name: content.iconName
            size: 18
            color: content.color
            opacity: content.dimmed ? 0.38 : 1
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            textFormat: Text.PlainText
            text: content.text
            font: content.font
            color: content.color
            opacity: content.dimmed ? 0.38 : 1
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
