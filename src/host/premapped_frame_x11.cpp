#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QImage>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "host/premapped_frame.h"

namespace plotwright::host {
namespace {

// Everything here goes to the server without waiting for a reply: on a busy machine each round
// trip waits for the X server to be scheduled.

xcb_connection_t* connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Through the socket, in requests that fit (4 bytes a unit, some room for the header).
// (Measured: MIT-SHM costs more here, since faulting in a fresh 3.7 MB segment is dearer than
// the copies into the socket.)
void putRectangle(xcb_connection_t* c, xcb_pixmap_t pixmap, xcb_gcontext_t gc, const QImage& pixels,
                  std::uint8_t depth, const QRect& area, std::vector<std::uint32_t>& buffer) {
    const auto rowBytes = static_cast<std::uint32_t>(area.width()) * 4;
    const std::uint32_t maximumBytes = xcb_get_maximum_request_length(c) * 4 - 64;
    const int rowsPerRequest = std::max<int>(1, static_cast<int>(maximumBytes / rowBytes));
    for (int top = area.top(); top <= area.bottom(); top += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, area.bottom() + 1 - top);
        buffer.resize(static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            const auto* line = reinterpret_cast<const std::uint32_t*>(pixels.constScanLine(top + row));
            std::copy_n(line + area.left(), area.width(),
                        buffer.begin() + static_cast<std::ptrdiff_t>(row) * area.width());
        }
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                      static_cast<std::uint16_t>(area.width()), static_cast<std::uint16_t>(rows),
                      static_cast<std::int16_t>(area.left()), static_cast<std::int16_t>(top), 0,
                      depth, rowBytes * static_cast<std::uint32_t>(rows),
                      reinterpret_cast<const std::uint8_t*>(buffer.data()));
    }
}

// The colour of a tile when all its pixels have it.
std::optional<std::uint32_t> uniformColour(const QImage& pixels, const QRect& tile) {
    const std::uint32_t first =
        reinterpret_cast<const std::uint32_t*>(pixels.constScanLine(tile.top()))[tile.left()];
    for (int y = tile.top(); y <= tile.bottom(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(pixels.constScanLine(y));
        if (!std::all_of(line + tile.left(), line + tile.right() + 1,
                         [first](std::uint32_t pixel) { return pixel == first; })) {
            return std::nullopt;
        }
    }
    return first;
}

// Most of a window is flat surfaces: those go as filled rectangles (a few bytes each) and only the
// tiles with detail as pixels, which spares the X server most of the 3.7 MB it would otherwise
// take in before it can map the window.
void drawFrame(xcb_connection_t* c, xcb_pixmap_t pixmap, xcb_gcontext_t gc, const QImage& pixels,
               std::uint8_t depth) {
    constexpr int tileSize = 32;
    std::map<std::uint32_t, std::vector<xcb_rectangle_t>> fills;
    std::vector<QRect> detail;
    for (int top = 0; top < pixels.height(); top += tileSize) {
        const int rows = std::min(tileSize, pixels.height() - top);
        QRect run;  // neighbouring tiles with detail, sent as one rectangle
        for (int left = 0; left < pixels.width(); left += tileSize) {
            const QRect tile(left, top, std::min(tileSize, pixels.width() - left), rows);
            if (const auto colour = uniformColour(pixels, tile)) {
                if (!run.isNull()) {
                    detail.push_back(run);
                    run = QRect();
                }
                fills[*colour].push_back({static_cast<std::int16_t>(tile.left()),
                                          static_cast<std::int16_t>(tile.top()),
                                          static_cast<std::uint16_t>(tile.width()),
                                          static_cast<std::uint16_t>(tile.height())});
            } else {
                run = run.isNull() ? tile : run.united(tile);
            }
        }
        if (!run.isNull()) {
            detail.push_back(run);
        }
    }
    for (const auto& [colour, rectangles] : fills) {
        // A pixel value has as many bits as the depth.
        const std::uint32_t pixel = depth == 32 ? colour : colour & 0xffffffu;
        xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &pixel);
        xcb_poly_fill_rectangle(c, pixmap, gc, static_cast<std::uint32_t>(rectangles.size()),
                                rectangles.data());
    }
    std::vector<std::uint32_t> buffer;
    for (const QRect& area : detail) {
        putRectangle(c, pixmap, gc, pixels, depth, area, buffer);
    }
}

}  // namespace

bool setBackgroundFrame(QWindow& window, const QImage& frame) {
    xcb_connection_t* const c = connection();
    // The window's size in device pixels; Qt gives a window the screen's depth unless it asks
    // for an alpha channel, and then 32.
    const QSize size = (QSizeF(window.size()) * window.devicePixelRatio()).toSize();
    if (c == nullptr || frame.isNull() || frame.size() != size) {
        return false;
    }
    const std::uint8_t depth = window.format().hasAlpha()
                                   ? 32
                                   : xcb_setup_roots_iterator(xcb_get_setup(c)).data->root_depth;
    if (depth != 24 && depth != 32) {
        return false;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Depth 24 and 32 are 32 bits per pixel, B G R X/A in memory on the little-endian machines
    // this runs on: QImage's RGB32 and premultiplied ARGB32 (what the software scene graph
    // draws; depth 24 ignores the fourth byte, so either serves as it is).
    const bool usable = frame.format() == QImage::Format_ARGB32_Premultiplied ||
                        (depth == 24 && frame.format() == QImage::Format_RGB32);
    const QImage pixels = usable ? frame : frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, depth, pixmap, id, static_cast<std::uint16_t>(pixels.width()),
                      static_cast<std::uint16_t>(pixels.height()));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    drawFrame(c, pixmap, gc, pixels, depth);
    xcb_free_gc(c, gc);
    const std::uint32_t background = pixmap;
    xcb_change_window_attributes(c, id, XCB_CW_BACK_PIXMAP, &background);
    // The window keeps the pixmap as long as it is its background.
    xcb_free_pixmap(c, pixmap);
    xcb_flush(c);
    return true;
}

void clearBackgroundFrame(QWindow& window) {
    xcb_connection_t* const c = connection();
    if (c == nullptr) {
        return;
    }
    const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
    xcb_change_window_attributes(c, static_cast<xcb_window_t>(window.winId()), XCB_CW_BACK_PIXMAP,
                                 &none);
    xcb_flush(c);
}

}  // namespace plotwright::host
