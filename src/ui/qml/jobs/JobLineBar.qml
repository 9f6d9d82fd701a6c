import QtQuick
import QtQuick.Layouts
import Plotwright

// The calculator's tie to the current job, shown above its inputs. While the screen holds a line
// reopened from the job it says that calculating updates that line and offers "Add as new line";
// after every calculation a snackbar says what happened to the job, with Undo.
Item {
    id: bar

    // The screen's JobLink; null while its screen is loading.
    property JobLink link: null
    signal addAsNewLine()

    objectName: "jobLineBar"
    visible: bar.link !== null && bar.link.bound
    implicitHeight: visible ? row.implicitHeight + 8 : 0

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8
        MaterialIcon {
            Layout.alignment: Qt.AlignVCenter
            name: "edit_note"
            color: Theme.primary
        }
        BodyText {
            objectName: "jobLineBoundText"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: bar.link ? bar.link.boundText : ""
        }
        TextButton {
            objectName: "addAsNewLineButton"
            iconName: "add"
            text: "Add as new line"
            onClicked: bar.addAsNewLine()
        }
    }

    Connections {
        target: bar.link
        function onRecorded(message: string, undoable: bool) {
            jobSnackbar.actionText = undoable ? "Undo" : "";
            jobSnackbar.show(message);
        }
    }

    Snackbar {
        id: jobSnackbar
        objectName: "jobLineSnackbar"
        timeout: 8000
        onActionTriggered: {
            if (bar.link)
                bar.link.undo();
        }
        onClosed: {
            if (!visible && bar.link)
                bar.link.dropUndo();
        }
    }
}
