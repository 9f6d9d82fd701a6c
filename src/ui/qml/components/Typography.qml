pragma Singleton
import QtQuick

// The Material 3 type scale the screens use, all in Roboto (embedded under its own family name,
// src/ui/fonts.h).
QtObject {
    readonly property string family: "Plotwright Roboto"
    readonly property string iconFamily: "Plotwright Material Icons"
    readonly property font headlineSmall: Qt.font({ family: "Plotwright Roboto", pixelSize: 24, capitalization: Font.MixedCase })
    readonly property font titleLarge: Qt.font({ family: "Plotwright Roboto", pixelSize: 22, capitalization: Font.MixedCase })
    readonly property font titleMedium: Qt.font({ family: "Plotwright Roboto", pixelSize: 16, weight: Font.Medium, capitalization: Font.MixedCase })
    readonly property font titleSmall: Qt.font({ family: "Plotwright Roboto", pixelSize: 14, weight: Font.Medium, capitalization: Font.MixedCase })
    readonly property font bodyLarge: Qt.font({ family: "Plotwright Roboto", pixelSize: 16, capitalization: Font.MixedCase })
    readonly property font bodyMedium: Qt.font({ family: "Plotwright Roboto", pixelSize: 14, capitalization: Font.MixedCase })
    readonly property font bodySmall: Qt.font({ family: "Plotwright Roboto", pixelSize: 12, capitalization: Font.MixedCase })
    readonly property font labelLarge: Qt.font({ family: "Plotwright Roboto", pixelSize: 14, weight: Font.Medium, capitalization: Font.MixedCase })
    readonly property font labelMedium: Qt.font({ family: "Plotwright Roboto", pixelSize: 12, weight: Font.Medium, capitalization: Font.MixedCase })
    readonly property font strong: Qt.font({ family: "Plotwright Roboto", pixelSize: 14, weight: Font.Bold, capitalization: Font.MixedCase })
}
