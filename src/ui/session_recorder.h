#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRect>
#include <QString>
#include <QTimer>
#include <optional>
#include <vector>

#include "storage/executor.h"
#include "storage/session_record.h"

namespace plotwright::ui {

class LocalDataModel;

// A screen whose typed state comes back after a restart. It writes its part of the session
// record and reads it back; pages that were never built keep what the record held for them.
class SessionParticipant {
public:
    virtual ~SessionParticipant() = default;
    virtual void writeSession(storage::SessionRecord& record) const = 0;
    virtual void readSession(const storage::SessionRecord& record) = 0;
};

// Keeps the session record of the run: where the user left off (the shown section, the chosen
// calculators, what was typed on each page, the window's place and size). Restores it once the
// document has loaded, and saves it on the store's worker, never per keystroke: on a page switch,
// after the user has been idle for a moment, and when the window closes. Nothing is written
// while the data folder is read-only or storage is unavailable.
class SessionRecorder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by LocalDataModel")
    // The shown destination's key (a section key or "settings"). Set by the home on every page
    // switch; changed by a restore, which the home then follows.
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY sectionChanged)
    // The window whose input marks activity and whose geometry is kept.
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool restored READ restored NOTIFY restoredChanged)

public:
    // How long after the last input the record is saved.
    static constexpr int idleMs = 1500;
    static constexpr const char* settingsKey = "settings";

    SessionRecorder(LocalDataModel& local, storage::Executor& executor, QObject* parent = nullptr);
    ~SessionRecorder() override;

    QString section() const { return section_; }
    void setSection(const QString& key);
    QQuickWindow* window() const { return window_; }
    void setWindow(QQuickWindow* window);
    // The record has been read (or found missing) and applied.
    bool restored() const { return restored_; }

    // A screen's view model joins: it gets the restored state at once when there is one, and
    // is asked for its state at every save until it is destroyed.
    void attach(QObject* object, SessionParticipant* participant);

    // The record as it stands now (every live screen asked).
    storage::SessionRecord gather() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Saves the record now when it differs from the one last saved.
    void save();

signals:
    void sectionChanged();
    void windowChanged();
    void restoredChanged();

private:
    void restoreWhenLoaded();
    void touched();
    void followGeometry();
    bool maySave() const;

    struct Participant {
        QPointer<QObject> object;
        SessionParticipant* participant;
    };

    LocalDataModel& local_;
    storage::Executor& executor_;
    QString section_;
    QPointer<QQuickWindow> window_;
    std::vector<QMetaObject::Connection> windowConnections_;
    mutable std::optional<QRect> normalGeometry_;
    std::vector<Participant> participants_;
    // What was restored, plus what screens that went away left in it.
    storage::SessionRecord record_;
    std::optional<storage::SessionRecord> saved_;
    bool restored_ = false;
    QTimer idle_;
};

}  // namespace plotwright::ui
