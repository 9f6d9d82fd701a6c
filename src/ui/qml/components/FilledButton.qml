import QtQuick
import Plotwright

ButtonBase {
    containerColor: Theme.primary
    contentColor: Theme.onPrimary
}
