import QtQuick
import QtQuick.Dialogs
import Plotwright

// The save dialog itself, loaded by SaveDialog on first use so that nothing else depends on
// Qt Quick Dialogs. suffixes holds the extension of each name filter.
FileDialog {
    id: dialog

    property var suffixes: []
    // The content item of parentWindow, which holds the dialog's own popup.
    property Item windowContent: null
    readonly property string suffix: suffixes[selectedNameFilter.index] ?? ""

    fileMode: FileDialog.SaveFile
    acceptLabel: "Save"
    defaultSuffix: suffix

    // The file name field of Qt Quick's own dialog; null while it is closed or where the
    // platform's dialog is used.
    function nameField(): Item {
        const find = (item) => {
            if (!item)
                return null;
            if (item.objectName === "fileNameTextField" && item.visible)
                return item;
            for (let i = 0; i < item.children.length; ++i) {
                const found = find(item.children[i]);
                if (found)
                    return found;
            }
            return null;
        };
        return find(windowContent);
    }

    // Qt Quick's own dialog sets its format list's pop-up apart from the page only by a layer
    // effect, which the software renderer does not draw, and colours it like the page: its items
    // seemed to float over the page. Draw it as our menus are drawn, without effects.
    function drawWithoutEffects() {
        const field = nameField();
        if (!field)
            return;
        let dialogItem = field;
        while (dialogItem.parent && dialogItem.parent.parent && dialogItem.parent.parent !== windowContent)
            dialogItem = dialogItem.parent;
        const flatten = (item) => {
            if (item.layer && item.layer.enabled)
                item.layer.enabled = false;
            const background = item.popup ? item.popup.background : null;
            if (background && background.border) {
                background.layer.enabled = false;
                background.color = Theme.surfaceContainer;
                background.border.color = Theme.outlineVariant;
                background.border.width = 1;
                item.popup.objectName = "fileTypePopup";
            }
            for (let i = 0; i < item.children.length; ++i)
                flatten(item.children[i]);
        };
        flatten(dialogItem);
    }

    // A new format choice changes the extension of the name already there.
    onSuffixChanged: {
        const field = nameField();
        if (!field || suffix.length === 0)
            return;
        for (const other of suffixes) {
            if (other !== suffix && field.text.endsWith("." + other)) {
                field.text = field.text.slice(0, -other.length) + suffix;
                return;
            }
        }
    }
}
