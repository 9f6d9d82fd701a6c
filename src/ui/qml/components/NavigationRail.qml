pragma ComponentBehavior: Bound
import QtQuick
import Plotwright

// Material 3 navigation rail: 80 px wide, every label always shown, the chosen destination marked
// by a 56×32 pill in secondaryContainer. Tab reaches the chosen destination; Up and Down (Home,
// End) move the focus between destinations, Space, Enter and Return activate the focused one.
Rectangle {
    id: rail

    // Each destination: { icon: "<icon name>", label: "<text>" }.
    property var destinations: []
    property int currentIndex: 0
    signal activated(int index)

    // Moves the keyboard focus to destination `index` (wrapping around the ends).
    function focusDestination(index: int) {
        const count = repeater.count;
        if (count === 0)
            return;
        const item = repeater.itemAt(((index % count) + count) % count);
        if (item)
            item.forceActiveFocus(Qt.TabFocusReason);
    }

    implicitWidth: 80
    color: Theme.surface
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Navigation"

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        spacing: 12
        Repeater {
            id: repeater
            model: rail.destinations
            delegate: NavigationDestination {
                id: destination
                required property int index
                required property var modelData
                objectName: "rail-destination-" + index
                width: 80
                height: 56 + Math.max(0, labelImplicitHeight - 16)
                pillWidth: 56
                labelWidth: 76
                wrapLabel: true
                iconName: modelData.icon
                text: modelData.label
                shortcut: modelData.shortcut || ""
                // With no valid current index the first destination is the Tab stop.
                selected: rail.currentIndex === index
                focusPolicy: selected || (index === 0 && (rail.currentIndex < 0 || rail.currentIndex >= repeater.count))
                             ? Qt.TabFocus : Qt.NoFocus
                onClicked: rail.activated(index)
                Keys.onUpPressed: rail.focusDestination(index - 1)
                Keys.onDownPressed: rail.focusDestination(index + 1)
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Home) {
                        rail.focusDestination(0);
                        event.accepted = true;
                    } else if (event.key === Qt.Key_End) {
                        rail.focusDestination(repeater.count - 1);
                        event.accepted = true;
                    }
                }
            }
        }
    }
}
