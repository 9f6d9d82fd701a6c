pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Plotwright

// Creates a job, or edits the current one's name, client, site and notes. Made afresh for every
// use, it opens itself and is destroyed once closed. The confirming button (or Enter in a field)
// keeps it open with the message under the fields until the view model accepts the texts.
ModalDialog {
    id: dialog

    required property JobMenuViewModel viewModel
    // Editing the current job rather than making a new one.
    property bool editing: false
    property string errorText

    objectName: "jobDialog"
    title: editing ? "Edit job" : "New job"

    function save() {
        dialog.errorText = dialog.editing
                ? dialog.viewModel.editCurrentJob(nameField.text, clientField.text, siteField.text, notesField.text)
                : dialog.viewModel.createJob(nameField.text, clientField.text, siteField.text, notesField.text);
        if (dialog.errorText.length === 0)
            dialog.close();
        else
            nameField.forceActiveFocus(Qt.TabFocusReason);
    }

    footer: DialogFooter {
        confirmText: dialog.editing ? "Save" : "Create job"
        cancelButton.objectName: "jobDialogCancel"
        confirmButton.objectName: "jobDialogConfirm"
        onCancelled: dialog.reject()
        onConfirmed: dialog.save()
    }

    Component.onCompleted: {
        if (dialog.editing) {
            const details = dialog.viewModel.currentDetails();
            nameField.text = details.name;
            clientField.text = details.client;
            siteField.text = details.site;
            notesField.text = details.notes;
        }
        open();
    }
    onOpened: {
        nameField.forceActiveFocus(Qt.TabFocusReason);
        nameField.selectAll();
    }
    onClosed: Qt.callLater(dialog.destroy)

    ColumnLayout {
        spacing: 12
        implicitWidth: 400

        OutlinedTextField {
            id: nameField
            objectName: "jobNameField"
            Layout.fillWidth: true
            Layout.topMargin: 8
            label: "Job name"
            labelBackground: Theme.surfaceContainerHigh
            errorText: dialog.errorText
            onAccepted: dialog.save()
        }
        OutlinedTextField {
            id: clientField
            objectName: "jobClientField"
            Layout.fillWidth: true
            label: "Client (optional)"
            labelBackground: Theme.surfaceContainerHigh
            onAccepted: dialog.save()
        }
        OutlinedTextField {
            id: siteField
            objectName: "jobSiteField"
            Layout.fillWidth: true
            label: "Site address (optional)"
            labelBackground: Theme.surfaceContainerHigh
            onAccepted: dialog.save()
        }
        OutlinedTextField {
            id: notesField
            objectName: "jobNotesField"
            Layout.fillWidth: true
            label: "Notes (optional)"
            labelBackground: Theme.surfaceContainerHigh
            onAccepted: dialog.save()
        }
    }
}
