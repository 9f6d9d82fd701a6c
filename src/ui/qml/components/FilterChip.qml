import QtQuick
import QtQuick.Templates as T
import Plotwright

// Material 3 filter chip: 32 px, 8 px corners; outlined when off, secondaryContainer with a
// leading check mark when on. `selected` is bound by the page, which flips it on clicked (Space,
// Enter and Return click); a focus ring shows keyboard focus.
T.Button {
    id: control

    property bool selected
    implicitHeight: 32
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    leftPadding: selected ? 8 : 16
    rightPadding: 16
    font: Typography.labelLarge
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected
    Keys.onReturnPressed: event => {
        if (!event.isAutoRepeat)
            control.clicked();
    }
    Keys.onEnterPressed: event => {
        if (!event.isAutoRepeat)
            control.clicked();
    }

    contentItem: Row {
        spacing: 8
        MaterialIcon {
            visible: control.selected
            anchors.verticalCenter: parent.verticalCenter
            name: "check"
            size: 18
            color: Theme.onSecondaryContainer
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
        }
    }
    background: Rectangle {
        implicitHeight: 32
        radius: 8
        color: control.selected ? Theme.secondaryContainer : "transparent"
        border.width: control.selected ? 0 : 1
        border.color: Theme.outline
        StateLayer {
            radius: 8
            color: control.selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
            hovered: control.hovered
            pressed: control.pressed
        }
    }

    FocusRing {
        shown: control.visualFocus
        controlRadius: 8
    }
}
