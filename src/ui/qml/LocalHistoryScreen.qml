import QtQuick
import Plotwright

// The saved calculations page, opened over the home and handed the controller directly.
Rectangle {
    id: screen

    required property LocalDataModel local
    signal back()

    objectName: "historyScreen"
    color: Theme.surface

    TopAppBar {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Saved calculations"
        showBack: true
        onBackClicked: screen.back()
    }

    // The history list is laid out below the top bar.
}
