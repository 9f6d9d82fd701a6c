#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "host/window_placement.h"

class QIcon;
class QQmlEngine;
class QQuickWindow;

namespace plotwright::host {

// Where the main window goes and how large it is, in logical pixels (Qt scales for the DPI).
inline constexpr int windowX = 10;
inline constexpr int windowY = 10;
inline constexpr int windowWidth = 1280;
inline constexpr int windowHeight = 720;
inline constexpr const char* windowTitle = "plotwright";

// Plotwright's icon at the sizes title bars and task switchers use (16 to 128 px; the larger ones
// are in the icon theme), for the windows (on Windows the window class also gets the icon from the
// resources). Set after the first frame: decoding it is not needed to draw that frame.
QIcon programIcon();

// Creates the application's root window from the QML module found under `importPath`, sized and
// placed (fitted into the screen's available area when 1280 × 720 does not fit) but not yet shown. Returns null (and prints the engine's errors) when the module or its
// root cannot be created.
// With `saved`, the window comes back where the last run left it (see restoredPlacement), on the
// screen it was on when that screen is still there.
QQuickWindow* createRootWindow(QQmlEngine& engine, const QString& importPath,
                               const std::optional<SavedWindow>& saved = std::nullopt);

// The window geometry the session record in the data folder holds; none when there is no
// readable record (a damaged one is ignored) or it holds no window.
std::optional<SavedWindow> savedWindow();

// Shows the window so that the user never sees it empty: on X11 its first frame is drawn before
// it is mapped and shown by the server as it maps it; elsewhere the window is shown fully
// transparent and made opaque once its first frame has been drawn. `onFirstFrame` runs once,
// right after the program's first frame in the window.
void showAfterFirstFrame(QQuickWindow& window, std::function<void()> onFirstFrame = {});

}  // namespace plotwright::host
