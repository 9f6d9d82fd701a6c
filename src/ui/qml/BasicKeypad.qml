import QtQuick
import Plotwright

// The page of the Basic section. `active` is true while the home shows it.
Rectangle {
    id: keypad

    property bool active: false

    objectName: "basicKeypad"
    color: Theme.surface

    Text {
        objectName: "keypadTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 20
        text: "Basic Calculator"
        font: Typography.headlineSmall
        color: Theme.onSurface
    }
}
