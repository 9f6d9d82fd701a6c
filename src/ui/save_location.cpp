/*
 * Backs a save dialog in QML: it offers a starting folder and a dated name, then turns the typed
 * name into a native path through resolvePath. That path string is what urlOf, fileName and
 * openFolder take. The stem is the only state kept here, and it affects nothing but the suggested
 * name.
 */
#include "ui/save_location.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QQmlComponent>
#include <QStandardPaths>

namespace plotwright::ui {

SaveLocation::SaveLocation(QObject* parent) : QObject(parent) {}

void SaveLocation::setStem(const QString& stem) {
    if (stem != stem_) {
        stem_ = stem;
        emit stemChanged();
    }
}

QUrl SaveLocation::folder() const {
    QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The platform may report no Documents location or one that was never created, so both cases
    // fall back to home.
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        path = QDir::homePath();
    }
    return QUrl::fromLocalFile(path);
}

QString SaveLocation::defaultName(const QString& suffix) const {
    return defaultName(stem_, QDate::currentDate(), suffix);
}

QString SaveLocation::defaultName(const QString& stem, const QDate& date, const QString& suffix) {
    // One arg call fills all three markers in a single pass, so a "%2" inside the stem stays as
    // typed.
    return QStringLiteral("%1-%2.%3").arg(stem, date.toString(QStringLiteral("yyyy-MM-dd")), suffix);
}

QString SaveLocation::resolvePath(const QUrl& folder, const QString& typed, const QString& suffix) {
    QString name = typed.trimmed();
    // Unconverted, a typed file URL would count as a relative name and land inside the folder.
    if (name.startsWith(QStringLiteral("file:"))) {
        name = QUrl(name).toLocalFile();
    }
    const QString base = folder.isLocalFile() ? folder.toLocalFile() : folder.toString();
    QString path = QDir::isAbsolutePath(name) ? name : QDir(base).filePath(name);
    // Cleaning comes before the extension test: "plot/" becomes "plot" and then "plot.csv", not
    // "plot/.csv".
    path = QDir::cleanPath(path);
    const QString extension = QLatin1Char('.') + suffix;
    if (!suffix.isEmpty() && !path.endsWith(extension, Qt::CaseInsensitive)) {
        path += extension;
    }
    return QDir::toNativeSeparators(path);
}

QUrl SaveLocation::urlOf(const QString& path) {
    return QUrl::fromLocalFile(path);
}

QString SaveLocation::fileName(const QString& path) {
    return QFileInfo(path).fileName();
}

QString SaveLocation::dialogProblem() const {
    QQmlEngine* engine = qmlEngine(this);
    // Without an engine nothing can be checked, and the answer is the same as for success.
    if (engine == nullptr) {
        return {};
    }
    // The file Qt Quick Dialogs loads for its own file dialog, through the same engine.
    QQmlComponent dialog(engine, QUrl(QStringLiteral(
                                     "qrc:/qt-project.org/imports/QtQuick/Dialogs/quickimpl/qml/FileDialog.qml")));
    // The component is only loaded, never created, so the check shows nothing on screen.
    if (dialog.isReady()) {
        return {};
    }
    const auto errors = dialog.errors();
    qWarning().noquote() << "The save dialog cannot be built:" << dialog.errorString().trimmed();
    return errors.isEmpty() ? QStringLiteral("its parts could not be loaded")
                            : errors.first().description();
}

bool SaveLocation::openFolder(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

}  // namespace plotwright::ui
