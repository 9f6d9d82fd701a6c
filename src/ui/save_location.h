#pragma once

#include <QDate>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

namespace plotwright::ui {

// Where an export is saved: the save dialog opens in the user's Documents folder with a dated
// name, and the name the user typed becomes the path written. Also checks, before the first
// opening, that the dialog can be built at all, and opens the folder of a written file.
class SaveLocation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The file name without date and extension: "plotwright-saved-calculations".
    Q_PROPERTY(QString stem READ stem WRITE setStem NOTIFY stemChanged)

public:
    explicit SaveLocation(QObject* parent = nullptr);

    QString stem() const { return stem_; }
    void setStem(const QString& stem);

    // The user's Documents folder (their home when there is none).
    Q_INVOKABLE QUrl folder() const;
    // "{stem}-{yyyy}-{MM}-{dd}.{suffix}" for today.
    Q_INVOKABLE QString defaultName(const QString& suffix) const;
    static QString defaultName(const QString& stem, const QDate& date, const QString& suffix);
    // The file a typed name means: an absolute path as typed, anything else inside folder; the
    // extension added unless the name already ends with it.
    Q_INVOKABLE static QString resolvePath(const QUrl& folder, const QString& typed,
                                           const QString& suffix);
    Q_INVOKABLE static QUrl urlOf(const QString& path);
    Q_INVOKABLE static QString fileName(const QString& path);
    // Empty when the file dialog can be built; otherwise why not, and the cause is logged. Qt Quick
    // Dialogs builds its own dialog (where the platform offers none) from QML of its own, and in
    // Qt 6.4 opening it when that QML cannot load ends the program.
    Q_INVOKABLE QString dialogProblem() const;
    // Shows the folder holding path in the desktop's file manager.
    Q_INVOKABLE static bool openFolder(const QString& path);

signals:
    void stemChanged();

private:
    QString stem_;
};

}  // namespace plotwright::ui
