#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QImage>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "host/premapped_frame.h"

namespace plotwright::host {
namespace {

xcb_connection_t* connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace

bool setBackgroundFrame(QWindow& window, const QImage& frame) {
    xcb_connection_t* const c = connection();
    if (c == nullptr || frame.isNull()) {
        return false;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    if (!geometry || (geometry->depth != 24 && geometry->depth != 32) ||
        geometry->width != frame.width() || geometry->height != frame.height()) {
        return false;
    }
    // Depth 24 and 32 are 32 bits per pixel, B G R X/A in memory on the little-endian machines
    // this runs on: QImage's RGB32 and premultiplied ARGB32.
    const QImage pixels = frame.convertToFormat(geometry->depth == 32
                                                    ? QImage::Format_ARGB32_Premultiplied
                                                    : QImage::Format_RGB32);
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, geometry->depth, pixmap, id, geometry->width, geometry->height);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    // In strips that fit one request (4 bytes a unit, some room for the request's header).
    const auto rowBytes = static_cast<std::uint32_t>(pixels.bytesPerLine());
    const std::uint32_t maximumBytes = xcb_get_maximum_request_length(c) * 4 - 64;
    const int rowsPerStrip = std::max<int>(1, static_cast<int>(maximumBytes / rowBytes));
    for (int top = 0; top < pixels.height(); top += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, pixels.height() - top);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, geometry->width,
                      static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(top), 0,
                      geometry->depth, rowBytes * static_cast<std::uint32_t>(rows),
                      pixels.constScanLine(top));
    }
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
