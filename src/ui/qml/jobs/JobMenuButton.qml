pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Plotwright

// The top bar's job: shows the job new calculations are added to ("No job" by default) and opens
// a menu to make a new job, edit or open the current one, switch to another, or close it. The
// page the user is on stays as it is.
TextButton {
    id: button

    readonly property alias viewModel: vm
    signal openSheet()

    objectName: "jobButton"
    iconName: vm.hasCurrent ? "work" : "work_outline"
    text: vm.currentName
    contentColor: vm.hasCurrent ? Theme.primary : Theme.onSurfaceVariant
    Accessible.name: "Job: " + vm.currentName
    Accessible.description: vm.hasCurrent ? vm.currentLines + " lines; calculations are added to it" : "Calculations are not added to a job"
    onClicked: menu.open()

    // The longest job name does not push the bar's other actions away.
    implicitWidth: Math.min(260, implicitContentWidth + leftPadding + rightPadding)

    JobMenuViewModel {
        id: vm
    }

    PlainTooltip {
        text: vm.hasCurrent ? "Job: calculations are added to " + vm.currentName : "Job: calculations are not added to a job"
        visible: (button.hovered || button.visualFocus) && !menu.opened
    }

    // Made afresh for every use (its texts go with it).
    function showDialog(editing: bool) {
        dialogComponent.createObject(button, { editing: editing });
    }
    Component {
        id: dialogComponent
        JobDialog {
            viewModel: vm
        }
    }

    T.Menu {
        id: menu
        objectName: "jobMenu"
        // Right-aligned under the button, never wider than the window; set from sizes that the
        // menu's own placement does not change (binding x to the menu's width loops when the window
        // is narrow).
        readonly property real menuWidth: Math.min(300, Math.max(200, (button.Window.window ? button.Window.window.width : 300) - 16))
        y: button.height + 4
        x: button.width - menuWidth
        margins: 8
        implicitWidth: menuWidth
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        topPadding: 8
        bottomPadding: 8
        onOpened: currentIndex = 0
        contentItem: ListView {
            implicitHeight: contentHeight
            model: menu.contentModel
            interactive: false
            clip: true
            currentIndex: menu.currentIndex
        }
        background: Rectangle {
            radius: 4
            color: Theme.surfaceContainer
            border.width: 1
            border.color: Theme.outlineVariant
        }

        JobMenuItem {
            objectName: "jobMenuNew"
            text: "New job…"
            enabled: vm.ready
            onChosen: button.showDialog(false)
        }
        JobMenuItem {
            objectName: "jobMenuSheet"
            shown: vm.hasCurrent
            text: "Open job sheet"
            onChosen: button.openSheet()
        }
        JobMenuItem {
            objectName: "jobMenuEdit"
            shown: vm.hasCurrent
            enabled: vm.ready
            text: "Edit job details…"
            onChosen: button.showDialog(true)
        }
        JobMenuItem {
            objectName: "jobMenuClose"
            shown: vm.hasCurrent
            enabled: vm.ready
            text: "Close job (No job)"
            onChosen: vm.closeJob()
        }
    }
    // One entry per job, after the fixed ones; the current job is marked.
    Instantiator {
        model: vm.jobNames
        delegate: JobMenuItem {
            required property int index
            required property string modelData
            objectName: "jobMenuJob-" + index
            text: (index === vm.currentIndex ? "✓ " : "    ") + modelData
            Accessible.name: modelData + (index === vm.currentIndex ? ", current job" : "")
            enabled: vm.ready
            onChosen: vm.switchTo(index)
        }
        onObjectAdded: (index, object) => menu.insertItem(4 + index, object as T.MenuItem)
        onObjectRemoved: (index, object) => menu.removeItem(object as T.MenuItem)
    }

    component JobMenuItem: T.MenuItem {
        id: entry
        property bool shown: true
        signal chosen()
        function choose() {
            menu.close();
            entry.chosen();
        }
        visible: shown
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: shown ? 48 : 0
        height: implicitHeight
        width: menu.width
        leftPadding: 12
        rightPadding: 12
        hoverEnabled: true
        Accessible.role: Accessible.MenuItem
        Accessible.name: text
        onTriggered: entry.choose()
        Keys.onReturnPressed: entry.choose()
        Keys.onEnterPressed: entry.choose()
        contentItem: Text {
            textFormat: Text.PlainText
            text: entry.text
            font: Typography.bodyLarge
            color: entry.enabled ? Theme.onSurface : Theme.disabledContent
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            color: "transparent"
            StateLayer {
                color: Theme.onSurface
                hovered: entry.hovered || entry.highlighted
                pressed: entry.pressed
            }
        }
    }
}
