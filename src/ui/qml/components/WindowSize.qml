pragma Singleton
import QtQuick

// Material 3's window size classes by width in logical pixels, decided here for every page:
// compact below 600, medium to 839, expanded from 840, large from 1200.
//
//     readonly property bool twoPane: WindowSize.hasSupportingPane(Window.width)
QtObject {
    readonly property int compact: 0
    readonly property int medium: 1
    readonly property int expanded: 2
    readonly property int large: 3

    // Longest comfortable line of running text; wider columns are capped at this.
    readonly property real readableWidth: 720

    function classOf(width: real): int {
        if (width >= 1200)
            return large;
        if (width >= 840)
            return expanded;
        if (width >= 600)
            return medium;
        return compact;
    }

    // Expanded and large windows show a page's inputs and its result side by side.
    function hasSupportingPane(width: real): bool {
        return classOf(width) >= expanded;
    }
}
