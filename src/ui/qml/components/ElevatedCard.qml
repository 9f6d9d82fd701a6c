import QtQuick
import Plotwright

CardBase {
    containerColor: Theme.surfaceContainerLow
    raised: true
}
