pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plotwright

// The calculator workbench of one catalog section; all logic is in CalculatorWorkbenchViewModel.
Item {
    id: page

    required property int sectionIndex
    property real windowWidth: width
    readonly property alias viewModel: vm

    CalculatorWorkbenchViewModel {
        id: vm
        sectionIndex: page.sectionIndex
    }

    Text {
        objectName: "allHiddenText"
        visible: vm.allHidden
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 40)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: vm.allHiddenText
        font: Typography.bodyLarge
        color: Theme.onSurfaceVariant
    }

    Flickable {
        id: scroller
        objectName: "workbenchScroll"
        visible: !vm.allHidden
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            objectName: "workbenchContent"
            x: (scroller.width - width) / 2
            y: 20
            width: Math.max(0, Math.min(page.windowWidth > 900 ? 780 : 640, scroller.width - 40))
            spacing: 0

            Text {
                objectName: "sectionTitle"
                Layout.fillWidth: true
                text: vm.title
                font: Typography.headlineSmall
                color: Theme.onSurface
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "sectionDescription"
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: vm.description
                font: Typography.bodyMedium
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
            }

            // Created afresh whenever the chosen entry or the visible entries change.
            Repeater {
                model: [vm.pickerRevision]
                delegate: DropDownField {
                    objectName: "calculatorPicker"
                    Layout.fillWidth: true
                    Layout.topMargin: 20
                    label: "Calculator"
                    model: vm.visibleTitles
                    currentIndex: vm.pickerIndex
                    onActivated: position => vm.choosePickerEntry(position)
                }
            }

            Item {
                Layout.preferredHeight: 20
            }
            Text {
                objectName: "statusLine"
                visible: vm.statusText.length > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 10
                text: vm.statusText
                font: Typography.bodyMedium
                color: Theme.error
                wrapMode: Text.Wrap
            }

            // The dedicated screens of the two screen entries take the place of the form here.
            Loader {
                objectName: "dedicatedScreen"
                active: vm.screen !== CalculatorWorkbenchViewModel.Form
                visible: active
                Layout.fillWidth: true
                sourceComponent: vm.screen === CalculatorWorkbenchViewModel.IrrigationRun ? irrigationRunScreen
                                                                                         : materialEstimateScreen
            }
            Component {
                id: irrigationRunScreen
                IrrigationRunWorkbenchPage {
                    viewModel: IrrigationRunWorkbenchViewModel {}
                }
            }
            Component {
                id: materialEstimateScreen
                MaterialEstimateWorkbenchPage {
                    viewModel: MaterialEstimateWorkbenchViewModel {}
                }
            }

            ColumnLayout {
                objectName: "form"
                visible: vm.screen === CalculatorWorkbenchViewModel.Form
                Layout.fillWidth: true
                spacing: 0

                Repeater {
                    model: vm.fields
                    delegate: OutlinedTextField {
                        id: field
                        required property int index
                        required property var modelData
                        property bool loaded: false

                        objectName: "field-" + modelData.key
                        Layout.fillWidth: true
                        Layout.bottomMargin: 12
                        label: modelData.label
                        suffix: modelData.unitLabel
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        Component.onCompleted: {
                            text = vm.fieldText(index);
                            loaded = true;
                        }
                        onTextChanged: {
                            if (loaded)
                                vm.setFieldText(index, text);
                        }
                        trailingContent: [
                            SignButton {
                                visible: field.modelData.signed
                                textController: field
                            }
                        ]
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    FilledButton {
                        objectName: "calculateButton"
                        Layout.fillWidth: true
                        text: "Calculate"
                        iconName: "calculate"
                        onClicked: vm.calculate()
                    }
                    Repeater {
                        model: [vm.decimals]
                        delegate: DropDownField {
                            objectName: "decimalsDropDown"
                            Layout.preferredWidth: 120
                            enabled: vm.ready
                            model: vm.decimalsLabels
                            currentIndex: vm.decimalsIndex
                            onActivated: position => vm.chooseDecimals(position)
                        }
                    }
                }

                ElevatedCard {
                    objectName: "errorCard"
                    visible: vm.errorText.length > 0
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    padding: 16
                    Text {
                        objectName: "errorText"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        text: vm.errorText
                        font: Typography.bodyLarge
                        color: Theme.error
                        wrapMode: Text.Wrap
                    }
                }

                FilledCard {
                    objectName: "resultCard"
                    visible: vm.hasResult
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    padding: 18

                    ColumnLayout {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        spacing: 0

                        Text {
                            objectName: "resultTitle"
                            Layout.fillWidth: true
                            text: vm.resultTitle
                            font: Typography.titleLarge
                            color: Theme.onSurface
                            wrapMode: Text.Wrap
                        }
                        SelectableText {
                            objectName: "resultValue"
                            Layout.fillWidth: true
                            Layout.topMargin: 10
                            text: vm.resultText
                            font: Typography.headlineSmall
                        }
                        Text {
                            Layout.topMargin: 18
                            text: "Formula"
                            font: Typography.strong
                            color: Theme.onSurface
                        }
                        SelectableText {
                            objectName: "resultFormula"
                            Layout.fillWidth: true
                            text: vm.formula
                        }
                        Text {
                            Layout.topMargin: 12
                            text: "Calculation steps"
                            font: Typography.strong
                            color: Theme.onSurface
                        }
                        Repeater {
                            model: vm.steps
                            delegate: SelectableText {
                                required property int index
                                required property string modelData
                                objectName: "step-" + index
                                Layout.fillWidth: true
                                Layout.topMargin: 6
                                text: "• " + modelData
                            }
                        }
                        Text {
                            objectName: "assumptionsHeading"
                            visible: vm.assumptions.length > 0
                            Layout.topMargin: 12
                            text: "Assumptions / limitations"
                            font: Typography.strong
                            color: Theme.onSurface
                        }
                        Repeater {
                            model: vm.assumptions
                            delegate: Text {
                                required property int index
                                required property string modelData
                                objectName: "assumption-" + index
                                Layout.fillWidth: true
                                Layout.topMargin: 6
                                text: "• " + modelData
                                font: Typography.bodyMedium
                                color: Theme.onSurface
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
        }
    }
}
