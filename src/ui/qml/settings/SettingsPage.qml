pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plotwright

// The settings page; everything shown is read from the controller through SettingsViewModel.
Item {
    id: page

    readonly property alias viewModel: vm

    SettingsViewModel {
        id: vm
    }

    Flickable {
        id: scroller
        objectName: "settingsScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            x: (scroller.width - width) / 2
            y: 20
            width: Math.max(0, Math.min(780, scroller.width - 40))
            spacing: 0

            Text {
                objectName: "settingsHeading"
                text: "Settings"
                font: Typography.headlineSmall
                color: Theme.onSurface
            }
            Text {
                objectName: "settingsStatus"
                visible: vm.statusVisible
                Layout.fillWidth: true
                Layout.topMargin: 12
                text: vm.statusText
                font: Typography.bodyMedium
                color: Theme.error
                wrapMode: Text.Wrap
            }

            // Created afresh whenever the stored theme name changes.
            Repeater {
                model: [vm.storedThemeName]
                delegate: DropDownField {
                    objectName: "themeDropDown"
                    Layout.fillWidth: true
                    Layout.topMargin: 20
                    label: "Color theme"
                    enabled: vm.ready
                    model: vm.themeNames
                    currentIndex: vm.themeIndex
                    onActivated: position => vm.chooseTheme(position)
                }
            }
            // Created afresh whenever the stored decimals change, also from a workbench.
            Repeater {
                model: [vm.decimalsIndex]
                delegate: DropDownField {
                    objectName: "precisionDropDown"
                    Layout.fillWidth: true
                    Layout.topMargin: 20
                    label: "Decimal precision"
                    enabled: vm.ready
                    model: vm.decimalsLabels
                    currentIndex: vm.decimalsIndex
                    onActivated: position => vm.chooseDecimals(position)
                }
            }

            // ---- Place of the material presets panel (MaterialSettings). ----

            // ---- Place of the irrigation component presets panel (IrrigationSettings). ----

            Text {
                objectName: "visibilityHeading"
                Layout.topMargin: 28
                text: "Calculator visibility"
                font: Typography.titleLarge
                color: Theme.onSurface
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 4
                Layout.bottomMargin: 8
                text: "Hide specialized calculators without deleting saved history. Basic keypad always remains available."
                font: Typography.bodyMedium
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
            }

            Repeater {
                model: vm.groups
                delegate: CollapsibleSection {
                    id: group
                    required property int index
                    required property var modelData
                    objectName: "visibilityGroup-" + index
                    Layout.fillWidth: true
                    title: modelData.title

                    Repeater {
                        model: group.modelData.calculators
                        delegate: Item {
                            id: row
                            required property var modelData
                            width: group.width
                            height: 56
                            Text {
                                anchors.left: parent.left
                                anchors.leftMargin: 16
                                anchors.right: toggle.left
                                anchors.rightMargin: 16
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.modelData.title
                                font: Typography.bodyLarge
                                color: Theme.onSurface
                                elide: Text.ElideRight
                            }
                            MaterialSwitch {
                                id: toggle
                                objectName: "switch-" + row.modelData.id
                                anchors.right: parent.right
                                anchors.rightMargin: 16
                                anchors.verticalCenter: parent.verticalCenter
                                enabled: vm.ready
                                checked: vm.revision >= 0 && vm.isCalculatorVisible(row.modelData.id)
                                onToggled: {
                                    vm.setCalculatorVisible(row.modelData.id, checked);
                                    checked = Qt.binding(() => vm.revision >= 0 && vm.isCalculatorVisible(row.modelData.id));
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
