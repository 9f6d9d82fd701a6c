#include "host/host_window.h"

#include <QDirIterator>
#include <QIcon>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTextStream>
#include <cstdio>

namespace plotwright::host {

QIcon programIcon() {
    QIcon icon;
    QDirIterator pictures(QStringLiteral(":/plotwright/icons"));
    while (pictures.hasNext()) {
        icon.addFile(pictures.next());
    }
    return icon;
}

QQuickWindow* createRootWindow(QQmlEngine& engine, const QString& importPath) {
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
    window->setGeometry(windowX, windowY, windowWidth, windowHeight);
    return window;
}

void showAfterFirstFrame(QQuickWindow& window, std::function<void()> onFirstFrame) {
    window.setOpacity(0.0);
    auto connection = std::make_shared<QMetaObject::Connection>();
    // Queued: frameSwapped comes from the render loop; several frames may be queued before the
    // first of them runs here.
    *connection = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&window, connection, onFirstFrame = std::move(onFirstFrame)] {
            if (!*connection) {
                return;
            }
            QObject::disconnect(*connection);
            *connection = QMetaObject::Connection();
            window.setOpacity(1.0);
            if (onFirstFrame) {
                onFirstFrame();
            }
        },
        Qt::QueuedConnection);
    window.show();
}

}  // namespace plotwright::host
