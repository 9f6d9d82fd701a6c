pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Plotwright

// One destination of the navigation rail or bar: an icon in a 32 px high pill (secondaryContainer
// when selected) above its label. A button read as a page tab named by its label, checked while
// selected. Only the selected destination is a Tab stop; the rail or bar moves the focus between
// destinations with the arrow keys. Space, Enter and Return activate it (clicked()). The focus
// ring surrounds the pill.
T.AbstractButton {
    id: destination

    property string iconName
    // Shown with the label in a tooltip ("Ctrl+1").
    property string shortcut
    property bool selected: false
    property int pillWidth: 56
    property int pillY: 0
    // The rail wraps long labels onto more lines; the bar cuts them with an ellipsis.
    property bool wrapLabel: true
    property int labelWidth: width - 4
    readonly property real labelImplicitHeight: label.implicitHeight

    checkable: false
    checked: selected
    hoverEnabled: true
    focusPolicy: selected ? Qt.TabFocus : Qt.NoFocus
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.selectable: true
    Accessible.selected: selected
    Keys.onReturnPressed: event => {
        if (!event.isAutoRepeat)
            destination.clicked();
    }
    Keys.onEnterPressed: event => {
        if (!event.isAutoRepeat)
            destination.clicked();
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    Rectangle {
        id: pill
        anchors.horizontalCenter: parent.horizontalCenter
        y: destination.pillY
        width: destination.pillWidth
        height: 32
        radius: 16
        color: destination.selected ? Theme.secondaryContainer : "transparent"
        StateLayer {
            radius: 16
            color: Theme.onSurface
            hovered: destination.hovered
            pressed: destination.pressed
        }
        MaterialIcon {
            anchors.centerIn: parent
            name: destination.iconName
            color: destination.selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
        }
        FocusRing {
            shown: destination.visualFocus
            controlRadius: 16
        }
    }
    Text {
        id: label
        textFormat: Text.PlainText
        anchors.top: pill.bottom
        anchors.topMargin: 4
        anchors.horizontalCenter: parent.horizontalCenter
        width: destination.labelWidth
        horizontalAlignment: Text.AlignHCenter
        wrapMode: destination.wrapLabel ? Text.Wrap : Text.NoWrap
        elide: destination.wrapLabel ? Text.ElideNone : Text.ElideRight
        text: destination.text
        font: Typography.labelMedium
        color: destination.selected ? Theme.onSurface : Theme.onSurfaceVariant
    }

    // Made the first time it is wanted (see IconButton).
    readonly property bool tooltipWanted: shortcut.length > 0 && (hovered || visualFocus)
    property PlainTooltip tooltipItem: null
    onTooltipWantedChanged: {
        if (tooltipWanted && !tooltipItem)
            tooltipItem = tooltipComponent.createObject(destination) as PlainTooltip;
    }
    Component {
        id: tooltipComponent
        PlainTooltip {
            text: destination.text + " (" + destination.shortcut + ")"
            visible: destination.tooltipWanted
        }
    }
}
