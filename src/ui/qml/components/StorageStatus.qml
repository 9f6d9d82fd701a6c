import QtQuick
import QtQuick.Layouts
import Plotwright

// A page's storage status line with what the user can do about it, where they are looking: while
// storage is unavailable or read-only (another program holds the data folder), the data folder's
// path with Retry and Open data folder; after a recovery from the backup, the name the damaged
// copy was kept as and Dismiss; after the full history was kept in a copy, Open data folder and
// Dismiss. `text` is the line the page shows (its own wording while loading); `local` the run's
// controller.
ColumnLayout {
    id: root

    property string text
    property LocalDataModel local: null
    // Error colour for trouble; a plain line for the keypad's quieter status.
    property bool asError: true

    readonly property bool unavailable: local !== null && local.unavailable
    readonly property bool recovered: local !== null && local.recovered
    readonly property bool readOnly: local !== null && local.readOnly && !local.unavailable
    readonly property bool historyKept: local !== null && local.historyKept
    // Trouble that Retry may mend once its cause is gone.
    readonly property bool blocked: unavailable || readOnly

    visible: text.length > 0
    spacing: 4

    ErrorText {
        objectName: root.objectName + "-message"
        Layout.fillWidth: true
        text: root.text
        color: root.asError ? Theme.error : Theme.onSurfaceVariant
    }
    BodyText {
        objectName: root.objectName + "-folder"
        visible: (root.blocked || root.historyKept) && root.local.dataFolder.length > 0
        Layout.fillWidth: true
        text: visible ? "Data folder: " + root.local.dataFolder : ""
    }
    BodyText {
        objectName: root.objectName + "-setAside"
        visible: root.recovered && root.local.setAsideName.length > 0
        Layout.fillWidth: true
        text: visible ? "The damaged file was kept as " + root.local.setAsideName + "." : ""
    }
    Flow {
        visible: root.blocked || root.recovered || root.historyKept
        Layout.fillWidth: true
        spacing: 8
        TextButton {
            objectName: root.objectName + "-retry"
            visible: root.blocked
            text: "Retry"
            iconName: "refresh"
            onClicked: root.local.retry()
        }
        TextButton {
            objectName: root.objectName + "-openFolder"
            visible: (root.blocked || root.historyKept) && root.local.dataFolder.length > 0
            text: "Open data folder"
            iconName: "folder_open"
            onClicked: root.local.openDataFolder()
        }
        TextButton {
            objectName: root.objectName + "-dismiss"
            visible: root.recovered || root.historyKept
            text: "Dismiss"
            onClicked: root.local.dismissRecoveryNotice()
        }
    }
}
