#pragma once

#include <QRect>

namespace plotwright::host {

// Where the main window goes, in logical pixels: the requested rectangle when it lies within the
// screen's available area; moved into it when only its place does not fit; and the whole
// available area when the requested size itself is larger (a 1280 × 720 window at 2× on a
// 2560 × 1440 screen). An empty `available` (no screen known) keeps the request.
QRect fitIntoScreen(const QRect& requested, const QRect& available);

}  // namespace plotwright::host
