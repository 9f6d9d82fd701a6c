// Writes PNGs of the keypad page (plain, with an error, in scientific mode) and of the saved
// calculations page (an expanded card, the clear confirmation) at 1280×720 and 700×900, for
// scripts/screenshot.sh. Usage: plotwright-keypad-history-screenshots <program dir> <output dir>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <cstdio>

#include "host/host_window.h"
#include "host/screenshot_support.h"

namespace {

using plotwright::screenshots::findItem;
using plotwright::screenshots::pressKeys;
using plotwright::screenshots::save;
using plotwright::screenshots::settle;

// Scrolls a page's Flickable to its end, so the lowest rows show.
void scrollToEnd(QQuickItem* flickable) {
    // Content shorter than the view would give a negative position, so it is held at 0: 900 of
    // content in a view of 700 scrolls to 200, 500 stays at 0.
    const qreal end = flickable->property("contentHeight").toReal() - flickable->height();
    flickable->setProperty("contentY", std::max<qreal>(0, end));
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QQmlEngine engine;
    QString outDir;
    // Also fills outDir, which the file names below start with.
    QQuickWindow* window = plotwright::screenshots::startWindow(
        engine, argc, argv, "plotwright-keypad-history-screenshots", outDir);
    if (window == nullptr) {
        return 1;
    }
    auto* home = window->findChild<QQuickItem*>(QStringLiteral("home"));
    auto* keypad = findItem(window->contentItem(), QStringLiteral("basicKeypad"));
    if (home == nullptr || keypad == nullptr) {
        std::fprintf(stderr, "no home or keypad\n");
        return 1;
    }
    auto* keypadModel = keypad->property("viewModel").value<QObject*>();
    auto* keypadScroll = findItem(keypad, QStringLiteral("keypadScroll"));
    home->setProperty("selectedIndex", 3);

    // Entries for the history page: a few keypad calculations.
    pressKeys(keypadModel, {"1", "2", "×", "4", "="});
    // The root key opens a bracket, so the calculation closes it before "=". AC first clears the
    // previous one.
    pressKeys(keypadModel, {"AC", "√", "2", ")", "="});
    pressKeys(keypadModel, {"AC", "0", ".", "1", "+", "0", ".", "2", "="});

    // A failed save is remembered but doesn't stop the run: the other pictures are still written
    // and the exit code is 1.
    bool ok = true;
    for (const QSize size : {QSize(1280, 720), QSize(700, 900)}) {
        const QString suffix = QStringLiteral("%1x%2.png").arg(size.width()).arg(size.height());
        window->resize(size);
        // The previous size ended in scientific mode, so page and mode are set again.
        home->setProperty("selectedIndex", 3);
        keypadModel->setProperty("scientific", false);
        // The last "×", "3" has no "=" after it, so the picture shows an expression still being
        // typed.
        pressKeys(keypadModel, {"AC", "1", "÷", "3", "=", "×", "3"});
        ok &= save(*window, QStringLiteral("%1/keypad-typing-%2").arg(outDir, suffix));

        pressKeys(keypadModel, {"AC", "1", "÷", "0", "="});
        ok &= save(*window, QStringLiteral("%1/keypad-error-%2").arg(outDir, suffix));

        keypadModel->setProperty("scientific", true);
        pressKeys(keypadModel, {"AC", "cos", "9", "0", ")", "="});
        ok &= save(*window, QStringLiteral("%1/keypad-scientific-%2").arg(outDir, suffix));
        // Gives the layout time to settle before its height is measured for scrolling.
        settle(100);
        scrollToEnd(keypadScroll);
        ok &= save(*window, QStringLiteral("%1/keypad-scientific-end-%2").arg(outDir, suffix));
        // Scrolled back up, so the pictures of the next size start from the top.
        keypadScroll->setProperty("contentY", 0);

        QMetaObject::invokeMethod(home, "openHistory");
        settle(400);
        // Looked up in each round, after openHistory has had time to bring the page up.
        auto* history = findItem(window->contentItem(), QStringLiteral("historyScreen"));
        if (history == nullptr) {
            std::fprintf(stderr, "no history page\n");
            return 1;
        }
        auto* historyModel = history->property("viewModel").value<QObject*>();
        ok &= save(*window, QStringLiteral("%1/history-cards-%2").arg(outDir, suffix));
        QMetaObject::invokeMethod(historyModel, "toggle", Q_ARG(int, 1));
        ok &= save(*window, QStringLiteral("%1/history-expanded-%2").arg(outDir, suffix));
        QMetaObject::invokeMethod(history, "confirmClear");
        ok &= save(*window, QStringLiteral("%1/history-confirm-%2").arg(outDir, suffix));
        // Rejecting closes the question without clearing, so the next size still has cards to
        // show.
        if (auto* dialog = history->findChild<QObject*>(QStringLiteral("clearHistoryDialog"))) {
            QMetaObject::invokeMethod(dialog, "reject");
        }
        // The same call folds the card again, so the next round's plain picture isn't taken with
        // it open.
        QMetaObject::invokeMethod(historyModel, "toggle", Q_ARG(int, 1));
        QMetaObject::invokeMethod(history, "back");
        settle(300);
    }
    return ok ? 0 : 1;
}
