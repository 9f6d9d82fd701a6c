// Writes PNGs of the storage trouble the user can act on, one state per run, into a data folder
// it prepares itself (under XDG_DATA_HOME): "unavailable" (Retry, Open data folder, the folder's
// path), "recovered" (the kept copy's name, Dismiss) and "save-failed" (the saved calculations
// page with an entry marked not saved, then the quit question). For scripts/screenshot.sh.
// Usage: plotwright-storage-screenshots <program dir> <output dir> <state>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <cstdio>

#include "host/host_window.h"
#include "host/screenshot_support.h"
#include "storage/app_paths.h"

namespace {

using plotwright::screenshots::findItem;
using plotwright::screenshots::save;
using plotwright::screenshots::settle;

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

const QByteArray goodDocument =
    "{\"version\":1,\"decimals\":3,\"themeName\":\"Green\",\"hiddenCalculators\":[],"
    "\"irrigationPresets\":{},\"history\":[],\"materialPresets\":{}}";

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: plotwright-storage-screenshots <program dir> <output dir> "
                     "unavailable|recovered|save-failed\n");
        return 64;
    }
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    const QString state = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(outDir);

    const QString folder = QString::fromStdString(plotwright::storage::appDataFolder().string());
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (state == QStringLiteral("unavailable")) {
        writeFile(folder + "/state_v1.json", "{ \"history\": [");
    } else if (state == QStringLiteral("recovered")) {
        writeFile(folder + "/state_v1.json", "{ \"history\": [");
        writeFile(folder + "/state_v1.backup.json", goodDocument);
    }

    QQmlEngine engine;
    const auto [window, home] = plotwright::screenshots::startHome(engine, argv[1]);
    if (home == nullptr) {
        return 1;
    }
    window->resize(1280, 720);
    home->setProperty("selectedIndex", 1);  // Irrigation
    if (state != QStringLiteral("save-failed")) {
        return save(*window, QStringLiteral("%1/storage-%2-1280x720.png").arg(outDir, state)) ? 0
                                                                                              : 1;
    }

    // Two calculations, the second one while a folder blocks the save.
    auto* page = findItem(window->contentItem(), QStringLiteral("page-Irrigation"));
    auto* calculate = findItem(page, QStringLiteral("calculateButton"));
    if (calculate == nullptr) {
        std::fprintf(stderr, "no calculate button\n");
        return 1;
    }
    QMetaObject::invokeMethod(calculate, "clicked");
    settle(500);
    QDir().mkpath(folder + "/state_v1.tmp/held");
    QMetaObject::invokeMethod(calculate, "clicked");
    settle(500);
    bool ok = save(*window, QStringLiteral("%1/storage-save-failed-1280x720.png").arg(outDir));
    QMetaObject::invokeMethod(home, "openHistory");
    settle(600);
    ok &= save(*window, QStringLiteral("%1/storage-save-failed-history-1280x720.png").arg(outDir));
    window->close();  // asks first
    ok &= save(*window, QStringLiteral("%1/storage-quit-question-1280x720.png").arg(outDir));
    QDir(folder + "/state_v1.tmp").removeRecursively();
    return ok ? 0 : 1;
}
