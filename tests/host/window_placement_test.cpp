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

}  // namespace
}  // namespace plotwright::host
