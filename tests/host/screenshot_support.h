#pragma once

// Helpers shared by the screenshot tools that scripts/screenshot.sh runs.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "host/host_window.h"
#include "ui/quick_items.h"

namespace plotwright::screenshots {

// Pages created by a Loader are not object children of the window: findItem searches the item
// tree; settle lets animations and deferred loading finish before a grab.
using ui::testing::findItem;
using ui::testing::settle;

inline bool save(QQuickWindow& window, const QString& path) {
    settle(400);
    const QImage image = window.grabWindow();
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The program's window from the QML module beside programDir's program, shown once drawn, and
// its home; null home (with a message) when either is missing.
struct StartedHome {
    QQuickWindow* window = nullptr;
    QQuickItem* home = nullptr;
};
inline StartedHome startHome(QQmlEngine& engine, const char* programDir) {
    StartedHome started;
    started.window = plotwright::host::createRootWindow(
        engine, QDir(QString::fromLocal8Bit(programDir)).filePath("data/qml"));
    if (started.window == nullptr) {
        return started;
    }
    plotwright::host::showAfterFirstFrame(*started.window);
    settle(800);
    started.home = started.window->findChild<QQuickItem*>(QStringLiteral("home"));
    if (started.home == nullptr) {
        std::fprintf(stderr, "no home\n");
        return started;
    }
    // Pages are built on their first visit: visit each once, so the tools find every page's
    // items, then come back to the first.
    const int destinations = started.home->property("sections").toList().size() + 1;
    for (int index = destinations - 1; index >= 0; --index) {
        started.home->setProperty("selectedIndex", index);
        settle(150);
    }
    return started;
}

// Presses the keypad's keys by their labels, through its view model.
inline void pressKeys(QObject* keypadModel, const QStringList& labels) {
    for (const QString& label : labels) {
        QMetaObject::invokeMethod(keypadModel, "press", Q_ARG(QString, label));
    }
}

// The start of a screenshot tool run as `tool <program dir> <output dir>`: the application's window
// from the program's data folder in the Material style, shown and settled, with the output folder
// made. Null (after a message) on a usage error or when the window cannot be created.
inline QQuickWindow* startWindow(QQmlEngine& engine, int argc, char** argv, const char* tool,
                                 QString& outDir) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <program dir> <output dir>\n", tool);
        return nullptr;
    }
    QQuickStyle::setStyle(QStringLiteral("Material"));
    outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);
    return startHome(engine, argv[1]).window;
}

}  // namespace plotwright::screenshots
