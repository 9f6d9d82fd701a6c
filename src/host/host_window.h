#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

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

// Plotwright's icon at every size rendered into the program's resources, for the windows' title
// bars and task switchers (on Windows the window class also gets the icon from the resources).
QIcon programIcon();

// Creates the application's root window from the QML module found under `importPath`, sized and
// placed but not yet shown. Returns null (and prints the engine's errors) when the module or its
// root cannot be created.
QQuickWindow* createRootWindow(QQmlEngine& engine, const QString& importPath);

// Shows the window fully transparent and makes it opaque once its first frame has been drawn, so
// the user never sees an empty window. `onFirstFrame` runs once, right after that frame.
void showAfterFirstFrame(QQuickWindow& window, std::function<void()> onFirstFrame = {});

}  // namespace plotwright::host
