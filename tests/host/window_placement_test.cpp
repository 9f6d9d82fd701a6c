#include "host/window_placement.h"

#include <gtest/gtest.h>

namespace plotwright::host {
namespace {

TEST(WindowPlacement, KeepsWhatFitsWithItsFrameAndMaximizesWhatDoesNot) {
    const QMargins frame{8, 40, 8, 8};
    const struct {
        QRect requested;
        QRect available;
        QRect placed;
        bool maximized;
    } cases[] = {
        // 1280 × 720 at (10, 10) on a 1920 × 1080 desktop: as asked.
        {{10, 10, 1280, 720}, {0, 0, 1920, 1040}, {10, 10, 1280, 720}, false},
        // Exactly room for window and frame, but not at (10, 10): moved, not shrunk.
        {{10, 10, 1280, 720}, {0, 0, 1296, 768}, {10, 10, 1280, 720}, false},
        {{30, 10, 1280, 720}, {0, 0, 1296, 800}, {16, 10, 1280, 720}, false},
        // 2× on 2560 × 1440 is a 1280 × 720 logical screen: no room for a frame.
        {{10, 10, 1280, 720}, {0, 0, 1280, 720}, {0, 0, 1280, 720}, true},
        {{10, 10, 1280, 720}, {0, 0, 1280, 688}, {0, 0, 1280, 688}, true},
        // One pixel short in one direction.
        {{10, 10, 1280, 720}, {0, 0, 1295, 900}, {0, 0, 1295, 900}, true},
        {{10, 10, 1280, 720}, {0, 0, 1400, 767}, {0, 0, 1400, 767}, true},
        // A panel on the left and at the top: the area's origin is not (0, 0).
        {{10, 10, 800, 600}, {64, 28, 1216, 692}, {64, 28, 800, 600}, false},
        // A second screen to the right.
        {{10, 10, 1280, 720}, {1920, 0, 1920, 1080}, {1920, 10, 1280, 720}, false},
        // No screen known.
        {{10, 10, 1280, 720}, {}, {10, 10, 1280, 720}, false},
    };
    for (const auto& c : cases) {
        const WindowPlacement placement = placeWindow(c.requested, c.available, frame);
        const QRect& r = c.requested;
        const QRect& a = c.available;
        const QRect& g = placement.geometry;
        EXPECT_EQ(g, c.placed) << r.width() << "x" << r.height() << " in " << a.x() << "," << a.y()
                               << " " << a.width() << "x" << a.height() << " placed at " << g.x()
                               << "," << g.y() << " " << g.width() << "x" << g.height();
        EXPECT_EQ(placement.maximized, c.maximized) << a.width() << "x" << a.height();
    }
}

// The window the last run left: its size kept (at least the minimum), moved onto the screen
// it is restored to, and a maximised one filling that screen's area.
TEST(WindowPlacement, RestoresTheSavedWindowOntoTheScreen) {
    const QMargins frame{8, 40, 8, 8};
    const QSize minimum(420, 480);
    const QRect desktop(0, 0, 1920, 1040);
    const struct {
        SavedWindow saved;
        QRect available;
        QRect placed;
        bool maximized;
    } cases[] = {
        // Moved and resized by the user: as it was.
        {{{300, 200, 1000, 640}, false}, desktop, {300, 200, 1000, 640}, false},
        // Below the minimum (an edited record): grown to it.
        {{{300, 200, 100, 50}, false}, desktop, {300, 200, 420, 480}, false},
        // Left on a second screen that is gone: moved onto this one, size kept.
        {{{2500, 300, 1000, 640}, false}, desktop, {920, 300, 1000, 640}, false},
        {{{-3000, -500, 800, 600}, false}, desktop, {0, 0, 800, 600}, false},
        // Larger than this screen (saved on a bigger one): maximised over its area.
        {{{0, 0, 2400, 1300}, false}, desktop, desktop, true},
        // Maximised: fills the area, so its first frame is drawn at about its shown size.
        {{{300, 200, 1000, 640}, true}, desktop, desktop, true},
        // No screen known: as saved.
        {{{300, 200, 1000, 640}, false}, {}, {300, 200, 1000, 640}, false},
    };
    for (const auto& c : cases) {
        const WindowPlacement placement = restoredPlacement(c.saved, c.available, minimum, frame);
        const QRect& g = placement.geometry;
        EXPECT_EQ(g, c.placed) << "placed at " << g.x() << "," << g.y() << " " << g.width() << "x"
                               << g.height();
        EXPECT_EQ(placement.maximized, c.maximized) << c.saved.geometry.x();
    }
}

}  // namespace
}  // namespace plotwright::host
