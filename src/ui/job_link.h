#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "core/unit_system.h"
#include "storage/job.h"

namespace plotwright::ui {

class LocalDataModel;

// The text of `key` among keyed texts; none when absent.
std::optional<std::string> keyedText(const storage::KeyedTexts& texts, std::string_view key);

// The unit system keyed texts were typed in. Texts typed in metric say so ("units": "metric"),
// so that reopening them under the other system converts them; US customary notes nothing, as
// every older line and page.
void noteTypedUnits(storage::KeyedTexts& texts, core::UnitSystem system);
core::UnitSystem typedUnits(const storage::KeyedTexts& texts);

// The short title a job line of this calculator is named after: "Material estimate",
// "Irrigation run", otherwise the catalog title.
std::string jobLineTitle(std::string_view calculatorKey);

// "{title} {n}": n one more than the job's lines of that calculator, and past any label taken.
std::string defaultJobLineLabel(const storage::Job& job, std::string_view calculatorKey);

// A new identifier for a job or a line, unique for all practical purposes.
std::string newJobItemId();

// A calculator screen's tie to the current job. After each successful calculation the screen
// hands its line here: it is added to the current job, or, when the screen holds a line reopened
// from that job, that line is updated in place. Either can be taken back once with undo().
class JobLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a calculator screen")
    // The screen holds a reopened line: calculating updates it.
    Q_PROPERTY(bool bound READ bound NOTIFY boundChanged)
    // "Calculating updates “Bed 2” in Smith backyard."; empty when not bound.
    Q_PROPERTY(QString boundText READ boundText NOTIFY boundChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY undoChanged)

public:
    explicit JobLink(QObject* parent = nullptr);

    void setModel(LocalDataModel* model);

    bool bound() const { return bound_.has_value(); }
    QString boundText() const;
    bool canUndo() const { return undo_.has_value(); }
    // The reopened line this screen updates, when bound.
    std::optional<std::string> boundLineId() const;

    // The job line of that id in the data, when both exist.
    const storage::JobLine* findLine(const std::string& jobId, const std::string& lineId) const;

    // A successful calculation: adds `line` (its id, label, note and dates are filled here) to
    // the current job, or updates the bound line. Does nothing without a current job.
    void record(storage::JobLine line);
    // The screen now shows this line, reopened: the next calculation updates it.
    void bind(const std::string& jobId, const std::string& lineId);
    // The next calculation adds a new line ("Add as new line", another calculator chosen).
    Q_INVOKABLE void unbind();
    // Takes back the last addition or update, when the job still holds what it changed.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void dropUndo();

signals:
    void boundChanged();
    void undoChanged();
    // What happened to the job: "Added “Bed 2” to Smith backyard." (undoable), or why nothing
    // was added (not undoable).
    void recorded(const QString& message, bool undoable);

private:
    struct Bound {
        std::string jobId;
        std::string lineId;
    };
    struct Undo {
        std::string jobId;
        std::string lineId;
        std::optional<storage::JobLine> previous;  // none: the line was added
    };

    void followCurrentJob();

    LocalDataModel* model_ = nullptr;
    QMetaObject::Connection watching_;
    std::optional<Bound> bound_;
    std::optional<Undo> undo_;
};

}  // namespace plotwright::ui
