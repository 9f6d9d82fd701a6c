import QtQuick
import Plotwright

CardBase {
    containerColor: Theme.surfaceContainerHighest
}
