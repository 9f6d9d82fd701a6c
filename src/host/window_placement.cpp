#include "host/window_placement.h"

#include <algorithm>

namespace plotwright::host {

QRect fitIntoScreen(const QRect& requested, const QRect& available) {
    if (available.isEmpty()) {
        return requested;
    }
    const int width = std::min(requested.width(), available.width());
    const int height = std::min(requested.height(), available.height());
    const int x = std::clamp(requested.x(), available.left(), available.left() + available.width() - width);
    const int y = std::clamp(requested.y(), available.top(), available.top() + available.height() - height);
    return {x, y, width, height};
}

}  // namespace plotwright::host
