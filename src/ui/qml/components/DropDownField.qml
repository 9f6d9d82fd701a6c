pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as C
import QtQuick.Templates as T
import Plotwright

// Material 3 exposed drop-down menu: an outlined field with a floating label showing the chosen
// item; the menu lists each item on one line, cut with an ellipsis when too long, with a scroll bar
// when it holds more entries than fit.
//
// The field shows `selectedIndex`, the view model's value. A choice of the user (mouse or keyboard)
// emits chosen(index) and then shows `selectedIndex` again: a choice the view model refuses snaps
// back, an accepted one shows through the binding. Use onChosen, not onActivated. A new list
// shows `selectedIndex` again too.
// Keyboard: Space, Enter, Return, Up or Down open the menu; Up and Down move in it; Enter, Return
// or Space choose; Escape closes it unchanged. The focus stays on the field after a choice.
T.ComboBox {
    id: control

    property string label
    property color labelBackground: Theme.surface
    // The index the field shows; bind it to the view model's value.
    property int selectedIndex: -1
    // The user picked `index` (it may be the one already shown).
    signal chosen(int index)
    // Height of one entry of the menu; the menu shows at most 7 of them and scrolls.
    readonly property int rowHeight: 48

    function showSelected() {
        control.currentIndex = Qt.binding(() => control.selectedIndex);
    }

    implicitWidth: 280
    implicitHeight: 56
    leftPadding: 16
    rightPadding: 48
    font: Typography.bodyLarge
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    currentIndex: selectedIndex
    Accessible.role: Accessible.ComboBox
    Accessible.name: label

    // A new list puts a combo box back on its first entry, and the view model's value, often
    // unchanged (Gravel stays Gravel when a material is added), sends no notification that would
    // correct it: show the value again whenever the list changes.
    onModelChanged: control.showSelected()
    onCountChanged: control.showSelected()

    onActivated: index => {
        control.chosen(index);
        control.showSelected();
        if (!control.activeFocus)
            control.forceActiveFocus(Qt.PopupFocusReason);
    }

    // The key whose press opened the menu: its release must not choose at once.
    property int openingKey: 0
    Keys.onPressed: event => {
        if (control.popup.visible || event.isAutoRepeat)
            return;
        switch (event.key) {
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_Up:
        case Qt.Key_Down:
            control.openingKey = event.key;
            control.popup.open();
            event.accepted = true;
            break;
        default:
            break;
        }
    }
    Keys.onReleased: event => {
        if (event.key === control.openingKey) {
            control.openingKey = 0;
            event.accepted = true;
        }
    }

    delegate: T.ItemDelegate {
        id: item
        required property int index
        required property var modelData
        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: control.rowHeight
        leftPadding: 12
        rightPadding: 12
        hoverEnabled: true
        focusPolicy: Qt.NoFocus
        highlighted: control.highlightedIndex === index
        objectName: "option-" + index
        text: control.textRole ? item.modelData[control.textRole] : item.modelData
        Accessible.role: Accessible.ListItem
        Accessible.name: text
        Accessible.selected: control.currentIndex === index
        contentItem: Text {
            textFormat: Text.PlainText
            text: item.text
            font: Typography.bodyLarge
            color: Theme.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: control.currentIndex === item.index ? Theme.secondaryContainer : "transparent"
            StateLayer {
                color: Theme.onSurface
                hovered: item.hovered || item.highlighted
                pressed: item.pressed
            }
        }
    }

    indicator: MaterialIcon {
        x: control.width - width - 12
        y: (control.height - height) / 2
        name: control.popup.visible ? "arrow_drop_up" : "arrow_drop_down"
        opacity: control.enabled ? 1 : 0.38
    }

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.displayText
        font: control.font
        color: control.enabled ? Theme.onSurface : Theme.disabledContent
        elide: Text.ElideRight
        maximumLineCount: 1
        verticalAlignment: Text.AlignVCenter
    }

    Rectangle {
        x: 12
        y: -height / 2
        width: dropLabel.implicitWidth + 8
        height: dropLabel.implicitHeight
        color: control.labelBackground
        visible: control.label.length > 0
        Text {
            id: dropLabel
            textFormat: Text.PlainText
            x: 4
            text: control.label
            font: Typography.bodySmall
            color: !control.enabled ? Theme.disabledContent
                                    : control.activeFocus || control.popup.visible ? Theme.primary
                                                                                  : Theme.onSurfaceVariant
        }
    }

    // Like Material 3's outlined field, focus (keyboard focus included) shows as the 2 px primary
    // outline and the primary label rather than a focus ring.
    background: Rectangle {
        implicitWidth: 280
        implicitHeight: 56
        radius: 4
        color: "transparent"
        border.width: control.activeFocus || control.popup.visible ? 2 : 1
        border.color: !control.enabled ? Theme.disabledOutline
                                       : control.activeFocus || control.popup.visible ? Theme.primary
                                                                                     : control.hovered ? Theme.onSurface
                                                                                                       : Theme.outline
    }

    popup: T.Popup {
        y: control.height + 2
        width: control.width
        implicitHeight: Math.min(control.count * control.rowHeight + topPadding + bottomPadding, 360)
        topPadding: 8
        bottomPadding: 8
        contentItem: ListView {
            objectName: "dropDownList"
            clip: true
            model: control.delegateModel
            currentIndex: control.highlightedIndex
            highlightMoveDuration: 0
            // The highlighted entry stays in view as the arrows move it, and shows on opening.
            onCurrentIndexChanged: {
                if (currentIndex >= 0)
                    positionViewAtIndex(currentIndex, ListView.Contain);
            }
            onHeightChanged: {
                if (currentIndex >= 0)
                    positionViewAtIndex(currentIndex, ListView.Contain);
            }
            boundsBehavior: Flickable.StopAtBounds
            // Always shown while the list is taller than the menu, so that it is seen to scroll.
            C.ScrollBar.vertical: C.ScrollBar {
                objectName: "dropDownScrollBar"
                policy: size < 1 ? C.ScrollBar.AlwaysOn : C.ScrollBar.AlwaysOff
            }
        }
        background: Rectangle {
            radius: 4
            color: Theme.surfaceContainer
            border.width: 1
            border.color: Theme.outlineVariant
        }
    }
}
