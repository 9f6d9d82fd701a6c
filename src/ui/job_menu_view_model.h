#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "ui/local_data_model.h"

namespace plotwright::ui {

// The top bar's job: which job new calculations go to ("No job" by default), and the menu that
// creates, edits, switches and closes jobs without leaving the page.
class JobMenuViewModel : public plotwright::ui::ScopedViewModel {
    Q_OBJECT
    QML_ELEMENT
    // "No job", or the current job's name.
    Q_PROPERTY(QString currentName READ currentName NOTIFY currentChanged)
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY currentChanged)
    // The current job's line count, for the button's description.
    Q_PROPERTY(int currentLines READ currentLines NOTIFY currentChanged)
    // Every job's name, in the user's order, for switching.
    Q_PROPERTY(QStringList jobNames READ jobNames NOTIFY jobsChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY storageChanged)

public:
    explicit JobMenuViewModel(QObject* parent = nullptr);

    QString currentName() const;
    bool hasCurrent() const;
    int currentLines() const;
    QStringList jobNames() const;
    int currentIndex() const;
    bool ready() const;

    // The current job's name, client, site and notes, for the edit dialog; empty texts without
    // one.
    Q_INVOKABLE QVariantMap currentDetails() const;
    // Makes a job of these texts and makes it current. Returns the message to show in the
    // dialog: why it cannot be made, or empty when it was.
    Q_INVOKABLE QString createJob(const QString& name, const QString& client, const QString& site,
                                  const QString& notes);
    // Renames the current job and changes its details; returns what createJob returns.
    Q_INVOKABLE QString editCurrentJob(const QString& name, const QString& client,
                                       const QString& site, const QString& notes);
    Q_INVOKABLE void switchTo(int index);
    // "No job": calculations are no longer added to any job.
    Q_INVOKABLE void closeJob();

signals:
    void currentChanged();
    void jobsChanged();
    void storageChanged();

protected:
    void controllerAttached() override;
};

}  // namespace plotwright::ui
