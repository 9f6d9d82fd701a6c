pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Plotwright

// Material 3 standard icon button: a 40 px circle holding a 24 px icon, with an optional tooltip
// that also names the button for assistive technology. The tooltip shows on hover and on keyboard
// focus; Space, Enter and Return press the button.
T.Button {
    id: control

    property string iconName
    property string tooltip
    // The keyboard shortcut of the button's action ("Ctrl+H"), shown after the tooltip.
    property string shortcut
    property color iconColor: Theme.onSurfaceVariant

    implicitWidth: 40
    implicitHeight: 40
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: tooltip.length > 0 ? tooltip : text
    Accessible.description: shortcut
    Keys.onReturnPressed: event => {
        if (!event.isAutoRepeat)
            control.clicked();
    }
    Keys.onEnterPressed: event => {
        if (!event.isAutoRepeat)
            control.clicked();
    }

    contentItem: Item {
        MaterialIcon {
            anchors.centerIn: parent
            name: control.iconName
            color: control.iconColor
            opacity: control.enabled ? 1 : 0.38
        }
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: control.iconName.length === 0
            text: control.text
            font: Typography.titleMedium
            color: control.iconColor
            opacity: control.enabled ? 1 : 0.38
        }
    }
    background: Rectangle {
        radius: 20
        color: "transparent"
        StateLayer {
            radius: 20
            color: control.iconColor
            hovered: control.hovered
            pressed: control.pressed
        }
    }

    FocusRing {
        shown: control.visualFocus
        controlRadius: 20
    }

    // Made the first time it is wanted: a tooltip is a pop-up with items of its own, and most
    // buttons on a page are never hovered.
    readonly property bool tooltipWanted: tooltip.length > 0 && (hovered || visualFocus)
    property PlainTooltip tooltipItem: null
    onTooltipWantedChanged: {
        if (tooltipWanted && !tooltipItem)
            tooltipItem = tooltipComponent.createObject(control) as PlainTooltip;
    }
    Component {
        id: tooltipComponent
        PlainTooltip {
            text: control.shortcut.length > 0 ? control.tooltip + " (" + control.shortcut + ")" : control.tooltip
            visible: control.tooltipWanted
        }
    }
}
