#include "ui/irrigation_run_workbench_view_model.h"

#include <QRegularExpression>
#include <algorithm>

#include "calculators/irrigation.h"
#include "calculators/number_entry.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "core/quantity.h"
#include "ui/clipboard.h"
#include "ui/irrigation_job_line.h"

namespace plotwright::ui {

using calculators::IrrigationPart;
using calculators::IrrigationPartType;
using calculators::IrrigationRunResult;
using core::Quantity;
using core::Unit;

namespace {

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

std::string trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

bool hasLengthAndC(IrrigationPartType type) {
    return type == IrrigationPartType::pipe || type == IrrigationPartType::riser;
}

bool readsK(IrrigationPartType type) {
    return type == IrrigationPartType::joint || type == IrrigationPartType::valve;
}

// The error names the field as "part-{row}-{key}", so the screen can take the focus there.
double readPartNumber(const std::string& text, std::size_t n, const char* key, const char* field,
                      Unit unit) {
    const std::string where = "Part " + std::to_string(n) + " " + field;
    const std::string name = "part-" + std::to_string(n - 1) + "-" + key;
    const auto number = calculators::readNumberEntry(text, {where, unit, name});
    if (!number) {
        throw core::ArgumentError("Enter a valid number for " + where + ".", name);
    }
    return *number;
}

double readStart(const QString& text, const char* key, const char* label, Unit unit,
                 const char* message) {
    const auto number = calculators::readNumberEntry(text.toStdString(), {label, unit, key});
    if (!number) {
        throw core::ArgumentError(message, key);
    }
    return *number;
}

// The numeric fields a draft of this type shows, in order: key, label, unit, sign button.
QVariantList fieldsOf(IrrigationPartType type) {
    const auto field = [](const char* key, const char* label, const char* unit, bool sign) {
        return QVariantMap{{QStringLiteral("key"), QString::fromUtf8(key)},
                           {QStringLiteral("label"), QString::fromUtf8(label)},
                           {QStringLiteral("unit"), QString::fromUtf8(unit)},
                           {QStringLiteral("signed"), sign}};
    };
    QVariantList fields;
    if (type != IrrigationPartType::outlet) {
        fields.append(field("diameter", "C • Inside diameter", "in", false));
    }
    if (hasLengthAndC(type)) {
        fields.append(field("length", "D • Pipe length", "ft", false));
        fields.append(field("c", "Hazen–Williams C", "", false));
        fields.append(field("elevation", "Elevation gain", "ft", true));
    }
    if (readsK(type)) {
        fields.append(field("k", "Supplier K factor", "", false));
    }
    if (type == IrrigationPartType::riser) {
        fields.append(field("k", "Optional additional K", "", false));
    }
    fields.append(field("outlet", "Outlet/branch draw", "GPM", false));
    return fields;
}

std::string* draftText(PartDraft& draft, const QString& key) {
    if (key == QLatin1String("diameter"))
        return &draft.diameterText;
    if (key == QLatin1String("length"))
        return &draft.lengthText;
    if (key == QLatin1String("c"))
        return &draft.cText;
    if (key == QLatin1String("k"))
        return &draft.kText;
    if (key == QLatin1String("elevation"))
        return &draft.elevationText;
    if (key == QLatin1String("outlet"))
        return &draft.outletText;
    return nullptr;
}

int textRole(const QString& key) {
    using R = IrrigationPartDraftListModel;
    if (key == QLatin1String("diameter"))
        return R::DiameterTextRole;
    if (key == QLatin1String("length"))
        return R::LengthTextRole;
    if (key == QLatin1String("c"))
        return R::CTextRole;
    if (key == QLatin1String("k"))
        return R::KTextRole;
    if (key == QLatin1String("elevation"))
        return R::ElevationTextRole;
    return R::OutletTextRole;
}

QString fixed3(double value) {
    return qText(core::fixedText(value, 3));
}

}  // namespace

std::vector<IrrigationPart> irrigationRunParts(const std::vector<PartDraft>& drafts) {
    std::vector<IrrigationPart> parts;
    parts.reserve(drafts.size());
    for (std::size_t i = 0; i < drafts.size(); ++i) {
        const PartDraft& draft = drafts[i];
        const std::size_t n = i + 1;
        const IrrigationPartType type = draft.type;
        std::optional<Quantity> diameter;
        if (type != IrrigationPartType::outlet) {
            diameter = Quantity(
                readPartNumber(draft.diameterText, n, "diameter", "inside diameter", Unit::inch),
                Unit::inch);
        }
        std::optional<Quantity> length;
        double c = 150;
        if (hasLengthAndC(type)) {
            length = Quantity(readPartNumber(draft.lengthText, n, "length", "length", Unit::foot),
                              Unit::foot);
            c = readPartNumber(draft.cText, n, "c", "C", Unit::one);
        }
        std::optional<double> k;
        if (readsK(type) || (type == IrrigationPartType::riser && !trimmed(draft.kText).empty())) {
            k = readPartNumber(draft.kText, n, "k", "K factor", Unit::one);
        }
        std::optional<Quantity> elevation;
        if (hasLengthAndC(type)) {
            elevation = Quantity(
                readPartNumber(draft.elevationText, n, "elevation", "elevation", Unit::foot),
                Unit::foot);
        }
        const Quantity outlet(
            readPartNumber(draft.outletText, n, "outlet", "flow draw", Unit::gallonPerMinute),
            Unit::gallonPerMinute);
        const std::string label = type == IrrigationPartType::joint
                                      ? calculators::irrigationJointKindLabel(draft.jointKind)
                                      : calculators::irrigationPartTypeName(type);
        parts.push_back({type, label, diameter, length, c, k, elevation, outlet});
    }
    return parts;
}

storage::RecordedCalculation irrigationRunRecord(const QString& pressureText,
                                                 const QString& flowText,
                                                 const std::vector<PartDraft>& drafts,
                                                 const IrrigationRunResult& run) {
    storage::RecordedCalculation record;
    record.calculator = "Multi-part pipe, joint & riser run";
    record.section = "Irrigation";
    record.inputs.push_back("A • Initial pressure: " + pressureText.toStdString() + " psi");
    record.inputs.push_back("B • Initial flow: " + flowText.toStdString() + " GPM");
    for (std::size_t i = 0; i < drafts.size(); ++i) {
        const PartDraft& d = drafts[i];
        record.inputs.push_back("Part " + std::to_string(i + 1) + ": " +
                                calculators::irrigationPartTypeName(d.type) + ", ID " +
                                d.diameterText + " in, length " + d.lengthText + " ft, C " +
                                d.cText + ", K " + d.kText + ", elevation " + d.elevationText +
                                " ft, outlet " + d.outletText + " GPM");
    }
    record.result = "W " + core::fixedText(run.totalPressureLossPsi, 3) + " psi loss; X " +
                    core::fixedText(run.finalPressurePsi, 3) + " psi; Y " +
                    core::fixedText(run.totalOutletDrawGpm, 3) + " GPM; Z " +
                    core::fixedText(run.remainingFlowGpm, 3) + " GPM";
    record.formula = "Each part: T=A−S, V=B−U. Totals: W, X, Y, Z.";
    for (std::size_t i = 0; i < run.parts.size(); ++i) {
        record.steps.push_back("Part " + std::to_string(i + 1) + ": " + run.parts[i].note);
    }
    return record;
}

QStringList irrigationVelocityWarnings(const IrrigationRunResult& run) {
    constexpr double limitFeetPerSecond = 5;
    QStringList lines;
    for (std::size_t i = 0; i < run.parts.size(); ++i) {
        const auto& row = run.parts[i];
        if (!hasLengthAndC(row.part.type) || !row.part.insideDiameter) {
            continue;
        }
        // The same figure the "Pipe water velocity" calculator gives for this flow and diameter.
        const double velocity =
            calculators::IrrigationCalculators::pipeVelocity(
                Quantity(row.flowInGpm, Unit::gallonPerMinute), *row.part.insideDiameter)
                .quantity.to(Unit::footPerSecond)
                .value();
        if (velocity > limitFeetPerSecond) {
            lines.append(QStringLiteral("Part %1: velocity %2 ft/s is above 5 ft/s; consider a "
                                        "larger pipe.")
                             .arg(i + 1)
                             .arg(fixed3(velocity)));
        }
    }
    return lines;
}

std::vector<std::pair<std::string, storage::IrrigationPreset>> componentsFor(
    const storage::LocalData& data, IrrigationPartType type) {
    const std::string kind = calculators::irrigationPartTypeName(type);
    std::vector<std::pair<std::string, storage::IrrigationPreset>> found;
    for (const auto& [key, preset] : data.irrigationPresets()) {
        if (preset.kind == kind) {
            found.emplace_back(key, preset);
        }
    }
    return found;
}

QString componentMenuText(const storage::IrrigationPreset& preset) {
    const auto number = [](const std::optional<double>& value) {
        return value ? qText(core::plainNumberText(*value)) : QString();
    };
    if (preset.kind == "outlet") {
        return QStringLiteral("%1 (%2 GPM at %3 psi)")
            .arg(qText(preset.name), number(preset.flow), number(preset.pressure));
    }
    return QStringLiteral("%1 (%2 in, K %3)")
        .arg(qText(preset.name), number(preset.diameter), number(preset.k));
}

IrrigationPartDraftListModel::IrrigationPartDraftListModel(QObject* parent)
    : QAbstractListModel(parent) {
    rows_.push_back({PartDraft{}, nextId_++});
}

int IrrigationPartDraftListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant IrrigationPartDraftListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !validRow(index.row())) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const PartDraft& d = row.draft;
    switch (role) {
        case RowIdRole:
            return row.id;
        case TypeIndexRole:
            return static_cast<int>(d.type);
        case Qt::DisplayRole:
        case TypeNameRole:
            return qText(calculators::irrigationPartTypeName(d.type));
        case JointKindIndexRole:
            return static_cast<int>(d.jointKind);
        case IsJointRole:
            return d.type == IrrigationPartType::joint;
        case FieldsRole:
            return fieldsOf(d.type);
        case DiameterTextRole:
            return qText(d.diameterText);
        case LengthTextRole:
            return qText(d.lengthText);
        case CTextRole:
            return qText(d.cText);
        case KTextRole:
            return qText(d.kText);
        case ElevationTextRole:
            return qText(d.elevationText);
        case OutletTextRole:
            return qText(d.outletText);
        case ComponentsRole: {
            QStringList entries;
            for (const auto& [key, preset] : componentsFor(document_, d.type)) {
                entries.append(componentMenuText(preset));
            }
            return entries;
        }
        default:
            return {};
    }
}

QHash<int, QByteArray> IrrigationPartDraftListModel::roleNames() const {
    return {{RowIdRole, "rowId"},
            {TypeIndexRole, "typeIndex"},
            {TypeNameRole, "typeName"},
            {JointKindIndexRole, "jointKindIndex"},
            {IsJointRole, "isJoint"},
            {FieldsRole, "fields"},
            {DiameterTextRole, "diameterText"},
            {LengthTextRole, "lengthText"},
            {CTextRole, "cText"},
            {KTextRole, "kText"},
            {ElevationTextRole, "elevationText"},
            {OutletTextRole, "outletText"},
            {ComponentsRole, "components"}};
}

std::vector<PartDraft> IrrigationPartDraftListModel::drafts() const {
    std::vector<PartDraft> all;
    all.reserve(rows_.size());
    for (const auto& row : rows_) {
        all.push_back(row.draft);
    }
    return all;
}

void IrrigationPartDraftListModel::append(PartDraft draft) {
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    rows_.push_back({std::move(draft), nextId_++});
    endInsertRows();
}

void IrrigationPartDraftListModel::replaceAll(std::vector<PartDraft> drafts) {
    beginResetModel();
    rows_.clear();
    for (auto& draft : drafts) {
        rows_.push_back({std::move(draft), nextId_++});
    }
    endResetModel();
}

void IrrigationPartDraftListModel::remove(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void IrrigationPartDraftListModel::move(int from, int to) {
    // Qt counts the destination before the move: moving down names the row after the target.
    if (!beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to)) {
        return;
    }
    Row moving = std::move(rows_[static_cast<std::size_t>(from)]);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(moving));
    endMoveRows();
}

void IrrigationPartDraftListModel::setDocument(const storage::LocalData& data) {
    document_ = data;
    if (!rows_.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1), {ComponentsRole});
    }
}

int IrrigationWorksheetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant IrrigationWorksheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || role != CellsRole) {
        return {};
    }
    return rows_[static_cast<std::size_t>(index.row())];
}

void IrrigationWorksheetModel::setRows(std::vector<QStringList> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

IrrigationRunWorkbenchViewModel::IrrigationRunWorkbenchViewModel(QObject* parent)
    : ScopedViewModel(parent), drafts_(this), worksheet_(this), job_(this) {
    connect(&drafts_, &QAbstractItemModel::rowsInserted, this,
            &IrrigationRunWorkbenchViewModel::draftCountChanged);
    connect(&drafts_, &QAbstractItemModel::rowsRemoved, this,
            &IrrigationRunWorkbenchViewModel::draftCountChanged);
}

void IrrigationRunWorkbenchViewModel::setPressureText(const QString& text) {
    if (text != pressureText_) {
        pressureText_ = text;
        emit pressureTextChanged();
        clearResult();
    }
}

void IrrigationRunWorkbenchViewModel::setFlowText(const QString& text) {
    if (text != flowText_) {
        flowText_ = text;
        emit flowTextChanged();
        clearResult();
    }
}

QStringList IrrigationRunWorkbenchViewModel::typeNames() {
    QStringList names;
    for (auto type : calculators::irrigationPartTypes) {
        names.append(qText(calculators::irrigationPartTypeName(type)));
    }
    return names;
}

QStringList IrrigationRunWorkbenchViewModel::jointKinds() {
    QStringList kinds;
    for (const auto kind : calculators::irrigationJointKindList) {
        kinds.append(qText(calculators::irrigationJointKindLabel(kind)));
    }
    return kinds;
}

QStringList IrrigationRunWorkbenchViewModel::columns() {
    QStringList titles;
    for (const auto& title : calculators::IrrigationRunCalculators::worksheetColumns()) {
        titles.append(qText(title));
    }
    return titles;
}

QStringList IrrigationRunWorkbenchViewModel::totals() const {
    if (!result_) {
        return {};
    }
    return {
        fixed3(result_->totalPressureLossPsi) + " psi", fixed3(result_->finalPressurePsi) + " psi",
        fixed3(result_->totalOutletDrawGpm) + " GPM", fixed3(result_->remainingFlowGpm) + " GPM"};
}

QStringList IrrigationRunWorkbenchViewModel::noteLines() const {
    QStringList lines;
    if (result_) {
        for (std::size_t i = 0; i < result_->parts.size(); ++i) {
            lines.append(qText(calculators::IrrigationRunCalculators::worksheetNoteLine(
                result_->parts[i], i + 1)));
        }
    }
    return lines;
}

QStringList IrrigationRunWorkbenchViewModel::velocityWarnings() const {
    return result_ ? irrigationVelocityWarnings(*result_) : QStringList();
}

QStringList IrrigationRunWorkbenchViewModel::assumptions() {
    return {
        QStringLiteral("• This is one ordered water path, not a branching pipe-network solver."),
        QStringLiteral("• Fitting losses use user-supplied K values. Actual inside diameter and "
                       "pipe C must match the installation."),
        QStringLiteral("• Flow changes only where an outlet/branch draw is entered; friction alone "
                       "cannot reduce flow in a closed series pipe."),
        QStringLiteral("• Downhill elevation may yield a negative signed PSI loss. Pump changes, "
                       "pressure-dependent emitter flow and nozzle losses are not solved."),
    };
}

void IrrigationRunWorkbenchViewModel::addPart() {
    drafts_.append(PartDraft{});
    dropResult();
}

void IrrigationRunWorkbenchViewModel::removePart(int row) {
    if (drafts_.validRow(row) && canRemoveParts()) {
        drafts_.remove(row);
        dropResult();
    }
}

void IrrigationRunWorkbenchViewModel::movePart(int from, int to) {
    if (drafts_.validRow(from) && drafts_.validRow(to) && from != to) {
        drafts_.move(from, to);
        dropResult();
    }
}

void IrrigationRunWorkbenchViewModel::chooseType(int row, int typeIndex) {
    if (!drafts_.validRow(row) || typeIndex < 0 ||
        typeIndex >= static_cast<int>(std::size(calculators::irrigationPartTypes))) {
        return;
    }
    drafts_.change(
        row,
        {IrrigationPartDraftListModel::TypeIndexRole, IrrigationPartDraftListModel::TypeNameRole,
         IrrigationPartDraftListModel::IsJointRole, IrrigationPartDraftListModel::FieldsRole,
         IrrigationPartDraftListModel::ComponentsRole},
        [&](PartDraft& draft) { draft.type = calculators::irrigationPartTypes[typeIndex]; });
    dropResult();
}

void IrrigationRunWorkbenchViewModel::chooseJointKind(int row, int kindIndex) {
    const auto& kinds = calculators::irrigationJointKindList;
    if (!drafts_.validRow(row) || kindIndex < 0 ||
        kindIndex >= static_cast<int>(std::size(kinds))) {
        return;
    }
    drafts_.change(row, {IrrigationPartDraftListModel::JointKindIndexRole}, [&](PartDraft& draft) {
        draft.jointKind = kinds[static_cast<std::size_t>(kindIndex)];
    });
    dropResult();
}

void IrrigationRunWorkbenchViewModel::setPartText(int row, const QString& key,
                                                  const QString& text) {
    if (!drafts_.validRow(row)) {
        return;
    }
    PartDraft copy = drafts_.draft(row);
    std::string* target = draftText(copy, key);
    if (target == nullptr || *target == text.toStdString()) {
        return;
    }
    drafts_.change(row, {textRole(key)},
                   [&](PartDraft& draft) { *draftText(draft, key) = text.toStdString(); });
    clearResult();
}

void IrrigationRunWorkbenchViewModel::loadComponent(int row, int entry) {
    if (!drafts_.validRow(row) || controller() == nullptr) {
        return;
    }
    const auto found = componentsFor(controller()->data(), drafts_.draft(row).type);
    if (entry < 0 || entry >= static_cast<int>(found.size())) {
        return;
    }
    const storage::IrrigationPreset& preset = found[static_cast<std::size_t>(entry)].second;
    const auto text = [](const std::optional<double>& value) {
        return value ? core::plainNumberText(*value) : std::string();
    };
    if (preset.kind == "outlet") {
        drafts_.change(row, {IrrigationPartDraftListModel::OutletTextRole},
                       [&](PartDraft& draft) { draft.outletText = text(preset.flow); });
    } else {
        drafts_.change(row,
                       {IrrigationPartDraftListModel::DiameterTextRole,
                        IrrigationPartDraftListModel::KTextRole},
                       [&](PartDraft& draft) {
                           draft.diameterText = text(preset.diameter);
                           draft.kText = text(preset.k);
                       });
    }
    clearResult();
}

void IrrigationRunWorkbenchViewModel::clearResult() {
    if (result_ || error_) {
        setOutcome(std::nullopt, std::nullopt);
    }
}

void IrrigationRunWorkbenchViewModel::dropResult() {
    if (result_) {
        setOutcome(std::nullopt, error_, errorField_);
    }
}

void IrrigationRunWorkbenchViewModel::calculate() {
    const std::vector<PartDraft> drafts = drafts_.drafts();
    std::optional<IrrigationRunResult> run;
    auto failure = guarded("Calculating an irrigation run", [&] {
        try {
            const auto parts = irrigationRunParts(drafts);
            const Quantity pressure(
                readStart(pressureText_, "pressure", "A • Initial pressure", Unit::psi,
                          "Enter a valid number for A starting PSI."),
                Unit::psi);
            const Quantity flow(
                readStart(flowText_, "flow", "B • Initial flow", Unit::gallonPerMinute,
                          "Enter a valid number for B starting GPM."),
                Unit::gallonPerMinute);
            run = calculators::IrrigationRunCalculators::calculate(pressure, flow, parts);
        } catch (const core::ArgumentError& error) {
            if (error.message().empty()) {
                throw core::ArgumentError("Invalid inputs");
            }
            throw;
        }
    });
    if (failure) {
        setOutcome(std::nullopt, failure->message, failure->field);
        return;
    }
    runPressureText_ = pressureText_;
    runFlowText_ = flowText_;
    runDrafts_ = drafts;
    setOutcome(run, std::nullopt);
    if (controller() != nullptr) {
        const auto record = irrigationRunRecord(pressureText_, flowText_, drafts, *run);
        // The worksheet stands even if it cannot be recorded; the log says why.
        loggingFailures("Recording an irrigation run",
                        [&] { controller()->controller().record(record); });
        job_.record(irrigationJobLine(pressureText_, flowText_, drafts, *run, record));
    }
}

QString IrrigationRunWorkbenchViewModel::openJobLine(const QString& jobId, const QString& lineId) {
    const storage::JobLine* line = job_.findLine(jobId.toStdString(), lineId.toStdString());
    if (line == nullptr) {
        return QStringLiteral("That line is no longer in the job.");
    }
    ReopenedRun reopened = reopenIrrigationJobLine(*line);
    setPressureText(reopened.pressureText);
    setFlowText(reopened.flowText);
    drafts_.replaceAll(std::move(reopened.drafts));
    emit draftCountChanged();
    setOutcome(std::nullopt, std::nullopt);
    job_.bind(jobId.toStdString(), lineId.toStdString());
    if (reopened.unread.isEmpty()) {
        return {};
    }
    return QStringLiteral("Not known to this version, left at the default: %1.")
        .arg(reopened.unread.join(QStringLiteral("; ")));
}

QString IrrigationRunWorkbenchViewModel::reuse(const QStringList& inputs) {
    // The lines irrigationRunRecord writes; a recorded run's texts are numbers, so the commas
    // between the fields are unambiguous.
    static const QRegularExpression pressure(QStringLiteral("^A • Initial pressure: (.*) psi$"));
    static const QRegularExpression flow(QStringLiteral("^B • Initial flow: (.*) GPM$"));
    static const QRegularExpression part(QStringLiteral(
        "^Part \\d+: (\\w+), ID (.*) in, length (.*) ft, C (.*), K (.*), elevation (.*) ft, "
        "outlet (.*) GPM$"));
    std::vector<PartDraft> drafts;
    QStringList unread;
    for (const QString& line : inputs) {
        if (const auto m = pressure.match(line); m.hasMatch()) {
            setPressureText(m.captured(1));
        } else if (const auto m = flow.match(line); m.hasMatch()) {
            setFlowText(m.captured(1));
        } else if (const auto m = part.match(line); m.hasMatch()) {
            PartDraft draft;
            const auto type = calculators::irrigationPartTypeFromName(m.captured(1).toStdString());
            if (!type) {
                unread.append(line);
            }
            draft.type = type.value_or(draft.type);
            draft.diameterText = m.captured(2).toStdString();
            draft.lengthText = m.captured(3).toStdString();
            draft.cText = m.captured(4).toStdString();
            draft.kText = m.captured(5).toStdString();
            draft.elevationText = m.captured(6).toStdString();
            draft.outletText = m.captured(7).toStdString();
            drafts.push_back(std::move(draft));
        } else {
            unread.append(line);
        }
    }
    if (drafts.empty()) {
        drafts.emplace_back();
    }
    drafts_.replaceAll(std::move(drafts));
    emit draftCountChanged();
    clearResult();
    if (unread.isEmpty()) {
        return {};
    }
    return QStringLiteral("Not read from the saved calculation: %1")
        .arg(unread.join(QStringLiteral("; ")));
}

QString IrrigationRunWorkbenchViewModel::worksheetRowsText(const QList<int>& rows) const {
    QStringList lines{columns().join(QLatin1Char('\t'))};
    const auto& all = worksheet_.rows();
    for (int row = 0; row < static_cast<int>(all.size()); ++row) {
        if (rows.isEmpty() || rows.contains(row)) {
            lines.append(all[static_cast<std::size_t>(row)].join(QLatin1Char('\t')));
        }
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString IrrigationRunWorkbenchViewModel::worksheetText() const {
    if (!result_) {
        return {};
    }
    const auto record = irrigationRunRecord(runPressureText_, runFlowText_, runDrafts_, *result_);
    QStringList lines{QStringLiteral("Multi-part irrigation run")};
    for (const auto& input : record.inputs) {
        lines.append(qText(input));
    }
    lines.append(QString());
    lines.append(QStringLiteral("R–V • Part-by-part worksheet"));
    lines.append(worksheetRowsText({}).chopped(1));
    lines.append(QString());
    const QStringList labels{
        QStringLiteral("W • Total pressure loss"), QStringLiteral("X • Final pressure"),
        QStringLiteral("Y • Total outlet draw"), QStringLiteral("Z • Remaining flow")};
    const QStringList values = totals();
    for (int i = 0; i < labels.size(); ++i) {
        lines.append(labels[i] + QLatin1Char('\t') + values[i]);
    }
    lines.append(QString());
    lines.append(noteLines());
    const QStringList warnings = velocityWarnings();
    if (!warnings.isEmpty()) {
        lines.append(QString());
        lines.append(warnings);
    }
    lines.append(QString());
    lines.append(QStringLiteral("Assumptions / limitations"));
    lines.append(assumptions());
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void IrrigationRunWorkbenchViewModel::copyText(const QString& text) const {
    copyToClipboard(text);
}

void IrrigationRunWorkbenchViewModel::controllerAttached() {
    job_.setModel(controller());
    watch(&LocalDataModel::irrigationPresetsChanged,
          [this] { drafts_.setDocument(controller()->data()); });
    drafts_.setDocument(controller() ? controller()->data() : storage::LocalData());
}

void IrrigationRunWorkbenchViewModel::setOutcome(std::optional<IrrigationRunResult> result,
                                                 std::optional<QString> error, QString errorField) {
    result_ = std::move(result);
    error_ = std::move(error);
    errorField_ = std::move(errorField);
    std::vector<QStringList> rows;
    if (result_) {
        for (std::size_t i = 0; i < result_->parts.size(); ++i) {
            QStringList cells;
            for (const auto& cell :
                 calculators::IrrigationRunCalculators::worksheetCells(result_->parts[i], i + 1)) {
                cells.append(qText(cell));
            }
            rows.push_back(cells);
        }
    }
    worksheet_.setRows(std::move(rows));
    emit outcomeChanged();
}

}  // namespace plotwright::ui
