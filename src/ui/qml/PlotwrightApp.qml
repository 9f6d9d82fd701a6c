pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Plotwright

// The application: owns the one local data controller of the run, applies the stored colour
// theme and shows the home, with the saved calculations page opened over it.
ApplicationWindow {
    id: app

    // Created with the application and released when it is torn down.
    readonly property LocalDataModel local: LocalDataModel {}

    width: 1280
    height: 720
    // Narrower than this, the bottom bar's five labels and the top bar's title and chip are cut.
    minimumWidth: 420
    minimumHeight: 480
    color: Theme.surface
    font.family: Typography.family

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
    Material.foreground: Theme.onSurface

    // Closing while the last save failed would lose what is not on disk: ask first.
    property bool quitConfirmed: false
    onClosing: close => {
        if (app.local.saveFailed && !app.quitConfirmed) {
            close.accepted = false;
            if (!app.quitDialog)
                app.quitDialog = quitDialogComponent.createObject(app.contentItem) as ModalDialog;
            app.quitDialog.open();
        }
    }

    // Built when it is first needed: the first frame does not show it.
    property ModalDialog quitDialog: null
    Component {
        id: quitDialogComponent
        ModalDialog {
            id: quitDialog
            objectName: "quitDialog"
            title: "Quit without saving?"
            contentItem: BodyText {
                text: "The last save failed, so calculations marked \u201cnot saved\u201d and recent settings are not on disk and will be lost.\n\n" + app.local.statusMessage
            }
            footer: DialogFooter {
                confirmText: "Quit"
                cancelButton.objectName: "quitCancel"
                confirmButton.objectName: "quitConfirm"
                onCancelled: quitDialog.reject()
                onConfirmed: {
                    quitDialog.accept();
                    app.quitConfirmed = true;
                    app.close();
                }
            }
        }
    }

    Binding {
        target: Theme
        property: "themeName"
        value: app.local.themeName
    }
    Binding {
        target: Theme
        property: "colorScheme"
        value: app.local.colorScheme
    }
    Component.onCompleted: Theme.askSystemAfterFirstFrame(app)

    StackView {
        id: stack
        objectName: "appStack"
        anchors.fill: parent
        // The item that had the keyboard when the saved calculations page opened gets it back.
        property Item focusBeforeHistory: null
        // Built in idle time after the first frame (or on its first opening, if that comes
        // first) and kept, like the home's pages: the stack does not destroy an item it was
        // handed.
        property Item historyItem: null
        // The job sheet, built on its first opening and kept.
        property Item jobSheetItem: null
        property var historyIncubator: null
        function historyPageItem(): Item {
            if (!stack.historyItem) {
                if (stack.historyIncubator) {
                    stack.historyIncubator.forceCompletion();
                    stack.historyItem = stack.historyIncubator.object;
                } else {
                    stack.historyItem = historyPage.createObject(stack, { visible: false });
                }
            }
            return stack.historyItem;
        }

        initialItem: PlotwrightHome {
            id: home
            local: app.local
            covered: stack.depth > 1
            onOpenHistory: {
                stack.focusBeforeHistory = app.activeFocusItem;
                stack.push(stack.historyPageItem());
            }
            onOpenJobSheet: {
                stack.focusBeforeHistory = app.activeFocusItem;
                if (!stack.jobSheetItem)
                    stack.jobSheetItem = jobSheetPage.createObject(stack, { visible: false });
                stack.push(stack.jobSheetItem);
            }
        }
    }

    // Once the first frame is on screen.
    Connections {
        target: app
        enabled: !stack.historyItem && !stack.historyIncubator
        function onFrameSwapped() {
            stack.historyIncubator = historyPage.incubateObject(stack, { visible: false });
        }
    }

    Component {
        id: jobSheetPage
        JobSheetPage {
            width: stack.width
            height: stack.height
            local: app.local
            onBack: {
                stack.pop();
                if (stack.focusBeforeHistory)
                    stack.focusBeforeHistory.forceActiveFocus(Qt.PopupFocusReason);
                stack.focusBeforeHistory = null;
            }
            onReopen: line => {
                stack.pop();
                stack.focusBeforeHistory = null;
                home.reopenJobLine(line);
            }
        }
    }

    Component {
        id: historyPage
        LocalHistoryPage {
            // Sized from the start (the stack sizes only what it is handed unsized), so that the
            // cards in sight are made in idle time rather than when the page opens.
            width: stack.width
            height: stack.height
            local: app.local
            onBack: {
                stack.pop();
                // As after a pop-up: a field gets the keyboard back with its text as it was.
                if (stack.focusBeforeHistory)
                    stack.focusBeforeHistory.forceActiveFocus(Qt.PopupFocusReason);
                stack.focusBeforeHistory = null;
            }
            onReuse: entry => {
                stack.pop();
                stack.focusBeforeHistory = null;
                home.reuse(entry);
            }
        }
    }
}
