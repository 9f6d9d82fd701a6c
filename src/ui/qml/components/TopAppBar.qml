import QtQuick
import Plotwright

// Material 3 small top app bar: 64 px, title in title-large (22 px), optional back arrow and
// trailing actions.
Rectangle {
    id: bar

    property string title
    property bool showBack: false
    property string backShortcut
    property alias actions: actionRow.data
    property int actionsRightMargin: 4
    signal backClicked()

    implicitHeight: 64
    color: Theme.surface

    IconButton {
        id: back
        objectName: "back"
        visible: bar.showBack
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        iconName: "arrow_back"
        iconColor: Theme.onSurface
        tooltip: "Back"
        shortcut: bar.backShortcut
        onClicked: bar.backClicked()
    }
    Text {
        textFormat: Text.PlainText
        objectName: "topBarTitle"
        anchors.left: bar.showBack ? back.right : parent.left
        anchors.leftMargin: bar.showBack ? 4 : 16
        anchors.right: actionRow.left
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        font: Typography.titleLarge
        color: Theme.onSurface
        elide: Text.ElideRight
    }
    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: bar.actionsRightMargin
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
