import QtQuick
import QtQuick.Templates as T
import Plotwright

// Material 3 switch: 52×32 track; a 16 px outlined handle when off, 24 px when on. Its `text` is
// not drawn but names it for assistive technology (give it the label shown beside it). Tab reaches
// it, Space, Enter and Return flip it (toggled() as for a click), a focus ring shows keyboard focus.
T.Switch {
    id: control

    implicitWidth: 52
    implicitHeight: 32
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Keys.onReturnPressed: event => control.flipFromKey(event)
    Keys.onEnterPressed: event => control.flipFromKey(event)

    function flipFromKey(event: KeyEvent) {
        if (event.isAutoRepeat)
            return;
        control.toggle();
        control.toggled();
        control.clicked();
    }

    indicator: Rectangle {
        width: 52
        height: 32
        radius: 16
        opacity: control.enabled ? 1 : 0.38
        color: control.checked ? Theme.primary : Theme.surfaceContainerHighest
        border.width: control.checked ? 0 : 2
        border.color: Theme.outline
        Rectangle {
            readonly property int size: control.pressed ? 28 : control.checked ? 24 : 16
            width: size
            height: size
            radius: size / 2
            x: control.checked ? parent.width - 4 - size + (size - 24) / 2 : 8 - (size - 16) / 2
            anchors.verticalCenter: parent.verticalCenter
            color: control.checked ? Theme.onPrimary : Theme.outline
            Behavior on x {
                NumberAnimation { duration: 120 }
            }
        }
    }
    contentItem: Item {}

    FocusRing {
        shown: control.visualFocus
        controlRadius: 16
    }
}
