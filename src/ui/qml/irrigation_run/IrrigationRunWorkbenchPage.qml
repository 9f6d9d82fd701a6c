pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Plotwright

// The irrigation run worksheet shown by the workbench for its dedicated entry: A and B, one card
// per part in water-flow order, then the part-by-part worksheet, the totals and the notes. All
// logic is in IrrigationRunWorkbenchViewModel.
ColumnLayout {
    id: page

    readonly property alias viewModel: vm
    readonly property alias worksheetTable: table
    readonly property int fieldWidth: 186
    // Where the error and the worksheet go: the page shown beside these inputs (its supporting
    // pane) sets it; without one they follow the inputs.
    property Item outcomeParent: null
    readonly property bool outcomeShown: vm.hasResult || vm.errorText.length > 0
    // The height the worksheet may take before its rows scroll under its header: the visible
    // height of the pane it is shown in, less room for the heading and the totals below it.
    property real worksheetMaxHeight: 480

    spacing: 0

    IrrigationRunWorkbenchViewModel {
        id: vm
    }

    // A numeric field of the screen: 186 px wide; every edit clears the shown outcome (the view
    // model does that when it is told the new text).
    component NumberField: OutlinedTextField {
        // The error key of this field ("pressure", "flow", "part-{row}-{key}").
        property string errorKey
        width: page.fieldWidth
        implicitWidth: page.fieldWidth
        inputMethodHints: Qt.ImhPreferNumbers  // numbers first; units and sums are typed too
        errorText: errorKey.length > 0 && vm.errorField === errorKey ? vm.errorText : ""
        onAccepted: page.calculate()
    }

    // Asks the page this screen is shown on to scroll `item` into view (and say `announcement`),
    // and to confirm with its snackbar.
    signal revealRequested(Item item, string announcement)
    signal noticeRequested(string message)

    // "Calculate run" and Enter in any field; a failed run takes the focus to the field the error
    // names. The worksheet, or the error with its field, is brought into view.
    function calculate() {
        vm.calculate();
        const key = vm.errorField;
        let field = null;
        if (key === "pressure") {
            field = pressureField;
        } else if (key === "flow") {
            field = flowField;
        } else if (key.startsWith("part-")) {
            const card = partsRepeater.itemAt(parseInt(key.split("-")[1]));
            if (card)
                field = card.fieldFor(key);
        }
        if (field) {
            field.forceActiveFocus(Qt.OtherFocusReason);
            page.revealRequested(field, vm.errorText);
        } else if (vm.errorText.length > 0) {
            page.revealRequested(runError, vm.errorText);
        } else if (vm.hasResult) {
            page.revealRequested(runResult, "Run calculated. Final pressure " + vm.totals[1]
                                 + ", remaining flow " + vm.totals[3] + ".");
        }
    }

    // The row of the part "Add part" just asked for; its card, once built, is shown and takes the
    // focus on its type.
    property int newPartRow: -1
    function addPart() {
        page.newPartRow = vm.partCount;
        vm.addPart();
    }

    Text {
        textFormat: Text.PlainText
        objectName: "irrigationHeading"
        Layout.fillWidth: true
        text: "Multi-part irrigation run"
        font: Typography.titleLarge
        color: Theme.onSurface
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    BodyText {
        Layout.fillWidth: true
        Layout.topMargin: 4
        text: "Enter A and B once. Add pipe lengths, joints, risers, valves and outlets in water-flow order. Use actual INSIDE pipe diameters and supplier/field K values for fittings."
    }

    Flow {
        Layout.fillWidth: true
        Layout.topMargin: 16
        spacing: 12
        NumberField {
            id: pressureField
            objectName: "pressureField"
            errorKey: "pressure"
            label: "A • Initial pressure"
            suffix: vm.pressureUnit
            text: vm.pressureText
            onTextChanged: vm.pressureText = text
        }
        NumberField {
            id: flowField
            objectName: "flowField"
            errorKey: "flow"
            label: "B • Initial flow"
            suffix: vm.flowUnit
            text: vm.flowText
            onTextChanged: vm.flowText = text
        }
    }

    ColumnLayout {
        id: partsColumn
        objectName: "parts"
        Layout.fillWidth: true
        spacing: 12
        Layout.topMargin: 16

        Repeater {
            id: partsRepeater
            model: vm.drafts
            delegate: OutlinedCard {
                id: card
                required property int index
                required property int typeIndex
                required property int jointKindIndex
                required property bool isJoint
                required property var fields
                required property string diameterText
                required property string lengthText
                required property string cText
                required property string kText
                required property string elevationText
                required property string outletText
                required property var components
                readonly property int position: index + 1

                function textOf(key: string): string {
                    switch (key) {
                    case "diameter":
                        return card.diameterText;
                    case "length":
                        return card.lengthText;
                    case "c":
                        return card.cText;
                    case "k":
                        return card.kText;
                    case "elevation":
                        return card.elevationText;
                    default:
                        return card.outletText;
                    }
                }

                // errorKey: "part-{row}-{key}"
                function fieldFor(errorKey: string): Item {
                    const name = "field-" + errorKey.split("-")[2];
                    for (let i = 0; i < partFieldRepeater.count; ++i) {
                        const item = partFieldRepeater.itemAt(i);
                        if (item && item.objectName === name)
                            return item;
                    }
                    return null;
                }

                Component.onCompleted: {
                    if (card.index !== page.newPartRow)
                        return;
                    page.newPartRow = -1;
                    partType.forceActiveFocus(Qt.TabFocusReason);
                    page.revealRequested(card, "Part " + card.position + " added.");
                }

                objectName: "irrigation-part-" + index
                Layout.fillWidth: true
                padding: 16
                Accessible.role: Accessible.Grouping
                Accessible.name: "Part " + position
                // Alt+Up and Alt+Down move the part in the water path from anywhere inside it.
                Keys.onPressed: event => {
                    if (!(event.modifiers & Qt.AltModifier))
                        return;
                    if (event.key === Qt.Key_Up && card.index > 0) {
                        vm.movePart(card.index, card.index - 1);
                        event.accepted = true;
                    } else if (event.key === Qt.Key_Down && card.index < vm.partCount - 1) {
                        vm.movePart(card.index, card.index + 1);
                        event.accepted = true;
                    }
                }

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 12

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        MaterialIcon {
                            id: dragHandle
                            objectName: "dragHandle"
                            name: "drag_indicator"
                            Layout.rightMargin: 8
                            HoverHandler {
                                cursorShape: Qt.SizeVerCursor
                            }
                            // Dropping the card on another part's place moves it there.
                            DragHandler {
                                target: null
                                xAxis.enabled: false
                                onActiveChanged: {
                                    if (active)
                                        return;
                                    const point = dragHandle.mapToItem(partsColumn, dragHandle.width / 2,
                                                                       dragHandle.height / 2 + translation.y);
                                    const target = page.partAt(point.y);
                                    if (target >= 0 && target !== card.index)
                                        vm.movePart(card.index, target);
                                }
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "partTitle"
                            Layout.fillWidth: true
                            text: "Part " + card.position
                            font: Typography.titleMedium
                            color: Theme.onSurface
                        }
                        IconButton {
                            objectName: "movePartUp"
                            iconName: "arrow_upward"
                            tooltip: "Move part " + card.position + " up"
                            enabled: card.index > 0
                            onClicked: vm.movePart(card.index, card.index - 1)
                        }
                        IconButton {
                            objectName: "movePartDown"
                            iconName: "arrow_downward"
                            tooltip: "Move part " + card.position + " down"
                            enabled: card.index < vm.partCount - 1
                            onClicked: vm.movePart(card.index, card.index + 1)
                        }
                        IconButton {
                            objectName: "removePart"
                            iconName: "delete"
                            tooltip: "Remove part " + card.position
                            enabled: vm.canRemoveParts
                            onClicked: vm.removePart(card.index)
                        }
                    }

                    DropDownField {
                        id: partType
                        objectName: "partType"
                        Layout.fillWidth: true
                        label: "Type"
                        model: vm.typeNames
                        selectedIndex: card.typeIndex
                        onChosen: index => vm.chooseType(card.index, index)
                    }
                    DropDownField {
                        objectName: "jointKind"
                        visible: card.isJoint
                        Layout.fillWidth: true
                        label: "D • Joint kind"
                        model: vm.jointKinds
                        selectedIndex: card.jointKindIndex
                        onChosen: index => vm.chooseJointKind(card.index, index)
                    }

                    OutlinedButton {
                        id: loadButton
                        objectName: "loadComponent"
                        visible: card.components.length > 0
                        text: "Load saved component"
                        iconName: "inventory_2"
                        onClicked: componentMenu.open()

                        PlainTooltip {
                            text: loadButton.text
                            visible: loadButton.hovered || loadButton.visualFocus
                        }

                        T.Menu {
                            id: componentMenu
                            objectName: "componentMenu"
                            y: loadButton.height + 4
                            implicitWidth: Math.max(280, contentItem.implicitWidth)
                            implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
                            topPadding: 8
                            bottomPadding: 8
                            // Opened by keyboard or mouse, the first entry is current: Enter takes it.
                            onOpened: currentIndex = 0
                            contentItem: ListView {
                                implicitHeight: contentHeight
                                implicitWidth: {
                                    let widest = 0;
                                    for (let i = 0; i < count; ++i) {
                                        const item = itemAtIndex(i);
                                        if (item)
                                            widest = Math.max(widest, item.implicitWidth);
                                    }
                                    return widest;
                                }
                                model: componentMenu.contentModel
                                interactive: false
                                clip: true
                                currentIndex: componentMenu.currentIndex
                            }
                            background: Rectangle {
                                radius: 4
                                color: Theme.surfaceContainer
                                border.width: 1
                                border.color: Theme.outlineVariant
                            }

                            Instantiator {
                                model: card.components
                                delegate: T.MenuItem {
                                    id: entry
                                    required property int index
                                    required property string modelData
                                    function choose() {
                                        vm.loadComponent(card.index, entry.index);
                                        componentMenu.close();
                                    }
                                    objectName: "component-" + index
                                    text: modelData
                                    implicitWidth: implicitContentWidth + leftPadding + rightPadding
                                    implicitHeight: 48
                                    width: componentMenu.width
                                    leftPadding: 12
                                    rightPadding: 12
                                    hoverEnabled: true
                                    Accessible.role: Accessible.MenuItem
                                    Accessible.name: text
                                    onTriggered: entry.choose()
                                    Keys.onReturnPressed: entry.choose()
                                    Keys.onEnterPressed: entry.choose()
                                    contentItem: Text {
                                        textFormat: Text.PlainText
                                        text: entry.text
                                        font: Typography.bodyLarge
                                        color: Theme.onSurface
                                        verticalAlignment: Text.AlignVCenter
                                    }
                                    background: Rectangle {
                                        color: "transparent"
                                        StateLayer {
                                            color: Theme.onSurface
                                            hovered: entry.hovered || entry.highlighted
                                            pressed: entry.pressed
                                        }
                                    }
                                }
                                onObjectAdded: (index, object) => componentMenu.insertItem(index, object)
                                onObjectRemoved: (index, object) => componentMenu.removeItem(object)
                            }
                        }
                    }

                    Flow {
                        objectName: "partFields"
                        Layout.fillWidth: true
                        spacing: 12
                        Repeater {
                            id: partFieldRepeater
                            model: card.fields
                            delegate: NumberField {
                                id: field
                                required property var modelData
                                objectName: "field-" + modelData.key
                                errorKey: "part-" + card.index + "-" + modelData.key
                                label: modelData.label
                                suffix: modelData.unit
                                text: card.textOf(modelData.key)
                                onTextChanged: vm.setPartText(card.index, field.modelData.key, text)
                                trailingContent: [
                                    SignButton {
                                        visible: field.modelData.signed
                                        textController: field
                                        onSignChanged: vm.clearResult()
                                    }
                                ]
                            }
                        }
                    }
                }
            }
        }
    }

    // The card position at `y` in the parts column; -1 when there is none.
    function partAt(y: real): int {
        for (let i = 0; i < partsRepeater.count; ++i) {
            const item = partsRepeater.itemAt(i);
            if (item && y >= item.y - 6 && y < item.y + item.height + 6)
                return i;
        }
        if (partsRepeater.count > 0 && y < 0)
            return 0;
        if (partsRepeater.count > 0)
            return partsRepeater.count - 1;
        return -1;
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 16
        spacing: 12
        OutlinedButton {
            objectName: "irrigation-add-part"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: "Add part"
            iconName: "add"
            onClicked: page.addPart()
        }
        FilledButton {
            objectName: "calculateRun"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: "Calculate run"
            iconName: "calculate"
            onClicked: page.calculate()
        }
    }

    ColumnLayout {
        id: outcome
        objectName: "runOutcome"
        parent: page.outcomeParent ? page.outcomeParent : page
        Layout.fillWidth: true
        spacing: 0

        ErrorText {
            id: runError
            objectName: "runError"
            visible: vm.errorText.length > 0
            Layout.fillWidth: true
            Layout.topMargin: page.outcomeParent ? 0 : 16
            Layout.bottomMargin: page.outcomeParent && vm.hasResult ? 16 : 0
            text: vm.errorText
            font: Typography.bodyLarge
        }

        ColumnLayout {
            id: runResult
            objectName: "runResult"
            visible: vm.hasResult
            Layout.fillWidth: true
            Layout.topMargin: page.outcomeParent ? 0 : 20
            spacing: 0

            // The copy buttons beside the heading, or under it where that would squeeze it.
            GridLayout {
                id: worksheetBar
                Layout.fillWidth: true
                columns: runResult.width >= 520 ? 2 : 1
                columnSpacing: 8
                rowSpacing: 0
                Text {
                    textFormat: Text.PlainText
                    objectName: "worksheetHeading"
                    Layout.fillWidth: true
                    text: "R–V • Part-by-part worksheet"
                    font: Typography.titleMedium
                    color: Theme.onSurface
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                RowLayout {
                    Layout.alignment: worksheetBar.columns === 1 ? Qt.AlignLeft : Qt.AlignRight
                    spacing: 8
                    TextButton {
                        objectName: "copyRows"
                        text: "Copy rows"
                        iconName: "content_copy"
                        enabled: table.selectedRows.length > 0
                        onClicked: table.copySelection()
                    }
                    TextButton {
                        objectName: "copyWorksheet"
                        text: "Copy worksheet"
                        iconName: "content_copy"
                        onClicked: {
                            vm.copyText(vm.worksheetText());
                            page.noticeRequested("Worksheet copied.");
                        }
                    }
                }
            }

            WorksheetTable {
                id: table
                objectName: "worksheetTable"
                Layout.fillWidth: true
                Layout.topMargin: 8
                maximumHeight: page.worksheetMaxHeight
                viewModel: vm
                onRowsCopied: count => page.noticeRequested(count === 1 ? "1 row copied." : count + " rows copied.")
            }

            FilledCard {
                objectName: "totalsCard"
                Layout.fillWidth: true
                Layout.topMargin: 16
                padding: 16
                GridLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    columns: width > 560 ? 4 : 2
                    columnSpacing: 16
                    rowSpacing: 12
                    Repeater {
                        model: ["W • Total pressure loss", "X • Final pressure", "Y • Total outlet draw",
                            "Z • Remaining flow"]
                        delegate: ColumnLayout {
                            id: figure
                            required property int index
                            required property string modelData
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            spacing: 2
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: figure.modelData
                                font: Typography.labelMedium
                                color: Theme.onSurfaceVariant
                                wrapMode: Text.Wrap
                            }
                            SelectableText {
                                objectName: "total-" + figure.index
                                Layout.fillWidth: true
                                text: vm.totals.length > figure.index ? vm.totals[figure.index] : ""
                                font: Qt.font({ family: Typography.family, pixelSize: 22, weight: Font.Bold })
                                Accessible.role: Accessible.StaticText
                                Accessible.name: figure.modelData + ": " + text
                            }
                        }
                    }
                }
            }

            Repeater {
                model: vm.velocityWarnings
                delegate: RowLayout {
                    id: warning
                    required property int index
                    required property string modelData
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    spacing: 8
                    MaterialIcon {
                        name: "warning"
                        size: 20
                        color: Theme.error
                    }
                    ErrorText {
                        objectName: "velocityWarning-" + warning.index
                        Layout.fillWidth: true
                        text: warning.modelData
                    }
                }
            }

            Repeater {
                model: vm.noteLines
                delegate: SelectableText {
                    required property int index
                    required property string modelData
                    objectName: "note-" + index
                    Layout.fillWidth: true
                    Layout.maximumWidth: WindowSize.readableWidth
                    Layout.topMargin: index === 0 ? 16 : 6
                    text: modelData
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "runAssumptionsHeading"
                Layout.topMargin: 16
                text: "Assumptions / limitations"
                font: Typography.strong
                color: Theme.onSurface
            }
            Repeater {
                model: vm.assumptions
                delegate: Text {
                    textFormat: Text.PlainText
                    required property int index
                    required property string modelData
                    objectName: "runAssumption-" + index
                    Layout.fillWidth: true
                    Layout.maximumWidth: WindowSize.readableWidth
                    Layout.topMargin: 6
                    text: modelData
                    font: Typography.bodyMedium
                    color: Theme.onSurface
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
