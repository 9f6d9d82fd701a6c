#pragma once

class QImage;
class QWindow;

namespace plotwright::host {

// On X11 without a compositor a window shows whatever lay beneath it from the moment it is mapped
// until the program has drawn into it, and making it transparent meanwhile needs a compositor.
// So the first frame, drawn before mapping, becomes the window's background, which the X server
// paints as part of mapping it. Returns false (and changes nothing) off X11, or when the frame
// does not match the window's size in device pixels or its depth.
bool setBackgroundFrame(QWindow& window, const QImage& frame);

// Back to no background once the program draws the window itself, so that a resize never shows
// the stale first frame.
void clearBackgroundFrame(QWindow& window);

}  // namespace plotwright::host
