import QtQuick
import Plotwright

ButtonBase {
    contentColor: Theme.primary
    borderColor: Theme.outline
}
