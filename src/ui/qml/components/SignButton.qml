import QtQuick
import Plotwright

// The "±" control at the end of a numeric field: flips the sign of the field's text, leaves the
// cursor after its last character, then runs signChanged() (the optional action). Tab reaches it,
// but a click leaves the focus in the field.
IconButton {
    id: control

    property TextInput textController
    signal signChanged()

    objectName: "signButton"
    implicitWidth: 32
    implicitHeight: 32
    focusPolicy: Qt.TabFocus
    text: "±"
    tooltip: "Change sign"

    onClicked: {
        if (!textController)
            return;
        const changed = SignChange.apply(textController.text);
        textController.text = changed;
        textController.deselect();
        textController.cursorPosition = changed.length;
        control.signChanged();
    }
}
