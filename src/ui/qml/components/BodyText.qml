import QtQuick
import Plotwright

// Running text of a page: body medium, onSurfaceVariant unless told otherwise, wrapping.
Text {
    textFormat: Text.PlainText
    font: Typography.bodyMedium
    color: Theme.onSurfaceVariant
    wrapMode: Text.Wrap
}
