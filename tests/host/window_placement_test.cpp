#include "host/window_placement.h"

#include <gtest/gtest.h>

namespace plotwright::host {
namespace {

TEST(WindowPlacement, KeepsWhatFitsAndFitsTheRestIntoTheAvailableArea) {
    const struct {
        QRect requested;
        QRect available;
        QRect placed;
    } cases[] = {
        // 1280 × 720 at (10, 10) on a 1920 × 1080 desktop: as asked.
        {{10, 10, 1280, 720}, {0, 0, 1920, 1040}, {10, 10, 1280, 720}},
        // Exactly fitting at its place.
        {{10, 10, 1280, 720}, {10, 10, 1280, 720}, {10, 10, 1280, 720}},
        // 2× on 2560 × 1440 is a 1280 × 720 logical screen with a 32 px panel: the whole area.
        {{10, 10, 1280, 720}, {0, 0, 1280, 688}, {0, 0, 1280, 688}},
        // The size fits but not at (10, 10): moved, not shrunk.
        {{10, 10, 1280, 720}, {0, 0, 1285, 800}, {5, 10, 1280, 720}},
        // Only one side too large.
        {{10, 10, 1280, 720}, {0, 0, 1000, 900}, {0, 10, 1000, 720}},
        // A panel on the left and top: the area's origin is not (0, 0).
        {{10, 10, 1280, 720}, {64, 28, 1216, 692}, {64, 28, 1216, 692}},
        {{10, 10, 800, 600}, {64, 28, 1216, 692}, {64, 28, 800, 600}},
        // A second screen to the right.
        {{10, 10, 1280, 720}, {1920, 0, 1920, 1080}, {1920, 10, 1280, 720}},
        // No screen known.
        {{10, 10, 1280, 720}, {}, {10, 10, 1280, 720}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fitIntoScreen(c.requested, c.available), c.placed)
            << c.requested.x() << "," << c.requested.y() << " " << c.requested.width() << "x"
            << c.requested.height() << " in " << c.available.x() << "," << c.available.y() << " "
            << c.available.width() << "x" << c.available.height();
    }
}

}  // namespace
}  // namespace plotwright::host
