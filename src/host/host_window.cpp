#include "host/host_window.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QResizeEvent>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <exception>

#include "host/premapped_frame.h"
#include "host/window_placement.h"
#include "storage/app_paths.h"
#include "storage/file_system.h"
#include "storage/session_record.h"

namespace plotwright::host {

QIcon programIcon() {
    QIcon icon;
    QDirIterator pictures(QStringLiteral(":/plotwright/icons"));
    while (pictures.hasNext()) {
        // Named as PNG, so no image format plugin is loaded to guess it.
        QImageReader reader(pictures.next(), "png");
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

std::optional<SavedWindow> savedWindow() {
    try {
        const auto record =
            storage::SessionFile(storage::appDataFolder(), storage::platformFileSystem()).load();
        if (!record || !record->window) {
            return std::nullopt;
        }
        const storage::WindowSession& window = *record->window;
        return SavedWindow{QRect(window.x, window.y, window.width, window.height),
                           window.maximized};
    } catch (const std::exception&) {
        // No data folder: the window opens where it always does.
        return std::nullopt;
    }
}

QQuickWindow* createRootWindow(QQmlEngine& engine, const QString& importPath,
                               const std::optional<SavedWindow>& saved) {
    engine.addImportPath(importPath);
    QQmlComponent component(&engine);
    component.setData("import Plotwright\nPlotwrightApp {}\n", QUrl());
    // The whole tree is built before the window is shown.
    QObject* root = component.isReady() ? component.create() : nullptr;
    auto* window = qobject_cast<QQuickWindow*>(root);
    if (window == nullptr) {
        std::fprintf(stderr, "plotwright: %s\n", qPrintable(component.errorString()));
        delete root;
        return nullptr;
    }
    // The engine owns what it created; the window is released with it.
    root->setParent(&engine);
    window->setTitle(QString::fromLatin1(windowTitle));
    const QRect requested(windowX, windowY, windowWidth, windowHeight);
    WindowPlacement placement;
    QRect normal;  // where a window restored maximised goes when the user restores it down
    if (saved) {
        // The screen the window was on, or the primary one when it is gone.
        QScreen* screen = QGuiApplication::screenAt(saved->geometry.center());
        if (screen == nullptr) {
            screen = window->screen();
        }
        const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
        placement = restoredPlacement(*saved, available, window->minimumSize());
        normal =
            restoredPlacement({saved->geometry, false}, available, window->minimumSize()).geometry;
    } else {
        placement = placeWindow(requested, window->screen() != nullptr
                                               ? window->screen()->availableGeometry()
                                               : QRect());
    }
    const QSize declared = window->size();
    window->setGeometry(placement.geometry);
    if (window->size() != declared) {
        // A window that was never shown gets no resize event from the window system, and its
        // content would keep the declared size in the first frame, drawn before mapping.
        QResizeEvent resized(window->size(), declared);
        QCoreApplication::sendEvent(window, &resized);
    }
    if (placement.maximized) {
        window->setWindowStates(Qt::WindowMaximized);
    }
    if (placement.maximized && !normal.isEmpty() && normal != placement.geometry) {
        // The window is created at the maximised size (so its first frame is drawn at that
        // size), which is also what a window manager would restore it down to; the first
        // restore goes back to the size the user had instead.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(window, &QWindow::windowStateChanged, window,
                                 [window, normal, once](Qt::WindowState state) {
                                     if (state == Qt::WindowNoState) {
                                         QObject::disconnect(*once);
                                         window->setGeometry(normal);
                                     }
                                 });
    }
    return window;
}

namespace {

// The first frame is drawn once the user's document has been read (its theme, its decimals, no
// loading line that vanishes a moment later), which for a usual document has happened while the
// window tree was built; a long read is not waited for beyond `bound`. The root's `local` is the
// application's LocalDataModel: loading has ended once it is ready or unavailable.
void awaitLocalData(QQuickWindow& window, std::chrono::milliseconds bound) {
    auto* local = window.property("local").value<QObject*>();
    if (local == nullptr) {
        return;
    }
    const auto loaded = [local] {
        return local->property("ready").toBool() || local->property("unavailable").toBool();
    };
    QEventLoop loop;
    QObject::connect(local, SIGNAL(statusChanged()), &loop, SLOT(quit()));
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    QElapsedTimer waited;
    waited.start();
    QCoreApplication::processEvents();
    while (!loaded() && waited.elapsed() < bound.count()) {
        loop.exec();
    }
}

}  // namespace

void showAfterFirstFrame(QQuickWindow& window, std::function<void()> onFirstFrame) {
    awaitLocalData(window, std::chrono::milliseconds(300));
    // The software scene graph draws a window that was never shown into the same backing store it
    // later shows; on X11 that frame is painted by the server as the window is mapped.
    const bool premapped = QGuiApplication::platformName() == QLatin1String("xcb") &&
                           setBackgroundFrame(window, window.grabWindow());
    if (!premapped) {
        // Where the window system composites (Windows, Wayland, X11 compositors), a transparent
        // window shows nothing until it is made opaque.
        window.setOpacity(0.0);
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    // Queued: frameSwapped comes from the render loop; several frames may be queued before the
    // first of them runs here.
    *connection = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&window, connection, premapped, onFirstFrame = std::move(onFirstFrame)] {
            if (!*connection) {
                return;
            }
            QObject::disconnect(*connection);
            *connection = QMetaObject::Connection();
            if (premapped) {
                clearBackgroundFrame(window);
            } else {
                window.setOpacity(1.0);
            }
            if (onFirstFrame) {
                onFirstFrame();
            }
        },
        Qt::QueuedConnection);
    if (window.windowStates().testFlag(Qt::WindowMaximized)) {
        window.showMaximized();
    } else {
        window.show();
    }
}

}  // namespace plotwright::host
