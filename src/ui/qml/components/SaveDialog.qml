import QtQuick
import Plotwright

// A save dialog for exports: opens in the user's Documents folder with a dated name selected, so
// that typing replaces it; Save (or Enter in the name) gives the path to write. The file dialog is
// loaded on first use; when it cannot be loaded the page gets failed() with the reason, which is
// also logged, and the program carries on.
Item {
    id: root

    property string title
    property var nameFilters: []
    // The extension of each name filter, without the dot.
    property var suffixes: []
    // The name before its date: "plotwright-saved-calculations".
    property alias stem: location.stem
    property url dialogSource: Qt.resolvedUrl("QuickFileDialog.qml")
    // The loaded FileDialog, untyped: naming its type here would load Qt Quick Dialogs with this
    // file.
    readonly property var dialog: loader.item
    readonly property bool opened: dialog ? dialog.visible : false
    // The name field of Qt Quick's own dialog, once it was shown; its Enter saves.
    property QtObject enterField: null

    // path as the program writes it, fileUrl the same as a URL, filterIndex the format chosen.
    signal chosen(url fileUrl, string path, int filterIndex)
    signal failed(string message)

    visible: false

    function open() {
        loader.active = true;
        if (loader.status !== Loader.Ready) {
            console.warn("The save dialog could not be loaded from", root.dialogSource);
            root.failed("The save dialog could not be opened: it could not be loaded.");
            return;
        }
        const problem = location.dialogProblem();
        if (problem.length > 0) {
            root.failed("The save dialog could not be opened: " + problem);
            return;
        }
        const d = root.dialog;
        // Set before and after opening: Qt 6.4 shows the folder it was last in otherwise.
        d.currentFolder = location.folder();
        d.open();
        d.currentFolder = location.folder();
        if (!root.prepareNameField())
            Qt.callLater(root.prepareNameField);
    }

    // The dated name in Qt Quick's own dialog, selected so that typing replaces it, and Enter in
    // it saves. False while the field is not there yet.
    function prepareNameField(): bool {
        const d = root.dialog;
        const field = d ? d.nameField() : null;
        if (!field)
            return false;
        d.drawWithoutEffects();
        if (root.enterField !== field) {
            root.enterField = field;
            field.accepted.connect(root.acceptTyped);
            // Qt 6.4's dialog reads the name, and enables Save, only when editing ends: a name
            // typed and then Save clicked did nothing. Every change ends an edit here.
            field.textChanged.connect(() => field.editingFinished());
        }
        field.text = location.defaultName(d.suffix);
        field.forceActiveFocus(Qt.TabFocusReason);
        field.selectAll();
        return true;
    }

    function openFolder(path: string) {
        location.openFolder(path);
    }

    function acceptTyped() {
        if (root.opened)
            root.dialog.accept();
    }

    SaveLocation {
        id: location
    }

    Loader {
        id: loader
        active: false
        source: root.dialogSource
        onLoaded: {
            const d = root.dialog;
            d.title = Qt.binding(() => root.title);
            d.nameFilters = Qt.binding(() => root.nameFilters);
            d.suffixes = Qt.binding(() => root.suffixes);
            d.parentWindow = root.Window.window;
            d.windowContent = root.Window.contentItem;
            d.accepted.connect(() => {
                // The name field of Qt Quick's own dialog is hidden by now but keeps its text.
                const typed = root.enterField ? root.enterField.text : d.selectedFile.toString();
                const path = location.resolvePath(d.currentFolder, typed, d.suffix);
                root.chosen(location.urlOf(path), path, d.selectedNameFilter.index);
            });
        }
    }
}
