import QtQuick
import Plotwright

// One glyph of the Material Icons font, named by its ligature ("history", "settings", …).
Text {
    property string name
    property int size: 24

    text: name
    textFormat: Text.PlainText
    color: Theme.onSurfaceVariant
    font.family: Typography.iconFamily
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
