#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QImage>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>

#include "host/premapped_frame.h"

namespace plotwright::host {
namespace {

// Everything here goes to the server without waiting for a reply: on a busy machine each round
// trip waits for the X server to be scheduled.

xcb_connection_t* connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Through the socket, in strips that fit one request (4 bytes a unit, some room for its header).
// (Measured: MIT-SHM costs more here, since faulting in a fresh 3.7 MB segment is dearer than
// the copies into the socket.)
void putImage(xcb_connection_t* c, xcb_pixmap_t pixmap, xcb_gcontext_t gc, const QImage& pixels,
              std::uint8_t depth) {
    const auto rowBytes = static_cast<std::uint32_t>(pixels.bytesPerLine());
    const std::uint32_t maximumBytes = xcb_get_maximum_request_length(c) * 4 - 64;
    const int rowsPerStrip = std::max<int>(1, static_cast<int>(maximumBytes / rowBytes));
    for (int top = 0; top < pixels.height(); top += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, pixels.height() - top);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                      static_cast<std::uint16_t>(pixels.width()), static_cast<std::uint16_t>(rows),
                      0, static_cast<std::int16_t>(top), 0, depth,
                      rowBytes * static_cast<std::uint32_t>(rows), pixels.constScanLine(top));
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
    putImage(c, pixmap, gc, pixels, depth);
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
