#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QQuickWindow;

namespace plotwright::host {

// What Qt Quick draws with. The interface is flat 2D: the software rasteriser reaches the first
// frame in half the time and memory of OpenGL where there is no GPU (Mesa's llvmpipe), and keeps
// up with typing, scrolling and resizing at 2560×1440 (bench/startup, bench/frames), so it is the
// default; the GPU backends stay one switch away.
enum class SceneGraph { software, gpu, fromEnvironment };

inline constexpr SceneGraph defaultSceneGraph = SceneGraph::software;

// `--renderer=software|gpu` (or `--renderer software|gpu`; the last one counts) wins; without it a
// set QT_QUICK_BACKEND is honoured, and otherwise the default applies. Nullopt when --renderer
// names something else or has no value.
std::optional<SceneGraph> chooseSceneGraph(const std::vector<std::string>& args,
                                           std::string_view environmentBackend);

// Must run before the first window exists.
void applySceneGraph(SceneGraph choice);

// A frame asked for is drawn as soon as the event loop has nothing else to do, rather than after
// the platform's default idle time of up to 5 ms (a third of a frame's budget for every key and
// click). Animations keep their own timer, so frames are not drawn more often. A value already
// in QT_QPA_UPDATE_IDLE_TIME is kept. Must run before the application object exists.
void drawFramesWhenIdle();

// "software" or the graphics API Qt Quick actually uses for `window`, once it has drawn.
std::string sceneGraphName(const QQuickWindow& window);

inline constexpr const char* rendererUsage = "--renderer must be software or gpu";

}  // namespace plotwright::host
