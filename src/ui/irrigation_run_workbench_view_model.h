#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <string>
#include <vector>

#include "calculators/irrigation_run.h"
#include "storage/local_data.h"
#include "storage/recorded_calculation.h"
#include "ui/job_link.h"
#include "ui/local_data_model.h"
#include "ui/screen_errors.h"
#include "ui/session_recorder.h"

namespace plotwright::ui {

// The editable form of one part of the run. It keeps all six texts whatever its type; the type
// only decides which of them are shown and read.
struct PartDraft {
    calculators::IrrigationPartType type = calculators::IrrigationPartType::pipe;
    calculators::IrrigationJointKind jointKind = calculators::IrrigationJointKind::elbow90;
    std::string diameterText = "1";
    std::string lengthText = "100";
    std::string cText = "150";
    std::string kText;
    std::string elevationText = "0";
    std::string outletText = "0";
};

// The parts the drafts stand for, in order; raises core::ArgumentError("Enter a valid number for
// Part {n} {field}.") for the first text that is not a number.
std::vector<calculators::IrrigationPart> irrigationRunParts(
    const std::vector<PartDraft>& drafts, core::UnitSystem units = core::UnitSystem::usCustomary);

// What a successful run records: every text exactly as typed, hidden fields included.
storage::RecordedCalculation irrigationRunRecord(const QString& pressureText,
                                                 const QString& flowText,
                                                 const std::vector<PartDraft>& drafts,
                                                 const calculators::IrrigationRunResult& run,
                                                 core::UnitSystem units = core::UnitSystem::usCustomary);

// "Part {n}: velocity {v} ft/s is above 5 ft/s; consider a larger pipe." for each pipe or riser
// whose entering flow runs faster than 5 ft/s through its inside diameter.
// Metric says the same in m/s (5 ft/s is 1.524 m/s).
QStringList irrigationVelocityWarnings(const calculators::IrrigationRunResult& run,
                                       core::UnitSystem units = core::UnitSystem::usCustomary);

// The saved components a draft of this type can load: those whose kind is the type's name.
std::vector<std::pair<std::string, storage::IrrigationPreset>> componentsFor(
    const storage::LocalData& data, calculators::IrrigationPartType type);

// "{name} ({flow} GPM at {pressure} psi)" for an outlet, "{name} ({diameter} in, K {k})" else.
// Metric shows the diameter in mm, the flow in L/min and the pressure in bar.
QString componentMenuText(const storage::IrrigationPreset& preset,
                          core::UnitSystem units = core::UnitSystem::usCustomary);

// The drafts of the run, one row per part. Rows keep their identity (`rowId`) through additions,
// removals and moves, so a card and what the user typed in it never jump to another part.
class IrrigationPartDraftListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the irrigation run screen")

public:
    enum Role {
        RowIdRole = Qt::UserRole + 1,
        TypeIndexRole,
        TypeNameRole,
        JointKindIndexRole,
        IsJointRole,
        FieldsRole,
        DiameterTextRole,
        LengthTextRole,
        CTextRole,
        KTextRole,
        ElevationTextRole,
        OutletTextRole,
        ComponentsRole,
    };

    explicit IrrigationPartDraftListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    std::vector<PartDraft> drafts() const;
    const PartDraft& draft(int row) const { return rows_[static_cast<std::size_t>(row)].draft; }
    bool validRow(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }

    void append(PartDraft draft);
    void replaceAll(std::vector<PartDraft> drafts);
    void remove(int row);
    void move(int from, int to);
    // Changes one draft and notifies only the roles given.
    template <class Change>
    void change(int row, const QList<int>& roles, Change&& change) {
        change(rows_[static_cast<std::size_t>(row)].draft);
        emit dataChanged(index(row), index(row), roles);
    }
    // The document the saved-component menus are built from.
    void setDocument(const storage::LocalData& data);

private:
    struct Row {
        PartDraft draft;
        int id;
    };

    std::vector<Row> rows_;
    storage::LocalData document_;
    int nextId_ = 0;
};

// The worksheet rows of the last run: the cells of each part result.
class IrrigationWorksheetModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the irrigation run screen")

public:
    enum Role { CellsRole = Qt::UserRole + 1 };

    explicit IrrigationWorksheetModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return {{CellsRole, "cells"}}; }

    void setRows(std::vector<QStringList> rows);
    const std::vector<QStringList>& rows() const { return rows_; }

private:
    std::vector<QStringList> rows_;
};

// The multi-part irrigation run worksheet: A and B, the part drafts, the run, its worksheet and
// totals, and the record of each successful run. Entries are not persisted.
class IrrigationRunWorkbenchViewModel : public plotwright::ui::ScopedViewModel,
                                        public SessionParticipant {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        QString pressureText READ pressureText WRITE setPressureText NOTIFY pressureTextChanged)
    Q_PROPERTY(QString flowText READ flowText WRITE setFlowText NOTIFY flowTextChanged)
    Q_PROPERTY(plotwright::ui::IrrigationPartDraftListModel* drafts READ drafts CONSTANT)
    Q_PROPERTY(bool canRemoveParts READ canRemoveParts NOTIFY draftCountChanged)
    Q_PROPERTY(int partCount READ partCount NOTIFY draftCountChanged)
    Q_PROPERTY(QStringList typeNames READ typeNames CONSTANT)
    Q_PROPERTY(QStringList jointKinds READ jointKinds CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY outcomeChanged)
    Q_PROPERTY(QString errorField READ errorField NOTIFY outcomeChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY outcomeChanged)
    Q_PROPERTY(QStringList columns READ shownColumns NOTIFY unitsChanged)
    Q_PROPERTY(QString pressureUnit READ pressureUnit NOTIFY unitsChanged)
    Q_PROPERTY(QString flowUnit READ flowUnit NOTIFY unitsChanged)
    Q_PROPERTY(plotwright::ui::IrrigationWorksheetModel* worksheet READ worksheet CONSTANT)
    Q_PROPERTY(QStringList totals READ totals NOTIFY outcomeChanged)
    Q_PROPERTY(QStringList noteLines READ noteLines NOTIFY outcomeChanged)
    Q_PROPERTY(QStringList velocityWarnings READ velocityWarnings NOTIFY outcomeChanged)
    Q_PROPERTY(QStringList assumptions READ assumptions NOTIFY unitsChanged)
    // The current job this screen adds its runs to.
    Q_PROPERTY(plotwright::ui::JobLink* job READ job CONSTANT)

public:
    explicit IrrigationRunWorkbenchViewModel(QObject* parent = nullptr);

    QString pressureText() const { return pressureText_; }
    void setPressureText(const QString& text);
    QString flowText() const { return flowText_; }
    void setFlowText(const QString& text);
    IrrigationPartDraftListModel* drafts() { return &drafts_; }
    bool canRemoveParts() const { return drafts_.rowCount() > 1; }
    int partCount() const { return drafts_.rowCount(); }
    static QStringList typeNames();
    static QStringList jointKinds();

    QString errorText() const { return error_.value_or(QString()); }
    // The field the error names: "pressure", "flow" or "part-{row}-{key}"; empty for none.
    QString errorField() const { return error_ ? errorField_ : QString(); }
    bool hasResult() const { return result_.has_value(); }
    const std::optional<calculators::IrrigationRunResult>& result() const { return result_; }
    static QStringList columns();
    // The column titles in the units shown.
    QStringList shownColumns() const;
    // "psi" and "GPM", or "bar" and "L/min" in metric.
    QString pressureUnit() const;
    QString flowUnit() const;
    core::UnitSystem units() const { return units_; }
    IrrigationWorksheetModel* worksheet() { return &worksheet_; }
    // "{w} psi", "{x} psi", "{y} GPM", "{z} GPM"; empty without a result.
    QStringList totals() const;
    QStringList noteLines() const;
    QStringList velocityWarnings() const;
    // In the unit system the run is shown in: a downhill loss is in psi or in bar.
    QStringList assumptions() const;

    Q_INVOKABLE void addPart();
    Q_INVOKABLE void removePart(int row);
    // Moves the part at `from` to position `to` (water-flow order).
    Q_INVOKABLE void movePart(int from, int to);
    Q_INVOKABLE void chooseType(int row, int typeIndex);
    Q_INVOKABLE void chooseJointKind(int row, int kindIndex);
    // key: "diameter", "length", "c", "k", "elevation" or "outlet". An edit clears the outcome.
    Q_INVOKABLE void setPartText(int row, const QString& key, const QString& text);
    // Copies the saved component at this position of the draft's menu into the draft.
    Q_INVOKABLE void loadComponent(int row, int entry);
    Q_INVOKABLE void clearResult();
    Q_INVOKABLE void calculate();
    // A saved run opened again: A, B and one draft per recorded part line. Returns the lines it
    // could not read (their part keeps the defaults); empty when all went well.
    Q_INVOKABLE QString reuse(const QStringList& inputs);

    // Tab-separated text: the column titles, then the given worksheet rows (all when empty).
    Q_INVOKABLE QString worksheetRowsText(const QList<int>& rows) const;
    // The whole worksheet as plain text: A/B, the parts' inputs, R–V, W–Z, notes, assumptions.
    Q_INVOKABLE QString worksheetText() const;
    // Puts text on the system clipboard.
    Q_INVOKABLE void copyText(const QString& text) const;

    // A and B and every part (type, joint kind and all six texts) under the run's calculator key.
    void writeSession(storage::SessionRecord& record) const override;
    void readSession(const storage::SessionRecord& record) override;
    JobLink* job() { return &job_; }
    // A run's job line opened again: A, B and every part with its type, joint kind and texts;
    // the next run updates that line. Returns what the user should know; empty when all went
    // well.
    Q_INVOKABLE QString openJobLine(const QString& jobId, const QString& lineId);

signals:
    void pressureTextChanged();
    void flowTextChanged();
    void draftCountChanged();
    void outcomeChanged();
    void unitsChanged();

protected:
    void controllerAttached() override;

private:
    void setOutcome(std::optional<calculators::IrrigationRunResult> result,
                    std::optional<QString> error, QString errorField = {});
    // Drops a shown result but keeps a shown error.
    void dropResult();
    // The texts typed so far follow a changed unit system, converted; a shown run is shown again.
    void followUnits();

    QString pressureText_ = QStringLiteral("55");
    QString flowText_ = QStringLiteral("12");
    IrrigationPartDraftListModel drafts_;
    IrrigationWorksheetModel worksheet_;
    std::optional<calculators::IrrigationRunResult> result_;
    std::optional<QString> error_;
    QString errorField_;
    // The A and B texts and the drafts of the run shown, for copying the worksheet.
    QString runPressureText_;
    QString runFlowText_;
    std::vector<PartDraft> runDrafts_;
    core::UnitSystem units_ = core::UnitSystem::usCustomary;
    core::UnitSystem runUnits_ = core::UnitSystem::usCustomary;
    JobLink job_;
};

}  // namespace plotwright::ui
