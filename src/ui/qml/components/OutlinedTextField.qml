import QtQuick
import QtQuick.Templates as T
import Plotwright

// Material 3 outlined text field: 56 px, 4 px corners, a label that floats onto the border when
// the field has focus or text, suffix text (shown with the floating label), and room for trailing
// controls. With errorText set it shows Material's error state: the outline and label in the
// error colour and the message as supporting text under the box (the box itself does not move).
T.TextField {
    id: control

    property string label
    property string suffix
    property color labelBackground: Theme.surface
    property alias trailingContent: trailing.data
    property string errorText
    readonly property bool hasError: errorText.length > 0
    readonly property bool floating: activeFocus || text.length > 0
    readonly property real supportingHeight: hasError ? supportingText.implicitHeight + 4 : 0

    implicitWidth: 280
    implicitHeight: 56 + supportingHeight
    bottomInset: supportingHeight
    leftPadding: 16
    rightPadding: 16 + (suffixText.visible ? suffixText.implicitWidth + 8 : 0)
                  + (trailing.implicitWidth > 0 ? trailing.implicitWidth + 4 : 0)
    topPadding: 16
    bottomPadding: 16 + supportingHeight
    verticalAlignment: TextInput.AlignVCenter
    font: Typography.bodyLarge
    color: enabled ? Theme.onSurface : Theme.disabledContent
    selectionColor: Theme.primaryContainer
    selectedTextColor: Theme.onPrimaryContainer
    placeholderTextColor: Theme.onSurfaceVariant
    selectByMouse: true
    hoverEnabled: true
    // The label names the field; like Material 3's outlined field, focus (keyboard focus included)
    // shows as the 2 px primary outline and the primary label rather than a focus ring.
    Accessible.role: Accessible.EditableText
    Accessible.name: label
    Accessible.description: errorText

    // Reached from the keyboard (Tab, Shift+Tab, a shortcut, an error taking the user here) the
    // whole text is selected, so typing replaces it; a click places the caret where it lands, and
    // coming back to the window or from a pop-up leaves the selection as it was.
    onActiveFocusChanged: {
        if (activeFocus && focusReason !== Qt.MouseFocusReason
                && focusReason !== Qt.ActiveWindowFocusReason && focusReason !== Qt.PopupFocusReason)
            selectAll();
    }

    // As in Material 3, the suffix shows once the label has floated away, so a long resting label
    // never runs into it in a narrow field.
    Text {
        id: suffixText
        textFormat: Text.PlainText
        visible: control.suffix.length > 0 && control.floating
        text: control.suffix
        font: Typography.bodyLarge
        color: Theme.onSurfaceVariant
        anchors.verticalCenter: box.verticalCenter
        anchors.right: trailing.left
        anchors.rightMargin: trailing.implicitWidth > 0 ? 4 : 16
    }

    // The 56 px box the text, suffix and trailing controls centre in.
    Item {
        id: box
        width: control.width
        height: control.height - control.supportingHeight
    }

    Text {
        id: supportingText
        textFormat: Text.PlainText
        objectName: "supportingText"
        visible: control.hasError
        x: 16
        y: box.height + 4
        width: control.width - 32
        text: control.errorText
        font: Typography.bodySmall
        color: Theme.error
        wrapMode: Text.Wrap
    }

    Row {
        id: trailing
        anchors.verticalCenter: box.verticalCenter
        anchors.right: parent.right
        anchors.rightMargin: implicitWidth > 0 ? 8 : 0
    }

    Rectangle {
        // The label sits on the border when floating; its backdrop cuts the outline.
        x: 12
        y: control.floating ? -height / 2 : (box.height - height) / 2
        width: floatingLabel.implicitWidth + 8
        height: floatingLabel.implicitHeight
        color: control.floating ? control.labelBackground : "transparent"
        Text {
            id: floatingLabel
            textFormat: Text.PlainText
            x: 4
            text: control.label
            font: control.floating ? Typography.bodySmall : Typography.bodyLarge
            color: !control.enabled ? Theme.disabledContent
                                    : control.hasError ? Theme.error
                                    : control.activeFocus ? Theme.primary : Theme.onSurfaceVariant
        }
    }

    background: Rectangle {
        implicitWidth: 280
        implicitHeight: 56
        radius: 4
        color: "transparent"
        border.width: control.activeFocus ? 2 : 1
        border.color: !control.enabled ? Theme.disabledOutline
                                       : control.hasError ? Theme.error
                                       : control.activeFocus ? Theme.primary
                                                             : control.hovered ? Theme.onSurface : Theme.outline
    }
}
