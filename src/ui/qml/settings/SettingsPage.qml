pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Plotwright

// The settings page; everything shown is read from the controller through SettingsViewModel.
Item {
    id: page

    readonly property alias viewModel: vm

    SettingsViewModel {
        id: vm
    }

    ScrollingPage {
        objectName: "settingsScroll"
        anchors.fill: parent
        maxContentWidth: 780

        HeadlineText {
            objectName: "settingsHeading"
            Layout.fillWidth: true
            text: "Settings"
        }
        StorageStatus {
            objectName: "settingsStatus"
            Layout.fillWidth: true
            Layout.topMargin: 12
            local: vm.controller
            text: vm.statusVisible ? vm.statusText : ""
        }

        DropDownField {
            objectName: "themeDropDown"
            Layout.fillWidth: true
            Layout.topMargin: 20
            label: "Color theme"
            enabled: vm.ready
            model: vm.themeNames
            selectedIndex: vm.themeIndex
            onChosen: position => vm.chooseTheme(position)
        }
        DropDownField {
            objectName: "colorSchemeDropDown"
            Layout.fillWidth: true
            Layout.topMargin: 20
            label: "Light or dark"
            enabled: vm.ready
            model: vm.colorSchemeLabels
            selectedIndex: vm.colorSchemeIndex
            onChosen: position => vm.chooseColorScheme(position)
        }
        DropDownField {
            objectName: "unitSystemDropDown"
            Layout.fillWidth: true
            Layout.topMargin: 20
            label: "Units"
            enabled: vm.ready
            model: vm.unitSystemLabels
            selectedIndex: vm.unitSystemIndex
            onChosen: position => vm.chooseUnitSystem(position)
        }
        DropDownField {
            objectName: "precisionDropDown"
            Layout.fillWidth: true
            Layout.topMargin: 20
            label: "Decimal precision"
            enabled: vm.ready
            model: vm.decimalsLabels
            selectedIndex: vm.decimalsIndex
            onChosen: position => vm.chooseDecimals(position)
        }

        MaterialSettings {
            objectName: "materialSettings"
            Layout.fillWidth: true
            Layout.topMargin: 20
        }

        IrrigationSettings {
            objectName: "irrigationSettings"
            Layout.fillWidth: true
            Layout.topMargin: 20
            settings: vm
        }

        Text {
            textFormat: Text.PlainText
            objectName: "visibilityHeading"
            Layout.topMargin: 28
            text: "Calculator visibility"
            font: Typography.titleLarge
            color: Theme.onSurface
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        BodyText {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 8
            text: "Hide specialized calculators without deleting saved history. Basic keypad always remains available."
        }

        Repeater {
            model: vm.visibilityGroups
            delegate: CollapsibleSection {
                id: group
                required property int index
                required property CalculatorVisibilityModel modelData
                objectName: "visibilityGroup-" + index
                Layout.fillWidth: true
                title: modelData.title

                Repeater {
                    // Made when the group opens, so a first visit of Settings builds no row.
                    model: group.expanded ? group.modelData : null
                    delegate: Item {
                        id: row
                        required property string calculatorId
                        required property string title
                        required property bool shown
                        width: group.width
                        height: 56
                        Text {
                            textFormat: Text.PlainText
                            anchors.left: parent.left
                            anchors.leftMargin: 16
                            anchors.right: toggle.left
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.title
                            font: Typography.bodyLarge
                            color: Theme.onSurface
                            elide: Text.ElideRight
                        }
                        MaterialSwitch {
                            id: toggle
                            objectName: "switch-" + row.calculatorId
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            enabled: vm.ready
                            checked: row.shown
                            Accessible.name: row.title
                            // A refused change snaps back to the stored state.
                            onToggled: {
                                vm.setCalculatorVisible(row.calculatorId, checked);
                                checked = Qt.binding(() => row.shown);
                            }
                        }
                    }
                }
            }
        }
    }
}
