#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace plotwright::host {

// Room a window manager's frame may take around the window (title bar and borders), in logical
// pixels; the real frame is only known once the window is mapped.
inline constexpr QMargins typicalFrame{8, 40, 8, 8};

struct WindowPlacement {
    QRect geometry;
    bool maximized = false;
};

// Where the main window goes, in logical pixels: the requested rectangle when it lies within the
// screen's available area and leaves room there for a frame; moved into the area when only its
// place does not fit; and the whole area, maximized so that a window manager fits its frame in as well, when the
// requested size itself does not fit (1280 × 720 at 2× on a 2560 × 1440 screen). An empty
// `available` (no screen known) keeps the request.
WindowPlacement placeWindow(const QRect& requested, const QRect& available,
                            const QMargins& frame = typicalFrame);

// The window as the last run left it: its normal geometry and whether it was maximised.
struct SavedWindow {
    QRect geometry;
    bool maximized = false;
};

// Where the window the last run left goes now: its saved size, at least `minimum`, placed like a
// request onto `available` (the screen it was on, or another when that one is gone). A
// maximised window fills the area, so that its first frame is drawn at about the size it shows.
WindowPlacement restoredPlacement(const SavedWindow& saved, const QRect& available,
                                  const QSize& minimum, const QMargins& frame = typicalFrame);

}  // namespace plotwright::host
