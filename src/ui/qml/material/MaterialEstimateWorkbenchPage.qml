pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Plotwright

// The material estimate shown by the workbench for its dedicated entry.
ColumnLayout {
    id: page

    readonly property alias viewModel: vm

    spacing: 0

    MaterialEstimateWorkbenchViewModel {
        id: vm
    }

    Text {
        objectName: "dedicatedScreenTitle"
        Layout.fillWidth: true
        text: vm.title
        font: Typography.titleMedium
        color: Theme.onSurface
        wrapMode: Text.Wrap
    }
}
