import QtQuick
import QtQuick.Layouts
import Plotwright

// The home: top bar, navigation (rail when the window is at least 760 px wide, bottom bar below)
// and one page per catalog section plus Settings. A page is built when it is first shown (building
// the hidden ones held up the first frame) and kept alive while hidden from then on.
LocalDataScope {
    id: home

    required property LocalDataModel local
    property int selectedIndex: 0
    // True while another page (the saved calculations) is shown over the home.
    property bool covered: false
    readonly property bool wide: width >= 760
    readonly property var sections: Catalog.sections
    signal openHistory()

    objectName: "home"
    controller: local

    function destinations(longTitles: bool): var {
        const list = home.sections.map(section => ({
            icon: section.icon,
            label: longTitles ? section.title : section.shortTitle
        }));
        list.push({ icon: "settings", label: "Settings" });
        return list;
    }

    Component.onCompleted: {
        if (!local.ready)
            local.initialize();
    }

    TopAppBar {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Plotwright"
        actionsRightMargin: 12
        actions: [
            IconButton {
                objectName: "historyButton"
                anchors.verticalCenter: parent.verticalCenter
                iconName: "history"
                tooltip: "Saved calculations"
                onClicked: home.openHistory()
            },
            AssistChip {
                objectName: "offlineChip"
                interactive: false
                anchors.verticalCenter: parent.verticalCenter
                text: "OFFLINE ONLY"
            }
        ]
    }

    NavigationRail {
        id: rail
        objectName: "rail"
        visible: home.wide
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: 80
        destinations: home.destinations(true)
        currentIndex: home.selectedIndex
        onActivated: index => home.selectedIndex = index
    }

    Rectangle {
        objectName: "railDivider"
        visible: home.wide
        x: rail.width
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: 1
        color: Theme.outlineVariant
    }

    // One page area for both layouts, so pages keep their state when the window crosses 760 px.
    StackLayout {
        id: pages
        objectName: "pages"
        x: home.wide ? rail.width + 1 : 0
        anchors.top: topBar.bottom
        anchors.bottom: home.wide ? parent.bottom : bar.top
        width: home.width - x
        currentIndex: home.selectedIndex

        Repeater {
            model: home.sections
            delegate: PageLoader {
                id: pageLoader
                required property int index
                required property var modelData
                objectName: "page-" + modelData.title
                sourceComponent: modelData.isBasic ? keypadPage : workbenchPage

                // qmllint disable unqualified
                shown: home.selectedIndex === pageLoader.index
                Component {
                    id: keypadPage
                    BasicKeypadPage {
                        active: home.selectedIndex === pageLoader.index && !home.covered
                    }
                }
                Component {
                    id: workbenchPage
                    CalculatorWorkbenchPage {
                        sectionIndex: pageLoader.index
                        windowWidth: home.width
                    }
                }
                // qmllint enable unqualified
            }
        }

        PageLoader {
            objectName: "page-Settings"
            shown: home.selectedIndex === home.sections.length
            sourceComponent: SettingsPage {}
        }
    }

    // Inactive until its page is first shown, active from then on.
    component PageLoader: Loader {
        property bool shown: false
        active: false
        onShownChanged: {
            if (shown)
                active = true;
        }
        Component.onCompleted: {
            if (shown)
                active = true;
        }
    }

    NavigationBar {
        id: bar
        objectName: "navigationBar"
        visible: !home.wide
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: home.wide ? 0 : 80
        destinations: home.destinations(false)
        currentIndex: home.selectedIndex
        onActivated: index => home.selectedIndex = index
    }
}
