import QtQuick
import Plotwright

CardBase {
    containerColor: Theme.surface
    borderColor: Theme.outlineVariant
}
