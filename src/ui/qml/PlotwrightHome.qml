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
    signal openJobSheet()

    objectName: "home"
    controller: local

    function destinations(longTitles: bool): var {
        const list = home.sections.map((section, index) => ({
            icon: section.icon,
            label: longTitles ? section.title : section.shortTitle,
            shortcut: "Ctrl+" + (index + 1)
        }));
        list.push({ icon: "settings", label: "Settings", shortcut: "Ctrl+" + (list.length + 1) });
        return list;
    }

    // Ctrl+1 … Ctrl+5 choose the destinations, Ctrl+H opens the saved calculations and F1 (or
    // Ctrl+?) lists the shortcuts; not while a page covers the home.
    Shortcut {
        sequence: "Ctrl+1"
        enabled: !home.covered
        onActivated: home.showSection(0)
    }
    Shortcut {
        sequence: "Ctrl+2"
        enabled: !home.covered
        onActivated: home.showSection(1)
    }
    Shortcut {
        sequence: "Ctrl+3"
        enabled: !home.covered
        onActivated: home.showSection(2)
    }
    Shortcut {
        sequence: "Ctrl+4"
        enabled: !home.covered
        onActivated: home.showSection(3)
    }
    Shortcut {
        sequence: "Ctrl+5"
        enabled: !home.covered
        onActivated: home.showSection(4)
    }
    Shortcut {
        sequence: "Ctrl+H"
        enabled: !home.covered
        onActivated: home.openHistory()
    }
    Shortcut {
        // Ctrl+? arrives with Shift on most layouts.
        sequences: ["F1", "Ctrl+?", "Ctrl+Shift+?"]
        enabled: !home.covered
        onActivated: home.showShortcuts()
    }

    // Built on its first opening: the first frame does not show it.
    property ShortcutsSheet shortcutsSheet: null
    function showShortcuts() {
        if (!home.shortcutsSheet)
            home.shortcutsSheet = shortcutsSheetComponent.createObject(home) as ShortcutsSheet;
        home.shortcutsSheet.open();
    }
    Component {
        id: shortcutsSheetComponent
        ShortcutsSheet {}
    }

    // Once the first frame is on screen, the pages a user opens next (the keypad, Settings) are
    // built while the window is idle, so that their first visit is as quick as any other.
    property bool firstFrameDrawn: false
    Connections {
        target: home.Window.window
        enabled: !home.firstFrameDrawn
        function onFrameSwapped() {
            home.firstFrameDrawn = true;
        }
    }

    // A saved calculation opened again: its section's page shows it, ready to calculate.
    function reuse(entry: var) {
        const index = home.sections.findIndex(section => section.key === entry.sectionKey);
        if (index < 0)
            return;
        home.selectedIndex = index;
        const loader = pageRepeater.itemAt(index) as Loader;
        if (!loader)
            return;
        const keypad = loader.item as BasicKeypadPage;
        const workbench = loader.item as CalculatorWorkbenchPage;
        if (keypad)
            keypad.reuse(entry);
        else if (workbench)
            workbench.reuse(entry);
    }

    // A line of the current job opened again in its calculator, from the job sheet.
    function reopenJobLine(line: var) {
        if (line.sectionIndex === undefined || line.sectionIndex < 0)
            return;
        home.selectedIndex = line.sectionIndex;
        const loader = pageRepeater.itemAt(line.sectionIndex) as Loader;
        const workbench = loader ? loader.item as CalculatorWorkbenchPage : null;
        if (workbench)
            workbench.openJobLine(line);
    }

    Component.onCompleted: {
        if (!local.ready)
            local.initialize();
    }

    // Where the user left off: the shown destination is kept in the session record, and a
    // restored record shows its destination.
    function destinationKey(index: int): string {
        return index < home.sections.length ? home.sections[index].key : "settings";
    }
    onSelectedIndexChanged: home.local.session.section = home.destinationKey(home.selectedIndex)

    // Whether `item` is `ancestor` or inside it.
    function holds(ancestor: Item, item: Item): bool {
        for (let it = item; it; it = it.parent) {
            if (it === ancestor)
                return true;
        }
        return false;
    }

    // Hidden pages are kept, and a field keeps the keyboard while hidden: Enter would then run
    // the main action of a page out of sight. So when the keyboard is in a page other than the
    // shown one, it moves into the shown page: to the item that last had it there, else to the
    // page itself (Tab goes on to its first field). Focus on the navigation stays where it is.
    function focusShownPage() {
        const loader = home.shownLoader();
        const focused = home.Window.activeFocusItem;
        if (!loader || !focused || !home.holds(pages, focused) || home.holds(loader, focused))
            return;
        home.focusPage(loader, Qt.OtherFocusReason);
    }
    function shownLoader(): Loader {
        const index = home.selectedIndex;
        return index < home.sections.length ? pageRepeater.itemAt(index) as Loader : settingsLoader;
    }
    function focusPage(loader: Loader, reason: int) {
        // As PageLoader.build(): a build still running in idle time completes at once.
        loader.asynchronous = false;
        loader.active = true;
        loader.forceActiveFocus(reason);
        if (home.Window.activeFocusItem === loader && loader.item)
            (loader.item as Item).forceActiveFocus(reason);
    }
    // A section chosen by its shortcut takes the keyboard with it from wherever it was (the top
    // bar, the rail): the next keys are for that page, and Enter runs its calculation.
    function showSection(index: int) {
        home.selectedIndex = index;
        const loader = home.shownLoader();
        if (loader && !home.holds(loader, home.Window.activeFocusItem))
            home.focusPage(loader, Qt.ShortcutFocusReason);
    }
    Connections {
        target: home.local.session
        function onSectionChanged() {
            const key = home.local.session.section;
            const index = key === "settings" ? home.sections.length
                                             : home.sections.findIndex(section => section.key === key);
            if (index >= 0)
                home.selectedIndex = index;
        }
    }
    Binding {
        target: home.local.session
        property: "window"
        value: home.Window.window
    }

    TopAppBar {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Plotwright"
        actionsRightMargin: 12
        actions: [
            JobMenuButton {
                anchors.verticalCenter: parent.verticalCenter
                onOpenSheet: home.openJobSheet()
            },
            IconButton {
                objectName: "historyButton"
                anchors.verticalCenter: parent.verticalCenter
                iconName: "history"
                tooltip: "Saved calculations"
                shortcut: "Ctrl+H"
                onClicked: home.openHistory()
            },
            IconButton {
                objectName: "shortcutsButton"
                anchors.verticalCenter: parent.verticalCenter
                iconName: "keyboard"
                tooltip: "Keyboard shortcuts"
                shortcut: "F1"
                onClicked: home.showShortcuts()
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
        onCurrentIndexChanged: home.focusShownPage()

        Repeater {
            id: pageRepeater
            model: home.sections
            delegate: PageLoader {
                id: pageLoader
                required property int index
                required property var modelData
                objectName: "page-" + modelData.title
                sourceComponent: modelData.isBasic ? keypadPage : workbenchPage
                prebuilt: modelData.isBasic && home.firstFrameDrawn

                // qmllint disable unqualified
                shown: home.selectedIndex === pageLoader.index
                onFocusedWhileHidden: home.focusShownPage()
                Component {
                    id: keypadPage
                    BasicKeypadPage {
                        active: home.selectedIndex === pageLoader.index && !home.covered
                    }
                }
                Component {
                    id: workbenchPage
                    CalculatorWorkbenchPage {
                        sectionKey: pageLoader.modelData.key
                        windowWidth: home.width
                    }
                }
                // qmllint enable unqualified
            }
        }

        PageLoader {
            id: settingsLoader
            objectName: "page-Settings"
            shown: home.selectedIndex === home.sections.length
            onFocusedWhileHidden: home.focusShownPage()
            prebuilt: home.firstFrameDrawn
            sourceComponent: SettingsPage {}
        }
    }

    // Inactive until its page is first shown (or built ahead in idle time), active from then on.
    // A Loader is a focus scope: it remembers which of its items had the keyboard last.
    component PageLoader: Loader {
        property bool shown: false
        property bool prebuilt: false
        // The keyboard reached the page while it is hidden (given back on the way to another
        // page, say); the home moves it to the shown page.
        signal focusedWhileHidden()
        function build() {
            // Completes a build still running in idle time at once.
            asynchronous = false;
            active = true;
        }
        active: false
        onShownChanged: {
            if (shown)
                build();
        }
        onActiveFocusChanged: {
            if (activeFocus && !shown)
                focusedWhileHidden();
        }
        // Tab from the page itself (where the keyboard lands when the page changes) goes on to
        // the page's first control; left alone, Qt would start again at the window's first.
        Keys.onPressed: event => {
            const focused = Window.activeFocusItem;
            if ((focused !== this && focused !== item) || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier)))
                return;
            const back = event.key === Qt.Key_Backtab || (event.key === Qt.Key_Tab && (event.modifiers & Qt.ShiftModifier));
            if (!back && event.key !== Qt.Key_Tab)
                return;
            const next = focused.nextItemInFocusChain(!back);
            if (next) {
                next.forceActiveFocus(back ? Qt.BacktabFocusReason : Qt.TabFocusReason);
                event.accepted = true;
            }
        }
        onPrebuiltChanged: {
            if (prebuilt && !active) {
                asynchronous = true;
                active = true;
            }
        }
        Component.onCompleted: {
            if (shown)
                active = true;
        }
    }

    // Built only while the window is narrow.
    Loader {
        id: bar
        active: !home.wide
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: home.wide ? 0 : 80
        // qmllint disable unqualified
        sourceComponent: NavigationBar {
            objectName: "navigationBar"
            destinations: home.destinations(false)
            currentIndex: home.selectedIndex
            onActivated: index => home.selectedIndex = index
        }
        // qmllint enable unqualified
    }
}
