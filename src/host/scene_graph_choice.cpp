/*
 * Settles what Qt Quick draws with in two steps: a choice made purely from the arguments and the
 * backend name passed in, then its application through process-wide Qt settings or the
 * environment. Because Qt reads that state as it starts, the applying calls come before the
 * application object and its first window. The name reported later comes from the window's
 * renderer, not from the choice.
 */
#include "host/scene_graph_choice.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>

namespace plotwright::host {

std::optional<SceneGraph> chooseSceneGraph(const std::vector<std::string>& args,
                                           std::string_view environmentBackend) {
    std::optional<std::string> named;
    constexpr std::string_view flag = "--renderer";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == flag) {
            if (i + 1 == args.size()) {
                return std::nullopt;
            }
            // Steps past the value, so `--renderer --renderer=gpu` takes "--renderer=gpu" as the
            // name and is refused below.
            named = args[++i];
        } else if (arg.starts_with(flag) && arg.size() > flag.size() && arg[flag.size()] == '=') {
            // `--renderer=` yields an empty name, which is refused rather than treated as absent.
            named = std::string(arg.substr(flag.size() + 1));
        }
    }
    if (named) {
        if (*named == "software") {
            return SceneGraph::software;
        }
        if (*named == "gpu") {
            return SceneGraph::gpu;
        }
        return std::nullopt;
    }
    // An empty backend string counts as unset.
    return environmentBackend.empty() ? defaultSceneGraph : SceneGraph::fromEnvironment;
}

void applySceneGraph(SceneGraph choice) {
    switch (choice) {
        case SceneGraph::software:
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            break;
        case SceneGraph::gpu:
            // Qt's own choice of graphics API for the platform (OpenGL, Direct3D, Metal, Vulkan),
            // which a QT_QUICK_BACKEND=software left in the environment would otherwise override.
            qunsetenv("QT_QUICK_BACKEND");
            break;
        case SceneGraph::fromEnvironment:
            // Qt reads QT_QUICK_BACKEND itself, so it is left in place.
            break;
    }
}

void drawFramesWhenIdle() {
    if (!qEnvironmentVariableIsSet("QT_QPA_UPDATE_IDLE_TIME")) {
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    }
}

std::string sceneGraphName(const QQuickWindow& window) {
    const QSGRendererInterface* renderer = window.rendererInterface();
    if (renderer == nullptr) {
        return "none";
    }
    switch (renderer->graphicsApi()) {
        case QSGRendererInterface::Software:
            return "software";
        case QSGRendererInterface::OpenGL:
            return "opengl";
        case QSGRendererInterface::Direct3D11:
            return "direct3d11";
        case QSGRendererInterface::Vulkan:
            return "vulkan";
        case QSGRendererInterface::Metal:
            return "metal";
        // OpenVG and the null backend, for example, end up here.
        default:
            return "other";
    }
}

}  // namespace plotwright::host
