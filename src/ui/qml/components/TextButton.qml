import QtQuick
import Plotwright

ButtonBase {
    leftPadding: 12
    rightPadding: 12
    contentColor: Theme.primary
}
