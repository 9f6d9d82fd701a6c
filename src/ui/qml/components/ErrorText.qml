import QtQuick
import Plotwright

// A status or error message: body medium in the error colour, wrapping, read as static text.
Text {
    textFormat: Text.PlainText
    font: Typography.bodyMedium
    color: Theme.error
    wrapMode: Text.Wrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
