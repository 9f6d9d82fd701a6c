// Writes PNGs of the material estimate screen (each method, package mode with a waste allowance,
// the saved-preset snackbar) and of the material database in the settings (expanded, the edit
// dialog of a built-in and of a custom material), for scripts/screenshot.sh.
// Usage: plotwright-material-screenshots <program dir> <output dir>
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
using plotwright::screenshots::settle;

// Gives null for a null item and also when the property is missing or holds no QObject, so lookups
// can be chained and tested once at the end.
QObject* viewModelOf(QQuickItem* item) {
    return item == nullptr ? nullptr : item->property("viewModel").value<QObject*>();
}

// Scrolls the page holding `item` (the supporting pane, when a wide window shows it there) so
// that the item's bottom (or top, when it is taller than the page) shows.
void scrollTo(QQuickItem* flickable, QQuickItem* item) {
    // Walks up from the item itself. If a supporting pane encloses it, that pane replaces the
    // flickable passed in; otherwise the caller's one is scrolled.
    for (QQuickItem* it = item; it != nullptr; it = it->parentItem()) {
        if (it->objectName() == QLatin1String("supportingPane")) {
            flickable = it;
            break;
        }
    }
    // Mapping into the content item, not the flickable, gives a position that does not shift with
    // the current scroll, so the result can be assigned to contentY directly.
    auto* content = flickable->property("contentItem").value<QQuickItem*>();
    const QRectF box = item->mapRectToItem(content, item->boundingRect());
    const qreal height = flickable->height();
    const qreal limit = flickable->property("contentHeight").toReal() - height;
    // Keeps a 16 pixel margin. With a height of 600, a box from 500 to 800 gives 800 + 16 - 600 =
    // 216; a box from 500 to 1200 is too tall, so its top counts and gives 484.
    const qreal y = box.height() > height ? box.top() - 16 : box.bottom() + 16 - height;
    // A page shorter than its viewport has a negative limit. Raising it to 0 keeps the upper bound
    // of std::clamp from falling below the lower one, which would be undefined behaviour.
    flickable->setProperty("contentY", std::clamp<qreal>(y, 0, std::max<qreal>(0, limit)));
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QQmlEngine engine;
    QString outDir;
    QQuickWindow* window = plotwright::screenshots::startWindow(
        engine, argc, argv, "plotwright-material-screenshots", outDir);
    if (window == nullptr) {
        return 1;
    }
    window->resize(1280, 720);
    settle(800);
    auto* home = window->findChild<QQuickItem*>(QStringLiteral("home"));
    auto* landscape = findItem(window->contentItem(), QStringLiteral("page-Landscape Design"));
    auto* settingsPage = findItem(window->contentItem(), QStringLiteral("page-Settings"));
    auto* workbench = landscape == nullptr
                          ? nullptr
                          : viewModelOf(landscape->property("item").value<QQuickItem*>());
    if (home == nullptr || workbench == nullptr || settingsPage == nullptr) {
        std::fprintf(stderr, "no home, Landscape workbench or Settings page\n");
        return 1;
    }
    home->setProperty("selectedIndex", 1);
    // The entry is found by its title among the visible ones, so its position may change. The cast
    // matters because Q_ARG(int, ...) names the exact argument type and indexOf can return a wider
    // one.
    const auto titles = workbench->property("visibleTitles").toStringList();
    QMetaObject::invokeMethod(
        workbench, "choosePickerEntry",
        Q_ARG(int, static_cast<int>(titles.indexOf("Material quantity, weight & cost"))));
    // Gives the chosen entry time to load its screen; the lookups below read the loader's item and
    // would find null if they ran too early.
    settle(300);
    auto* loader = findItem(landscape, QStringLiteral("dedicatedScreen"));
    auto* page = loader == nullptr ? nullptr : loader->property("item").value<QQuickItem*>();
    auto* estimate = viewModelOf(page);
    auto* scroll = findItem(landscape, QStringLiteral("workbenchScroll"));
    auto* flickable =
        scroll == nullptr ? nullptr : scroll->property("flickable").value<QQuickItem*>();
    auto* materials = viewModelOf(findItem(settingsPage, QStringLiteral("materialSettings")));
    if (estimate == nullptr || flickable == nullptr || materials == nullptr) {
        std::fprintf(stderr, "no material estimate screen or material database\n");
        return 1;
    }
    // Shown beside the inputs in a wide window, under them in a narrow one.
    auto* card = findItem(landscape, QStringLiteral("estimateCard"));
    const auto type = [&](const QString& key, const QString& text) {
        QMetaObject::invokeMethod(estimate, "setFieldText", Q_ARG(QString, key),
                                  Q_ARG(QString, text));
    };
    bool ok = true;
    // A failed save clears ok but does not stop the run, so the remaining pictures are still
    // written and the exit code reports the failure.
    const auto shot = [&](const QString& name) {
        ok &= plotwright::screenshots::save(*window, outDir + "/" + name + ".png");
    };
    // The order matters: the result is calculated, the layout settles, and only then is the card
    // measured and scrolled to. This wait also covers a window resize made just before the call.
    const auto estimateShot = [&](const QString& name) {
        QMetaObject::invokeMethod(estimate, "calculate");
        settle(200);
        scrollTo(flickable, card);
        shot(name);
    };

    flickable->setProperty("contentY", 0);
    shot("material-start-1280x720");
    estimateShot("material-rectangle-1280x720");
    window->resize(700, 900);
    estimateShot("material-rectangle-700x900");
    window->resize(1280, 720);

    QMetaObject::invokeMethod(estimate, "chooseMode", Q_ARG(int, 1));
    type("weight", "1500");
    type("price", "45");
    estimateShot("material-area-1280x720");
    QMetaObject::invokeMethod(estimate, "chooseMode", Q_ARG(int, 2));
    estimateShot("material-volume-1280x720");

    QMetaObject::invokeMethod(materials, "save", Q_ARG(QString, "gravel"), Q_ARG(QString, "Gravel"),
                              Q_ARG(QStringList, QStringList({"", "", "40", "2", "8", "6.5"})));
    QMetaObject::invokeMethod(estimate, "chooseMode", Q_ARG(int, 0));
    estimate->setProperty("wholePackages", true);
    type("waste", "10");
    estimateShot("material-packages-1280x720");

    type("price", "45");
    // Captured directly, not through estimateShot, whose calculation and longer wait are not
    // wanted while the snackbar is up. The long wait afterwards gives it time to go before the
    // next pictures.
    QMetaObject::invokeMethod(estimate, "savePreset");
    settle(100);
    flickable->setProperty("contentY", 0);
    shot("material-snackbar-1280x720");
    settle(4200);

    // Saved with an empty key, unlike gravel above; the dialog loop below addresses this entry as
    // "custom:Red lava".
    QMetaObject::invokeMethod(materials, "save", Q_ARG(QString, ""), Q_ARG(QString, "Red lava"),
                              Q_ARG(QStringList, QStringList({"38", "", "", "", "", ""})));
    home->setProperty("selectedIndex", 4);
    auto* database = findItem(settingsPage, QStringLiteral("materialSettings"));
    // Expanding changes the item's height, so it must come before the wait and the scroll that
    // measures it.
    database->setProperty("expanded", true);
    auto* settingsScroll = findItem(settingsPage, QStringLiteral("settingsScroll"));
    auto* settingsFlickable = settingsScroll->property("flickable").value<QQuickItem*>();
    settle(200);
    scrollTo(settingsFlickable, database);
    shot("settings-materials-1280x720");

    for (const QString& key : {QStringLiteral("gravel"), QStringLiteral("custom:Red lava")}) {
        QMetaObject::invokeMethod(database, "edit", Q_ARG(QString, key));
        settle(300);
        shot(key == "gravel" ? "material-dialog-builtin-1280x720"
                             : "material-dialog-custom-1280x720");
        // Searched as a plain QObject because a Qt Quick Controls popup is not a QQuickItem. It is
        // closed, with time to settle, before the next key is opened, so the two dialogs do not
        // overlap in a picture.
        if (auto* dialog = window->findChild<QObject*>(QStringLiteral("materialEditDialog"))) {
            QMetaObject::invokeMethod(dialog, "close");
        }
        settle(400);
    }
    // Back on the estimate screen, the custom material is offered.
    home->setProperty("selectedIndex", 1);
    // Materials are chosen by position, so 8 holds only while the number of entries listed before
    // the custom one stays the same.
    QMetaObject::invokeMethod(estimate, "chooseMaterial", Q_ARG(int, 8));
    estimate->setProperty("wholePackages", false);
    estimateShot("material-custom-1280x720");
    return ok ? 0 : 1;
}
