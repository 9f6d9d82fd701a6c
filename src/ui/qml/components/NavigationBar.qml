pragma ComponentBehavior: Bound
import QtQuick
import Plotwright

// Material 3 navigation bar: 80 px high, the chosen destination marked by a 64×32 pill. Tab
// reaches the chosen destination; Left and Right (Home, End) move the focus between destinations,
// Space, Enter and Return activate the focused one.
Rectangle {
    id: bar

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

    implicitHeight: 80
    color: Theme.surfaceContainer
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Navigation"

    Row {
        anchors.fill: parent
        Repeater {
            id: repeater
            model: bar.destinations
            delegate: NavigationDestination {
                id: destination
                required property int index
                required property var modelData
                objectName: "bar-destination-" + index
                width: bar.width / Math.max(1, repeater.count)
                height: bar.height
                pillWidth: 64
                pillY: 12
                labelWidth: width - 4
                wrapLabel: false
                iconName: modelData.icon
                text: modelData.label
                shortcut: modelData.shortcut || ""
                // With no valid current index the first destination is the Tab stop.
                selected: bar.currentIndex === index
                focusPolicy: selected || (index === 0 && (bar.currentIndex < 0 || bar.currentIndex >= repeater.count))
                             ? Qt.TabFocus : Qt.NoFocus
                onClicked: bar.activated(index)
                Keys.onLeftPressed: bar.focusDestination(index - 1)
                Keys.onRightPressed: bar.focusDestination(index + 1)
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Home) {
                        bar.focusDestination(0);
                        event.accepted = true;
                    } else if (event.key === Qt.Key_End) {
                        bar.focusDestination(repeater.count - 1);
                        event.accepted = true;
                    }
                }
            }
        }
    }
}
