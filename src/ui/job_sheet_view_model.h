#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/unit_system.h"
#include "storage/job.h"
#include "ui/local_data_model.h"

namespace plotwright::ui {

// A job's lines, in the job's order, one row each. A change of the job is announced as the rows
// it touched (an edit, one line added, removed or moved), so the sheet keeps its rows — and a
// label being edited keeps the keyboard — through every change made on it.
class JobLinesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        LineIdRole = Qt::UserRole + 1,
        LabelRole,
        NoteRole,
        CalculatorRole,
        QuantityRole,
        PackagesRole,
        WeightRole,
        CostRole,
        // End pressure and any velocity warning of a run; empty for other lines.
        RunFiguresRole,
    };

    explicit JobLinesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setJob(std::shared_ptr<const storage::Job> job);
    const storage::Job* job() const { return job_.get(); }
    // The unit system the figures are shown in; every row's figures change with it.
    void setUnits(core::UnitSystem units);

private:
    std::shared_ptr<const storage::Job> job_;
    core::UnitSystem units_ = core::UnitSystem::usCustomary;
};

// The job sheet: the current job's lines with their figures, the totals, and what the user does
// with them — edit a label or note, reorder, remove with Undo, reopen in its calculator, delete
// the job (asked first, with Undo), and export it as a PDF estimate or CSV. Handed the controller
// directly, like the saved calculations page.
class JobSheetViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(plotwright::ui::LocalDataModel* local READ local WRITE setLocal NOTIFY localChanged)
    Q_PROPERTY(bool hasJob READ hasJob NOTIFY jobChanged)
    Q_PROPERTY(QString jobName READ jobName NOTIFY jobChanged)
    // "Client: … · Site: …"; empty when neither is given.
    Q_PROPERTY(QString details READ details NOTIFY jobChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY jobChanged)
    Q_PROPERTY(plotwright::ui::JobLinesModel* lines READ lines CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY jobChanged)
    // One line per material or calculator and unit, then each run's end pressure.
    Q_PROPERTY(QStringList totalLines READ totalLines NOTIFY jobChanged)
    // The same, one per line of text.
    Q_PROPERTY(QString totalsText READ totalsText NOTIFY jobChanged)
    Q_PROPERTY(QString grandTotal READ grandTotal NOTIFY jobChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    // The file name an export starts from: "job-smith-backyard".
    Q_PROPERTY(QString fileStem READ fileStem NOTIFY jobChanged)

public:
    explicit JobSheetViewModel(QObject* parent = nullptr);

    LocalDataModel* local() const { return local_; }
    void setLocal(LocalDataModel* local);

    bool hasJob() const { return job_ != nullptr; }
    QString jobName() const;
    QString details() const;
    QString notes() const;
    JobLinesModel* lines() { return &lines_; }
    int count() const { return lines_.rowCount(); }
    QStringList totalLines() const { return totalLines_; }
    QString totalsText() const { return totalLines_.join(QLatin1Char('\n')); }
    QString grandTotal() const { return grandTotal_; }
    bool ready() const { return local_ != nullptr && local_->ready(); }
    QString fileStem() const;
    // "job-" and the name in lower case, every run of characters other than letters and digits
    // made one hyphen: safe as a file name on every system.
    static QString fileStemOf(const QString& name);

    // Label and note as typed; an empty label keeps the one before. Return the message to show
    // when the change was refused; empty when it was made.
    Q_INVOKABLE QString setLabel(int row, const QString& label);
    Q_INVOKABLE QString setNote(int row, const QString& note);
    // Moves the line at `from` to position `to`.
    Q_INVOKABLE void moveLine(int from, int to);
    // Removes the line; undo() puts it back where it was.
    Q_INVOKABLE void removeLine(int row);
    // Deletes the whole job (after the page asked); undo() brings it back, current again.
    Q_INVOKABLE void deleteJob();
    Q_INVOKABLE void undo();
    Q_INVOKABLE void dropUndo();
    // What the home needs to reopen the line: jobId, lineId, calculatorKey, sectionKey and
    // sectionIndex (in catalog order; -1 when the catalog no longer has it); empty
    // for a row that is not there.
    Q_INVOKABLE QVariantMap lineAt(int row) const;
    // Writes the job: format 0 is CSV, 1 a PDF estimate on A4, 2 on Letter. Returns the message
    // for the user: "Exported Smith backyard to {file name}." or "Export failed: …".
    Q_INVOKABLE QString exportJob(const QUrl& file, int format) const;

signals:
    void localChanged();
    void jobChanged();
    void readyChanged();
    // A removal or deletion happened that undo() takes back.
    void undoOffered(const QString& message);

private:
    struct Undo {
        std::optional<storage::JobLine> line;  // a removed line, or
        std::optional<storage::Job> job;       // a deleted job
        std::string jobId;
        std::size_t position = 0;
        bool wasCurrent = false;
    };

    void refresh();
    // Puts the edited current job; the message when it was refused.
    QString put(const storage::Job& job, const char* context);

    LocalDataModel* local_ = nullptr;
    std::vector<QMetaObject::Connection> connections_;
    std::shared_ptr<const storage::Job> job_;
    JobLinesModel lines_;
    QStringList totalLines_;
    QString grandTotal_;
    std::optional<Undo> undo_;
};

}  // namespace plotwright::ui
