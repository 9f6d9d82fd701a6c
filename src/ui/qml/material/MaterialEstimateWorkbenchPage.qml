pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Plotwright

// The material estimate shown by the workbench for its dedicated entry; all logic is in
// MaterialEstimateWorkbenchViewModel.
ColumnLayout {
    id: page

    readonly property alias viewModel: vm
    // Where the error and the estimate go: the page shown beside these inputs (its supporting
    // pane) sets it; without one they follow the inputs.
    property Item outcomeParent: null
    readonly property bool outcomeShown: vm.hasEstimate || vm.errorText.length > 0

    spacing: 0

    // Asks the page this screen is shown on to scroll `item` into view (and say `announcement`).
    signal revealRequested(Item item, string announcement)

    // "Estimate material" and Enter in any field; a failed estimate takes the focus to the field
    // the error names. The estimate, or the error with its field, is brought into view.
    function calculate() {
        vm.calculate();
        const key = vm.errorField;
        for (let i = 0; key.length > 0 && i < fieldRepeater.count; ++i) {
            const item = fieldRepeater.itemAt(i);
            if (item && item.visible && item.objectName === "materialField-" + key) {
                item.forceActiveFocus(Qt.OtherFocusReason);
                page.revealRequested(item, vm.errorText);
                return;
            }
        }
        if (vm.errorText.length > 0)
            page.revealRequested(materialError, vm.errorText);
        else if (vm.hasEstimate)
            page.revealRequested(estimateCard, vm.estimateTitle + ": " + vm.volumeLine);
    }

    MaterialEstimateWorkbenchViewModel {
        id: vm
    }
    Connections {
        target: vm
        function onNotice(message: string) {
            snackbar.show(message);
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "materialHeading"
        Layout.fillWidth: true
        text: "Material quantity, weight & price"
        font.family: Typography.family
        font.pixelSize: 22
        font.weight: Font.DemiBold
        color: Theme.onSurface
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    BodyText {
        Layout.fillWidth: true
        Layout.topMargin: 6
        text: vm.metric
              ? "Choose a generic material, enter dimensions, and optionally enter your own estimated weight and price for ONE cubic meter."
              : "Choose a generic material, enter dimensions, and optionally enter your own estimated weight and price for ONE cubic yard."
    }

    DropDownField {
        objectName: "materialDropDown"
        Layout.fillWidth: true
        Layout.topMargin: 20
        label: "Material"
        model: vm.materialNames
        selectedIndex: vm.materialIndex
        onChosen: position => vm.chooseMaterial(position)
    }
    DropDownField {
        objectName: "methodDropDown"
        Layout.fillWidth: true
        Layout.topMargin: 16
        label: "Measurement method"
        model: vm.modeNames
        selectedIndex: vm.modeIndex
        onChosen: position => vm.chooseMode(position)
    }

    // 200 px fields, wrapping as the width requires; each keeps its text while hidden.
    Flow {
        objectName: "materialFields"
        Layout.fillWidth: true
        Layout.topMargin: 16
        spacing: 12

        Repeater {
            id: fieldRepeater
            model: vm.fields
            delegate: OutlinedTextField {
                required property var model

                objectName: "materialField-" + model.key
                visible: vm.shownFields.indexOf(model.key) >= 0
                width: 200
                label: model.label
                suffix: model.unit
                text: model.text
                inputMethodHints: Qt.ImhPreferNumbers  // numbers first; units and sums are typed too
                errorText: vm.errorField === model.key ? vm.errorText : ""
                onTextChanged: model.text = text
                onAccepted: page.calculate()
            }
        }
    }

    OutlinedButton {
        objectName: "savePresetButton"
        Layout.topMargin: 16
        text: "Save this material price / weight preset"
        iconName: "bookmark"
        enabled: vm.ready
        onClicked: vm.savePreset()
    }
    BodyText {
        Layout.fillWidth: true
        Layout.topMargin: 10
        text: "Leave price or weight blank if unknown; the app will not invent a weight based on the material type."
    }

    component SwitchRow: RowLayout {
        id: row
        property string label
        property bool checked
        signal flipped(bool on)
        Layout.fillWidth: true
        Layout.topMargin: 8
        spacing: 16
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: row.label
            font: Typography.bodyLarge
            color: Theme.onSurface
            wrapMode: Text.Wrap
        }
        MaterialSwitch {
            objectName: row.objectName + "Switch"
            text: row.label
            checked: row.checked
            onToggled: {
                row.flipped(checked);
                checked = Qt.binding(() => row.checked);
            }
        }
    }

    SwitchRow {
        objectName: "wholePackages"
        Layout.topMargin: 12
        label: "Estimate whole packages"
        checked: vm.wholePackages
        onFlipped: on => vm.wholePackages = on
    }
    SwitchRow {
        objectName: "useCoverage"
        visible: vm.wholePackages
        label: "Use package area coverage instead of volume"
        checked: vm.useCoverage
        onFlipped: on => vm.useCoverage = on
    }

    FilledButton {
        objectName: "estimateButton"
        Layout.topMargin: 16
        text: "Estimate material"
        iconName: "calculate"
        onClicked: page.calculate()
    }

    ColumnLayout {
        id: outcome
        objectName: "materialOutcome"
        parent: page.outcomeParent ? page.outcomeParent : page
        Layout.fillWidth: true
        spacing: 0

        ErrorText {
            id: materialError
            objectName: "materialError"
            visible: vm.errorText.length > 0
            Layout.fillWidth: true
            Layout.topMargin: page.outcomeParent ? 0 : 12
            text: vm.errorText
            font: Typography.bodyLarge
        }

        FilledCard {
            id: estimateCard
            objectName: "estimateCard"
            visible: vm.hasEstimate
            Layout.fillWidth: true
            Layout.topMargin: page.outcomeParent && !materialError.visible ? 0 : 16
            padding: 18

            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 0

                component CardLine: Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    font: Typography.bodyLarge
                    color: Theme.onSurface
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                component CardHeading: Text {
                    textFormat: Text.PlainText
                    Layout.topMargin: 16
                    font: Typography.strong
                    color: Theme.onSurface
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "estimateTitle"
                    Layout.fillWidth: true
                    text: vm.estimateTitle
                    font: Typography.titleLarge
                    color: Theme.onSurface
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                CardLine {
                    objectName: "estimateArea"
                    visible: text.length > 0
                    Layout.topMargin: 10
                    text: vm.areaLine
                }
                CardLine {
                    objectName: "estimateVolume"
                    text: vm.volumeLine
                    font: Typography.titleMedium
                }
                CardLine {
                    objectName: "estimateWaste"
                    visible: text.length > 0
                    text: vm.wasteLine
                    color: Theme.onSurfaceVariant
                }
                Repeater {
                    model: vm.figureLines
                    delegate: CardLine {
                        required property int index
                        required property string modelData
                        objectName: "estimateFigure-" + index
                        text: modelData
                        font: vm.packageMode && index > 0 ? Typography.bodyMedium : Typography.bodyLarge
                        color: vm.packageMode && index > 0 ? Theme.onSurfaceVariant : Theme.onSurface
                    }
                }
                CardHeading {
                    visible: !vm.packageMode
                    text: "Formula and steps"
                }
                Repeater {
                    model: vm.steps
                    delegate: CardLine {
                        required property int index
                        required property string modelData
                        objectName: "estimateStep-" + index
                        text: modelData
                        font: Typography.bodyMedium
                    }
                }
                CardHeading {
                    visible: !vm.packageMode
                    text: "Assumptions / limitations"
                }
                CardLine {
                    visible: !vm.packageMode
                    text: vm.assumptions
                    font: Typography.bodyMedium
                }
                OutlinedButton {
                    objectName: "copyEstimateButton"
                    Layout.topMargin: 16
                    text: "Copy estimate"
                    iconName: "content_copy"
                    onClicked: vm.copyEstimate()
                }
            }
        }
    }

    Snackbar {
        id: snackbar
        objectName: "materialSnackbar"
    }
}
