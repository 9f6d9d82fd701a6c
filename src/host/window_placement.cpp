/*
 * Fits a window into a screen's available area, testing size before position; a saved window first
 * grows to its minimum size and then takes the same path, unless it was maximized and a screen is
 * known.
 */
#include "host/window_placement.h"

#include <algorithm>

namespace plotwright::host {

WindowPlacement placeWindow(const QRect& requested, const QRect& available, const QMargins& frame) {
    if (available.isEmpty()) {
        return {requested, false};
    }
    const QRect inside = available.marginsRemoved(frame);
    // Only this size test counts the frame: with the typical one, an area of 1920 × 1040 takes at
    // most 1904 × 992. Passing it also keeps the clamp bounds below in order.
    if (requested.width() > inside.width() || requested.height() > inside.height()) {
        return {available, true};
    }
    // The place is the window's own, as asked (a window manager keeps its frame on screen).
    const int x = std::clamp(requested.x(), available.left(),
                             available.left() + available.width() - requested.width());
    const int y = std::clamp(requested.y(), available.top(),
                             available.top() + available.height() - requested.height());
    return {{x, y, requested.width(), requested.height()}, false};
}

WindowPlacement restoredPlacement(const SavedWindow& saved, const QRect& available,
                                  const QSize& minimum, const QMargins& frame) {
    if (saved.maximized && !available.isEmpty()) {
        return {available, true};
    }
    const QRect requested(saved.geometry.topLeft(), saved.geometry.size().expandedTo(minimum));
    return placeWindow(requested, available, frame);
}

}  // namespace plotwright::host
