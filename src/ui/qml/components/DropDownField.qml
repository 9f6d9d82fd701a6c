pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Plotwright

// Material 3 exposed drop-down menu: an outlined field with a floating label showing the chosen
// item; the menu lists each item on one line, cut with an ellipsis when too long.
T.ComboBox {
    id: control

    property string label
    property color labelBackground: Theme.surface

    implicitWidth: 280
    implicitHeight: 56
    leftPadding: 16
    rightPadding: 48
    font: Typography.bodyLarge
    hoverEnabled: true

    delegate: T.ItemDelegate {
        id: item
        required property int index
        required property var modelData
        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: 48
        leftPadding: 12
        rightPadding: 12
        hoverEnabled: true
        highlighted: control.highlightedIndex === index
        objectName: "option-" + index
        contentItem: Text {
            text: control.textRole ? item.modelData[control.textRole] : item.modelData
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
        text: control.displayText
        font: control.font
        color: control.enabled ? Theme.onSurface
                               : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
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
            x: 4
            text: control.label
            font.family: Typography.family
            font.pixelSize: 12
            color: !control.enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
                                    : control.activeFocus || control.popup.visible ? Theme.primary
                                                                                  : Theme.onSurfaceVariant
        }
    }

    background: Rectangle {
        implicitWidth: 280
        implicitHeight: 56
        radius: 4
        color: "transparent"
        border.width: control.activeFocus || control.popup.visible ? 2 : 1
        border.color: !control.enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
                                       : control.activeFocus || control.popup.visible ? Theme.primary
                                                                                     : control.hovered ? Theme.onSurface
                                                                                                       : Theme.outline
    }

    popup: T.Popup {
        y: control.height + 2
        width: control.width
        implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 360)
        topPadding: 8
        bottomPadding: 8
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.delegateModel
            currentIndex: control.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
        }
        background: Rectangle {
            radius: 4
            color: Theme.surfaceContainer
            border.width: 1
            border.color: Theme.outlineVariant
        }
    }
}
