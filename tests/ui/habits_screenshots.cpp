// Writes PNGs of what every screen does beyond its layout: a failed calculation's field in the
// error state, a result card with its copy and export buttons, the saved calculations page
// searched and filtered, the Undo snackbar, the shortcuts sheet, and a PDF report (whose first
// page scripts/screenshot.sh renders). Usage: plotwright-habits-screenshots <program dir> <output
// dir>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QUrl>
#include <cstdio>

#include "host/host_window.h"
#include "host/screenshot_support.h"

namespace {

using plotwright::screenshots::findItem;
using plotwright::screenshots::pressKeys;
using plotwright::screenshots::save;
using plotwright::screenshots::settle;

// The page of a home destination (pages are created by Loaders).
QQuickItem* page(QQuickWindow& window, QObject* home, int index, const QString& title) {
    // The page is selected before it is looked up, because a Loader's item stays null until the
    // Loader has created it. The wait leaves time for that.
    home->setProperty("selectedIndex", index);
    settle(200);
    auto* loader = findItem(window.contentItem(), QStringLiteral("page-") + title);
    // Null means either that no Loader has this name or that its page is not created yet. main()
    // tests all four pages in one check.
    return loader != nullptr ? loader->property("item").value<QQuickItem*>() : nullptr;
}

// A name without a matching item is skipped silently, so a renamed field leaves the old text in
// the picture.
void setField(QQuickItem* page, const QString& name, const QString& text) {
    if (auto* field = findItem(page, name)) {
        field->setProperty("text", text);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QQmlEngine engine;
    QString outDir;
    // outDir goes in empty and is the base of every path below, so nothing may be saved before
    // this call.
    QQuickWindow* window = plotwright::screenshots::startWindow(
        engine, argc, argv, "plotwright-habits-screenshots", outDir);
    if (window == nullptr) {
        return 1;
    }
    // The size has to agree with the 1280x720 written into the file names.
    window->resize(1280, 720);
    settle(800);
    auto* home = window->findChild<QQuickItem*>(QStringLiteral("home"));
    // Each call switches the window to another destination, yet the returned pointers are used
    // long after that. This relies on a page staying alive while another one is selected.
    auto* irrigation = home ? page(*window, home, 0, QStringLiteral("Irrigation")) : nullptr;
    auto* fertilizer =
        home ? page(*window, home, 2, QStringLiteral("Fertilizer & Nutrients")) : nullptr;
    auto* keypad = home ? page(*window, home, 3, QStringLiteral("Basic Calculator")) : nullptr;
    auto* landscape = home ? page(*window, home, 1, QStringLiteral("Landscape Design")) : nullptr;
    if (irrigation == nullptr || fertilizer == nullptr || keypad == nullptr ||
        landscape == nullptr) {
        std::fprintf(stderr, "no home or pages\n");
        return 1;
    }
    // Failed saves are collected here instead of ending the run, so the later pictures are still
    // attempted and the exit code reports the failure at the end.
    bool ok = true;

    // Saved calculations in every section.
    auto* keypadModel = keypad->property("viewModel").value<QObject*>();
    pressKeys(keypadModel, {"1", "2", "×", "4", "="});
    // AC comes first so that the second calculation does not continue from the first.
    pressKeys(keypadModel, {"AC", "√", "2", ")", "="});
    QMetaObject::invokeMethod(fertilizer, "calculate");
    QMetaObject::invokeMethod(irrigation, "calculate");
    auto* landscapeModel = landscape->property("viewModel").value<QObject*>();
    // The entry is chosen by its position in the list, so the title is looked up instead of fixing
    // a number. The cast is needed because Q_ARG must match the int parameter exactly.
    const QStringList titles = landscapeModel->property("visibleTitles").toStringList();
    QMetaObject::invokeMethod(landscapeModel, "choosePickerEntry",
                              Q_ARG(int, static_cast<int>(titles.indexOf("Slope / grade"))));
    // Three different slopes give three entries: 2.5/40 is 0.0625, 1/12 about 0.083 and 3/20 is
    // 0.15. The last pair is the one left in the fields.
    for (const auto& [rise, run] : {std::pair{"2.5", "40"}, {"1", "12"}, {"3", "20"}}) {
        setField(landscape, QStringLiteral("field-rise"), QString::fromUtf8(rise));
        setField(landscape, QStringLiteral("field-run"), QString::fromUtf8(run));
        QMetaObject::invokeMethod(landscape, "calculate");
    }
    home->setProperty("selectedIndex", 1);
    settle(300);
    ok &= save(*window, QStringLiteral("%1/habits-result-card-1280x720.png").arg(outDir));

    // A failed calculation: the field it names has the focus and the error state.
    home->setProperty("selectedIndex", 0);
    setField(irrigation, QStringLiteral("field-pressure"), QStringLiteral("55 psi"));
    QMetaObject::invokeMethod(irrigation, "calculate");
    settle(300);
    ok &= save(*window, QStringLiteral("%1/habits-error-field-1280x720.png").arg(outDir));
    setField(irrigation, QStringLiteral("field-pressure"), QStringLiteral("55"));

    // The shortcuts sheet.
    QMetaObject::invokeMethod(home, "showShortcuts");
    // A missing sheet only skips this picture, while missing pages end the program.
    if (auto* sheet = home->findChild<QObject*>(QStringLiteral("shortcutsSheet"))) {
        settle(400);
        ok &= save(*window, QStringLiteral("%1/habits-shortcuts-1280x720.png").arg(outDir));
        // The sheet is closed and given time to go, so that it does not cover the next pictures.
        QMetaObject::invokeMethod(sheet, "close");
        settle(300);
    }

    // The saved calculations, searched and filtered; then a deletion with its Undo.
    QMetaObject::invokeMethod(home, "openHistory");
    settle(400);
    auto* history = findItem(window->contentItem(), QStringLiteral("historyScreen"));
    if (history == nullptr) {
        std::fprintf(stderr, "no history page\n");
        return 1;
    }
    auto* historyModel = history->property("viewModel").value<QObject*>();
    // The query and both sections stay set for the export and the deletion further down.
    historyModel->setProperty("query", QStringLiteral("ft"));
    QMetaObject::invokeMethod(historyModel, "toggleSection",
                              Q_ARG(QString, QStringLiteral("Landscape Design")));
    QMetaObject::invokeMethod(historyModel, "toggleSection",
                              Q_ARG(QString, QStringLiteral("Irrigation")));
    QMetaObject::invokeMethod(historyModel, "toggle", Q_ARG(int, 0));
    settle(300);
    ok &= save(*window, QStringLiteral("%1/habits-history-search-1280x720.png").arg(outDir));

    QString message;
    QMetaObject::invokeMethod(historyModel, "exportShown", Q_RETURN_ARG(QString, message),
                              Q_ARG(QUrl, QUrl::fromLocalFile(outDir + "/habits-report.pdf")),
                              Q_ARG(int, 1));
    // The export's answer is only printed; it does not change the exit code.
    std::printf("%s\n", qPrintable(message));

    // The deletion comes after the export, so the report is made while the entry still exists.
    QMetaObject::invokeMethod(historyModel, "deleteEntry", Q_ARG(int, 1));
    settle(400);
    ok &= save(*window, QStringLiteral("%1/habits-history-undo-1280x720.png").arg(outDir));
    return ok ? 0 : 1;
}
