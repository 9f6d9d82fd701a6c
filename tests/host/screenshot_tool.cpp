// Writes a PNG of every home page (and the saved calculations page) at 1280×720 and at 700×900,
// for scripts/screenshot.sh. Usage: plotwright-screenshots <program dir> <output dir>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <cstdio>

#include "host/host_window.h"
#include "host/screenshot_support.h"

using plotwright::screenshots::findItem;
using plotwright::screenshots::save;
using plotwright::screenshots::settle;

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    // Counted after QGuiApplication is built, since its constructor takes the options Qt itself
    // knows out of argc and argv.
    if (argc != 3) {
        std::fprintf(stderr, "usage: plotwright-screenshots <program dir> <output dir>\n");
        return 64;
    }
    // Has to come before startHome loads the QML: Qt Quick Controls cannot change style once its
    // types are registered.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);

    QQmlEngine engine;
    const auto [window, home] = plotwright::screenshots::startHome(engine, argv[1]);
    // One check covers both failures, as startHome leaves home null when there is no window
    // either.
    if (home == nullptr) {
        return 1;
    }
    // The order follows the home's selectedIndex, so the entry at 1 names the Landscape page's
    // picture; the first file is irrigation-1280x720.png.
    const QStringList pages = {"irrigation", "landscape", "fertilizer", "basic", "settings"};
    bool ok = true;
    for (const QSize size : {QSize(1280, 720), QSize(700, 900)}) {
        window->resize(size);
        for (int index = 0; index < pages.size(); ++index) {
            home->setProperty("selectedIndex", index);
            // save waits 400 ms before it grabs, which covers the resize and the page change. `&=`
            // keeps an earlier failure while the remaining pictures are still written.
            ok &= save(*window, QStringLiteral("%1/%2-%3x%4.png")
                                    .arg(outDir, pages[index])
                                    .arg(size.width())
                                    .arg(size.height()));
        }
        // The result card of a calculation and the error card of a bad field, on the Landscape
        // page.
        home->setProperty("selectedIndex", 1);
        settle(200);
        auto* landscape = findItem(window->contentItem(), QStringLiteral("page-Landscape Design"));
        // Searched from the Landscape page, not the window, so a button of the same name on
        // another page cannot be picked.
        auto* calculate =
            landscape == nullptr ? nullptr : findItem(landscape, QStringLiteral("calculateButton"));
        if (calculate != nullptr) {
            // Emits the button's signal directly, so no mouse position is needed at either window
            // size.
            QMetaObject::invokeMethod(calculate, "clicked");
            ok &= save(*window, QStringLiteral("%1/landscape-result-%2x%3.png")
                                    .arg(outDir)
                                    .arg(size.width())
                                    .arg(size.height()));
        } else {
            std::fprintf(stderr, "no Calculate button on the Landscape page\n");
            ok = false;
        }
        home->setProperty("selectedIndex", 0);
        QMetaObject::invokeMethod(home, "openHistory");
        ok &= save(*window, QStringLiteral("%1/history-%2x%3.png")
                                .arg(outDir)
                                .arg(size.width())
                                .arg(size.height()));
        // Leaves the saved calculations before the next size, whose first pictures are of the home
        // pages again.
        if (auto* history = window->findChild<QQuickItem*>(QStringLiteral("historyScreen"))) {
            QMetaObject::invokeMethod(history, "back");
        }
        settle(300);
    }
    return ok ? 0 : 1;
}
