#include "host/premapped_frame.h"

namespace plotwright::host {

// Elsewhere the window is shown transparent until its first frame (host_window.cpp).
bool setBackgroundFrame(QWindow&, const QImage&) {
    return false;
}

void clearBackgroundFrame(QWindow&) {}

}  // namespace plotwright::host
