// The desktop program: opens the main window with the application's QML module and runs the
// event loop until the window is closed.
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/font_warm_up.h"
#include "host/heap_pages.h"
#include "host/host_window.h"
#include "host/scene_graph_choice.h"
#include "host/single_instance.h"
#include "platform/platform.h"
#include "platform/version.h"

namespace {

long long monotonicNs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// For bench/startup: the monotonic clock in nanoseconds when the first frame was drawn.
void printFirstFrameClock() {
    std::printf("first-frame %lld\nphase first-frame %lld\n", monotonicNs(), monotonicNs());
    std::fflush(stdout);
}

// For bench/startup (with PLOTWRIGHT_FIRST_FRAME_CLOCK): where the start's time goes. Written
// at once, since the benchmark stops the program as soon as its window shows.
void printPhase(const char* name) {
    static const bool wanted = qEnvironmentVariableIsSet("PLOTWRIGHT_FIRST_FRAME_CLOCK");
    if (wanted) {
        // With the process's CPU time so far, which a busy machine does not inflate.
        std::printf("phase %s %lld %.1f\n", name, monotonicNs(),
                    1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    plotwright::host::useLargeHeapPages();
    namespace platform = plotwright::platform;
    printPhase("main");
    platform::attachConsole();
    const platform::ComScope com;
    // Converted to UTF-8; only --version and --renderer are read here, and the application
    // ignores them all.
    const std::vector<std::string> arguments = platform::commandLineArguments(argc, argv);
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::printf("plotwright %s\n", platform::versionText);
        return 0;
    }
    // Started before anything else that takes time: its write to the disk is covered by them.
    plotwright::host::FirstLockTry firstLockTry(argc > 0 ? argv[0] : nullptr);
    const char* environmentBackend = std::getenv("QT_QUICK_BACKEND");
    const auto sceneGraph = plotwright::host::chooseSceneGraph(
        arguments, environmentBackend != nullptr ? environmentBackend : "");
    if (!sceneGraph) {
        std::fprintf(stderr, "plotwright: %s\n", plotwright::host::rendererUsage);
        return 64;
    }
    plotwright::host::applySceneGraph(*sceneGraph);
    plotwright::host::drawFramesWhenIdle();
    const plotwright::host::FontConfigurationWarmUp fonts;
    QGuiApplication application(argc, argv);
    printPhase("application");
    // One program per data folder: a second start hands its arguments to the running one, which
    // comes to the front, and ends here.
    QStringList handedArguments;
    for (const std::string& argument : arguments) {
        handedArguments.append(QString::fromStdString(argument));
    }
    const auto instance = plotwright::host::guardDataFolder(handedArguments, &firstLockTry);
    if (instance->role() == plotwright::host::SingleInstance::Role::handedOver) {
        return 0;
    }
    QQuickStyle::setStyle(QStringLiteral("Material"));

    int exitCode = 1;
    {
        QQmlEngine engine;
        QObject::connect(&engine, &QQmlEngine::quit, &application, &QGuiApplication::quit);
        const QString importPath =
            QDir(QCoreApplication::applicationDirPath()).filePath("data/qml");
        // Where the last run left the window (a small file, read before the first frame).
        QQuickWindow* window =
            plotwright::host::createRootWindow(engine, importPath, plotwright::host::savedWindow());
        if (window == nullptr) {
            return 1;
        }
        printPhase("window-tree");
        QObject::connect(instance.get(), &plotwright::host::SingleInstance::activationRequested,
                         window, [window] { plotwright::host::raiseWindow(*window); });
        const bool reportFrame = qEnvironmentVariableIsSet("PLOTWRIGHT_FIRST_FRAME_CLOCK");
        const bool quitAfterFrame = qEnvironmentVariableIsSet("PLOTWRIGHT_QUIT_AFTER_FIRST_FRAME");
        plotwright::host::showAfterFirstFrame(*window, [window, reportFrame, quitAfterFrame] {
            platform::updateTitleBarTheme(reinterpret_cast<void*>(window->winId()));
            QGuiApplication::setWindowIcon(plotwright::host::programIcon());
            platform::applyProgramIcon(reinterpret_cast<void*>(window->winId()));
            if (reportFrame) {
                printFirstFrameClock();
                std::printf("scene-graph %s\n", plotwright::host::sceneGraphName(*window).c_str());
                std::fflush(stdout);
            }
            if (quitAfterFrame) {
                window->close();
            }
        });
        printPhase("drawn-and-shown");
        exitCode = application.exec();
    }
    return exitCode;
}
