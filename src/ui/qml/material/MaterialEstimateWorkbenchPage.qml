pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Plotwright

// The material estimate shown by the workbench for its dedicated entry.
ColumnLayout {
    id: page

    required property MaterialEstimateWorkbenchViewModel viewModel

    spacing: 0

    Text {
        objectName: "dedicatedScreenTitle"
        Layout.fillWidth: true
        text: page.viewModel.title
        font: Typography.titleMedium
        color: Theme.onSurface
        wrapMode: Text.Wrap
    }
}
