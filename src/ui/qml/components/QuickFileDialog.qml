import QtQuick
import QtQuick.Dialogs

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

    // Qt Quick's own dialog draws its background and its format list's pop-up through layer
    // effects, which the software renderer does not draw (the pop-up showed its items over the
    // page): take the effects off, so the backgrounds are drawn plainly.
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
            if (item.popup && item.popup.background && item.popup.background.layer)
                item.popup.background.layer.enabled = false;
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
