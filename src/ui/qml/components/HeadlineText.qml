import QtQuick
import Plotwright

// A page or section heading: headline small in onSurface, wrapping onto more lines.
Text {
    textFormat: Text.PlainText
    font: Typography.headlineSmall
    color: Theme.onSurface
    wrapMode: Text.Wrap
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
