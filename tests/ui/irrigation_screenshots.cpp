// Writes PNGs of the irrigation run screen (three parts, a result with the worksheet scrolled to
// both ends, the velocity note) and of the irrigation component database in Settings (expanded,
// the add/edit dialog in both kinds), at 1280×720 and 700×900, for scripts/screenshot.sh.
// Usage: plotwright-irrigation-screenshots <program dir> <output dir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>
#include <cstdio>

#include "host/screenshot_support.h"

namespace {

using plotwright::screenshots::findItem;
using plotwright::screenshots::save;
using plotwright::screenshots::settle;

// The supporting pane when it holds `item` (a wide window shows results there), else `page`.
QQuickItem* paneHolding(QQuickItem* page, QQuickItem* item) {
    // The walk starts at `item` itself and climbs the visual parents, so an item that is the pane
    // is matched too. A null `item` skips the loop and yields `page`.
    for (QQuickItem* it = item; it != nullptr; it = it->parentItem()) {
        if (it->objectName() == QLatin1String("supportingPane")) {
            return it;
        }
    }
    return page;
}

// Scrolls the page that holds `item` so that the item's top sits near the top of the view.
void scrollTo(QQuickItem* page, QQuickItem* item) {
    // From here on `page` is whichever view really scrolls the item, so callers can pass the main
    // page at either window size. `item` must not be null: paneHolding() accepts that, but the
    // mapping below dereferences it.
    page = paneHolding(page, item);
    // Mapping into contentItem rather than the view gives a position that does not change with the
    // current scroll offset.
    const qreal y =
        item->mapToItem(page->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y();
    // The largest useful offset; it goes negative when the content is shorter than the view, which
    // is why the clamp to 0 below is applied last. With content 1500 high in a 720 view, `last` is
    // 780: an item at y 300 scrolls to 284, one at 1000 stops at 780. With content 500 high,
    // `last` is -220 and the result is 0.
    const qreal last = page->property("contentHeight").toReal() - page->height();
    page->setProperty("contentY", std::max<qreal>(0, std::min(last, y - 16)));
}

// Gives null for a null item and also when the property is absent or holds no QObject, so callers
// need just one check on the result.
QObject* viewModelOf(QQuickItem* item) {
    return item != nullptr ? item->property("viewModel").value<QObject*>() : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QQmlEngine engine;
    QString outDir;
    QQuickWindow* window = plotwright::screenshots::startWindow(
        engine, argc, argv, "plotwright-irrigation-screenshots", outDir);
    if (window == nullptr) {
        return 1;
    }
    auto* home = window->findChild<QQuickItem*>(QStringLiteral("home"));
    QQuickItem* content = window->contentItem();
    auto* settingsPage = findItem(content, QStringLiteral("page-Settings"));
    auto* irrigationPage = findItem(content, QStringLiteral("page-Irrigation"));
    if (home == nullptr || settingsPage == nullptr || irrigationPage == nullptr) {
        std::fprintf(stderr, "no home, settings or irrigation page\n");
        return 1;
    }
    auto* panel = findItem(settingsPage, QStringLiteral("irrigationSettings"));
    // A missing panel also ends up as null `settings`, so the single check below covers both and
    // `panel` can be used freely afterwards.
    QObject* settings = panel != nullptr ? panel->property("settings").value<QObject*>() : nullptr;
    if (settings == nullptr) {
        std::fprintf(stderr, "no irrigation component panel\n");
        return 1;
    }
    settle(400);
    QString answer;
    // The ids are fixed because the loop below reopens 1700000000000001 for editing and names
    // 1700000000000002 in the delete prompt. The extra parentheses around each map keep the
    // preprocessor from splitting the macro argument at the commas inside the braces.
    QMetaObject::invokeMethod(settings, "saveIrrigationPreset", Q_RETURN_ARG(QString, answer),
                              Q_ARG(QString, "1700000000000001"),
                              Q_ARG(QVariantMap, (QVariantMap{{"name", "1 in PVC tee (run)"},
                                                              {"kind", "joint"},
                                                              {"diameter", 1.029},
                                                              {"k", 0.6}})));
    // An outlet is described by pressure and flow, where the joint and the riser carry a diameter
    // and a k value.
    QMetaObject::invokeMethod(settings, "saveIrrigationPreset", Q_RETURN_ARG(QString, answer),
                              Q_ARG(QString, "1700000000000002"),
                              Q_ARG(QVariantMap, (QVariantMap{{"name", "Rotor 3.0 nozzle"},
                                                              {"kind", "outlet"},
                                                              {"pressure", 40.0},
                                                              {"flow", 3.0}})));
    QMetaObject::invokeMethod(settings, "saveIrrigationPreset", Q_RETURN_ARG(QString, answer),
                              Q_ARG(QString, "1700000000000003"),
                              Q_ARG(QVariantMap, (QVariantMap{{"name", "Swing joint riser"},
                                                              {"kind", "riser"},
                                                              {"diameter", 0.75},
                                                              {"k", 1.5}})));
    settle(200);

    // The run: 60 psi, 20 GPM through a pipe, a saved tee and a rotor drawing 3 GPM.
    home->setProperty("selectedIndex", 0);
    settle(200);
    auto* workbench = viewModelOf(irrigationPage->property("item").value<QQuickItem*>());
    QMetaObject::invokeMethod(workbench, "loadCalculator", Q_ARG(int, 3));
    settle(400);
    // Looked up only after loadCalculator() and the wait, so the screen has had time to appear.
    auto* runPage = findItem(irrigationPage, QStringLiteral("dedicatedScreen"));
    QObject* run =
        runPage != nullptr ? viewModelOf(runPage->property("item").value<QQuickItem*>()) : nullptr;
    if (run == nullptr) {
        std::fprintf(stderr, "no irrigation run screen\n");
        return 1;
    }
    run->setProperty("pressureText", "60");
    run->setProperty("flowText", "20");
    // Two additions provide indices 1 and 2 used below; part 0 keeps the type it starts with.
    QMetaObject::invokeMethod(run, "addPart");
    QMetaObject::invokeMethod(run, "addPart");
    // The type is set before loadComponent() for each part: both loads pass index 0, yet part 1 is
    // to become the saved tee and part 2 the rotor.
    QMetaObject::invokeMethod(run, "chooseType", Q_ARG(int, 1), Q_ARG(int, 1));
    QMetaObject::invokeMethod(run, "chooseJointKind", Q_ARG(int, 1), Q_ARG(int, 3));
    QMetaObject::invokeMethod(run, "loadComponent", Q_ARG(int, 1), Q_ARG(int, 0));
    QMetaObject::invokeMethod(run, "chooseType", Q_ARG(int, 2), Q_ARG(int, 4));
    QMetaObject::invokeMethod(run, "loadComponent", Q_ARG(int, 2), Q_ARG(int, 0));
    QMetaObject::invokeMethod(run, "calculate");

    auto* scroll = findItem(irrigationPage, QStringLiteral("workbenchScroll"));
    auto* table = findItem(irrigationPage, QStringLiteral("worksheetTable"));
    auto* tableFlick = findItem(irrigationPage, QStringLiteral("worksheetFlick"));
    auto* settingsScroll = findItem(settingsPage, QStringLiteral("settingsScroll"));
    // The loop uses these four without further checks, so a missing one has to stop the program
    // here.
    if (scroll == nullptr || table == nullptr || tableFlick == nullptr ||
        settingsScroll == nullptr) {
        std::fprintf(stderr, "no page scroll or worksheet\n");
        return 1;
    }
    auto* dialog = panel->property("editDialog").value<QObject*>();
    auto* editor = panel->property("editor").value<QObject*>();

    // `&=` does not short-circuit, so a failed save still lets the remaining pictures be written
    // and shows up only in the exit code.
    bool ok = true;
    for (const QSize size : {QSize(1280, 720), QSize(700, 900)}) {
        // For the first size this is "1280x720.png". The names below fill both placeholders with
        // one two-argument arg() call, so a percent sign in the output path is not taken for a
        // placeholder.
        const QString suffix = QStringLiteral("%1x%2.png").arg(size.width()).arg(size.height());
        // Resizing comes before the wait because scrollTo() reads item positions and heights,
        // which must belong to the new layout.
        window->resize(size);
        home->setProperty("selectedIndex", 0);
        settle(300);
        // The previous pass leaves the page scrolled down, so the offset is reset explicitly.
        scroll->setProperty("contentY", 0);
        ok &= save(*window, QStringLiteral("%1/irrigation-parts-%2").arg(outDir, suffix));
        scrollTo(scroll, findItem(irrigationPage, QStringLiteral("irrigation-part-1")));
        ok &= save(*window, QStringLiteral("%1/irrigation-parts-saved-%2").arg(outDir, suffix));
        scrollTo(scroll, findItem(irrigationPage, QStringLiteral("worksheetHeading")));
        // Undoes the sideways scroll left by the previous pass.
        tableFlick->setProperty("contentX", 0);
        QMetaObject::invokeMethod(table, "select", Q_ARG(int, 0), Q_ARG(bool, false),
                                  Q_ARG(bool, false));
        ok &= save(*window, QStringLiteral("%1/irrigation-worksheet-start-%2").arg(outDir, suffix));
        // A deliberately large distance, so the table's width need not be measured for each window
        // size.
        QMetaObject::invokeMethod(table, "scrollBy", Q_ARG(double, 10000.0));
        ok &= save(*window, QStringLiteral("%1/irrigation-worksheet-end-%2").arg(outDir, suffix));
        scrollTo(scroll, findItem(irrigationPage, QStringLiteral("totalsCard")));
        ok &= save(*window, QStringLiteral("%1/irrigation-velocity-note-%2").arg(outDir, suffix));

        home->setProperty("selectedIndex", 4);
        // Expanded before the wait so that the panel has its full height when scrollTo() computes
        // the offset.
        panel->setProperty("expanded", true);
        settle(300);
        scrollTo(settingsScroll, panel);
        ok &= save(*window, QStringLiteral("%1/settings-irrigation-panel-%2").arg(outDir, suffix));
        QMetaObject::invokeMethod(panel, "edit", Q_ARG(QString, "1700000000000001"));
        ok &= save(*window, QStringLiteral("%1/irrigation-dialog-joint-%2").arg(outDir, suffix));
        // Switches the kind in the dialog that is still open from the joint picture. The save is
        // attempted before the next picture, which therefore shows the state that attempt leaves
        // behind; its result does not count towards `ok`.
        QMetaObject::invokeMethod(editor, "chooseKind", Q_ARG(int, 3));
        bool saved = false;
        QMetaObject::invokeMethod(editor, "save", Q_RETURN_ARG(bool, saved));
        ok &= save(*window, QStringLiteral("%1/irrigation-dialog-outlet-%2").arg(outDir, suffix));
        // Closes the dialog before edit() is called again for the next picture.
        QMetaObject::invokeMethod(dialog, "reject");
        QMetaObject::invokeMethod(panel, "edit", Q_ARG(QString, QString()));
        ok &= save(*window, QStringLiteral("%1/irrigation-dialog-new-%2").arg(outDir, suffix));
        QMetaObject::invokeMethod(dialog, "reject");
        QMetaObject::invokeMethod(panel, "confirmDelete", Q_ARG(QString, "1700000000000002"),
                                  Q_ARG(QString, "Rotor 3.0 nozzle"));
        ok &= save(*window, QStringLiteral("%1/irrigation-delete-confirm-%2").arg(outDir, suffix));
        // Rejecting the prompt instead of accepting it leaves the rotor for the second window
        // size.
        if (auto* confirm = panel->property("deleteDialog").value<QObject*>()) {
            QMetaObject::invokeMethod(confirm, "reject");
        }
        // Lets the closed dialogs settle before the next pass resizes the window.
        settle(200);
    }
    return ok ? 0 : 1;
}
