/*
 * Drives the irrigation run screen: part drafts held as typed text, two starting values, and the
 * worksheet worked out from them. Calculating reads the texts into quantities, runs the calculator
 * and passes the outcome to setOutcome, which refills the worksheet and signals the screen; a
 * successful run is then recorded and written as a job line. Editing a text or a part discards the
 * result, so the figures shown belong to the inputs they came from. A change of units instead
 * converts the texts and keeps the result. Drafts can also be filled from a job line, a saved
 * calculation or a session.
 */
#include "ui/irrigation_run_workbench_view_model.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <string_view>

#include "calculators/form_reading.h"
#include "calculators/irrigation.h"
#include "calculators/number_entry.h"
#include "core/display_policy.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "core/quantity.h"
#include "ui/clipboard.h"
#include "ui/dedicated_screen.h"
#include "ui/irrigation_job_line.h"
#include "ui/preset_list_models.h"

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

// Length, C and elevation go together: the types accepted here show these fields, have them read,
// and are checked for velocity.
bool hasLengthAndC(IrrigationPartType type) {
    return type == IrrigationPartType::pipe || type == IrrigationPartType::riser;
}

// Types whose K is read even when blank. A riser is left out because its K is optional; fieldsOf
// and irrigationRunParts handle it apart, and including it here would show the K field twice.
bool readsK(IrrigationPartType type) {
    return type == IrrigationPartType::joint || type == IrrigationPartType::valve;
}

// The error names the field as "part-{row}-{key}", so the screen can take the focus there.
double readPartNumber(const std::string& text, std::size_t n, const char* key, const char* field,
                      Unit unit, core::UnitSystem system) {
    // The message counts parts from 1 and the field name from 0: for n = 2 and key "length" the
    // error speaks of "Part 2 length" and names the field "part-1-length".
    const std::string where = "Part " + std::to_string(n) + " " + field;
    const std::string name = "part-" + std::to_string(n - 1) + "-" + key;
    const auto number = calculators::readNumberEntry(text, {where, unit, name}, system);
    if (!number) {
        throw core::ArgumentError("Enter a valid number for " + where + ".", name);
    }
    return *number;
}

// Reads A or B. The caller supplies the whole message, since its wording changes with the units.
double readStart(const QString& text, const char* key, const char* label, Unit unit,
                 core::UnitSystem system, const char* message) {
    const auto number = calculators::readNumberEntry(text.toStdString(), {label, unit, key}, system);
    if (!number) {
        throw core::ArgumentError(message, key);
    }
    return *number;
}

using RunUnits = calculators::IrrigationRunUnits;

RunUnits runUnits(core::UnitSystem units) {
    return calculators::irrigationRunUnits(units);
}

std::string symbol(Unit unit) {
    return std::string(core::symbolOf(unit));
}

// A run's texts typed under `from` as the same amounts are typed under `to`; C and K have no unit.
void convertRunTexts(QString& pressure, QString& flow, std::vector<PartDraft>& drafts,
                     core::UnitSystem from, core::UnitSystem to) {
    using calculators::textInUnit;
    // Each text is converted by the kind of amount it holds. Elevation shares the length unit and
    // an outlet draw shares the flow unit. For example, 55 typed as psi becomes roughly 3.79 in
    // bar.
    const RunUnits a = runUnits(from);
    const RunUnits b = runUnits(to);
    pressure = QString::fromStdString(textInUnit(pressure.toStdString(), a.pressure, b.pressure));
    flow = QString::fromStdString(textInUnit(flow.toStdString(), a.flow, b.flow));
    for (PartDraft& d : drafts) {
        d.diameterText = textInUnit(d.diameterText, a.diameter, b.diameter);
        d.lengthText = textInUnit(d.lengthText, a.length, b.length);
        d.elevationText = textInUnit(d.elevationText, a.length, b.length);
        d.outletText = textInUnit(d.outletText, a.flow, b.flow);
    }
}

// The numeric fields a draft of this type shows, in order: key, label, unit, sign button.
QVariantList fieldsOf(IrrigationPartType type, core::UnitSystem units) {
    // The keys given out here are the ones draftText and textRole accept, so a new field needs an
    // entry in all three, and in partTextKeys to survive a session. An outlet shows the draw
    // alone; a riser shows diameter, length, C, elevation, its optional K and the draw.
    const RunUnits shown = runUnits(units);
    const std::string diameterUnit = symbol(shown.diameter);
    const std::string lengthUnit = symbol(shown.length);
    const std::string flowUnit = symbol(shown.flow);
    const auto field = [](const char* key, const char* label, const char* unit, bool sign) {
        return QVariantMap{{QStringLiteral("key"), QString::fromUtf8(key)},
                           {QStringLiteral("label"), QString::fromUtf8(label)},
                           {QStringLiteral("unit"), QString::fromUtf8(unit)},
                           {QStringLiteral("signed"), sign}};
    };
    QVariantList fields;
    if (type != IrrigationPartType::outlet) {
        fields.append(field("diameter", "C • Inside diameter", diameterUnit.c_str(), false));
    }
    if (hasLengthAndC(type)) {
        fields.append(field("length", "D • Pipe length", lengthUnit.c_str(), false));
        fields.append(field("c", "Hazen–Williams C", "", false));
        fields.append(field("elevation", "Elevation gain", lengthUnit.c_str(), true));
    }
    if (readsK(type)) {
        fields.append(field("k", "Supplier K factor", "", false));
    }
    if (type == IrrigationPartType::riser) {
        fields.append(field("k", "Optional additional K", "", false));
    }
    fields.append(field("outlet", "Outlet/branch draw", flowUnit.c_str(), false));
    return fields;
}

// Points into the draft passed in, so the pointer is good while that draft lives. An unknown key
// gives null, which setPartText relies on to reject it.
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

// An unmatched key counts as the outlet text, so the key has to be checked with draftText first,
// as setPartText does.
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

// Reads the drafts into calculator parts and stops at the first text that cannot be read, going
// through the parts in order and, within a part, through diameter, length, C, K, elevation and
// outlet draw. Texts a type does not use are skipped, so something left in a hidden field cannot
// fail the run. The quantities carry the unit they were typed in.
std::vector<IrrigationPart> irrigationRunParts(const std::vector<PartDraft>& drafts,
                                               core::UnitSystem units) {
    const RunUnits typed = runUnits(units);
    std::vector<IrrigationPart> parts;
    parts.reserve(drafts.size());
    for (std::size_t i = 0; i < drafts.size(); ++i) {
        const PartDraft& draft = drafts[i];
        const std::size_t n = i + 1;
        const IrrigationPartType type = draft.type;
        std::optional<Quantity> diameter;
        if (type != IrrigationPartType::outlet) {
            diameter = Quantity(
                readPartNumber(draft.diameterText, n, "diameter", "inside diameter", typed.diameter,
                               units),
                typed.diameter);
        }
        std::optional<Quantity> length;
        // Filler for the types without a C field; pipes and risers overwrite it with the typed
        // value.
        double c = 150;
        if (hasLengthAndC(type)) {
            length = Quantity(
                readPartNumber(draft.lengthText, n, "length", "length", typed.length, units),
                typed.length);
            c = readPartNumber(draft.cText, n, "c", "C", Unit::one, units);
        }
        std::optional<double> k;
        // A riser's K counts as absent when it is blank or just spaces, which leaves k empty.
        if (readsK(type) || (type == IrrigationPartType::riser && !trimmed(draft.kText).empty())) {
            k = readPartNumber(draft.kText, n, "k", "K factor", Unit::one, units);
        }
        std::optional<Quantity> elevation;
        if (hasLengthAndC(type)) {
            elevation = Quantity(
                readPartNumber(draft.elevationText, n, "elevation", "elevation", typed.length, units),
                typed.length);
        }
        const Quantity outlet(
            readPartNumber(draft.outletText, n, "outlet", "flow draw", typed.flow, units),
            typed.flow);
        const std::string label = type == IrrigationPartType::joint
                                      ? calculators::irrigationJointKindLabel(draft.jointKind)
                                      : calculators::irrigationPartTypeName(type);
        parts.push_back({type, label, diameter, length, c, k, elevation, outlet});
    }
    return parts;
}

// Records the texts as typed, with their units, and the totals in those same units. The input
// lines are also a format: reuse parses them with regular expressions, so a change of wording,
// order or separators here must be made there as well. Each part lists all its texts, including
// those its type hides, so that reuse can put them back.
storage::RecordedCalculation irrigationRunRecord(const QString& pressureText,
                                                 const QString& flowText,
                                                 const std::vector<PartDraft>& drafts,
                                                 const IrrigationRunResult& run,
                                                 core::UnitSystem units) {
    const RunUnits typed = runUnits(units);
    const std::string pressureUnit = " " + symbol(typed.pressure);
    const std::string flowUnit = " " + symbol(typed.flow);
    storage::RecordedCalculation record;
    record.calculator = "Multi-part pipe, joint & riser run";
    record.section = "Irrigation";
    record.inputs.push_back("A • Initial pressure: " + pressureText.toStdString() + pressureUnit);
    record.inputs.push_back("B • Initial flow: " + flowText.toStdString() + flowUnit);
    for (std::size_t i = 0; i < drafts.size(); ++i) {
        const PartDraft& d = drafts[i];
        record.inputs.push_back("Part " + std::to_string(i + 1) + ": " +
                                calculators::irrigationPartTypeName(d.type) + ", ID " +
                                d.diameterText + " " + symbol(typed.diameter) + ", length " +
                                d.lengthText + " " + symbol(typed.length) + ", C " + d.cText +
                                ", K " + d.kText + ", elevation " + d.elevationText + " " +
                                symbol(typed.length) + ", outlet " + d.outletText + flowUnit);
    }
    // The totals come in the order W, X, Y, Z, and the indexes below depend on it.
    const auto totals = calculators::IrrigationRunCalculators::worksheetTotals(run, units);
    record.result = "W " + totals[0] + " loss; X " + totals[1] + "; Y " + totals[2] + "; Z " +
                    totals[3];
    record.formula = "Each part: T=A−S, V=B−U. Totals: W, X, Y, Z.";
    for (std::size_t i = 0; i < run.parts.size(); ++i) {
        // In US units the step is the note stored with the part; in metric it is rendered from
        // noteLine.
        record.steps.push_back("Part " + std::to_string(i + 1) + ": " +
                               (units == core::UnitSystem::usCustomary
                                    ? run.parts[i].note
                                    : run.parts[i].noteLine.text(units)));
    }
    return record;
}

// Lists the pipes and risers whose water moves faster than 5 ft/s; exactly 5 is not listed. In a 1
// in bore, 12 GPM is about 4.90 ft/s and gives no line, while 13 GPM is about 5.31 ft/s and gives
// one. The numbers follow the position in the run, so parts that are skipped leave gaps.
QStringList irrigationVelocityWarnings(const IrrigationRunResult& run, core::UnitSystem units) {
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
        // The limit is tested in ft/s for both unit systems and before rounding, so switching
        // units cannot change which parts are listed. The metric text shows the same limit: 5 ×
        // 0.3048 = 1.524 m/s.
        if (velocity > limitFeetPerSecond && units == core::UnitSystem::metric) {
            lines.append(QStringLiteral("Part %1: velocity %2 m/s is above 1.524 m/s; consider a "
                                        "larger pipe.")
                             .arg(i + 1)
                             .arg(fixed3(Quantity(velocity, Unit::footPerSecond)
                                             .to(Unit::meterPerSecond)
                                             .value())));
        } else if (velocity > limitFeetPerSecond) {
            lines.append(QStringLiteral("Part %1: velocity %2 ft/s is above 5 ft/s; consider a "
                                        "larger pipe.")
                             .arg(i + 1)
                             .arg(fixed3(velocity)));
        }
    }
    return lines;
}

// A component fits a part when its kind text equals the part type's name. The position in this
// list is what the row's menu shows and what loadComponent receives, so both must use this
// function on the same data for an entry to mean the same component.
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

QString componentMenuText(const storage::IrrigationPreset& preset, core::UnitSystem units) {
    return QStringLiteral("%1 (%2)").arg(qText(preset.name), irrigationComponentFigures(preset, units));
}

IrrigationPartDraftListModel::IrrigationPartDraftListModel(QObject* parent)
    : QAbstractListModel(parent) {
    // Starts with one blank part. No insert signal is needed, since no view can be attached while
    // the model is being constructed.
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
            // The enum's numeric value serves as the index, while chooseType looks an index up in
            // irrigationPartTypes, so the two orders have to match. The joint kind below depends
            // on irrigationJointKindList in the same way.
            return static_cast<int>(d.type);
        case Qt::DisplayRole:
        case TypeNameRole:
            return qText(calculators::irrigationPartTypeName(d.type));
        case JointKindIndexRole:
            return static_cast<int>(d.jointKind);
        case IsJointRole:
            return d.type == IrrigationPartType::joint;
        case FieldsRole:
            return fieldsOf(d.type, document_.units());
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
                entries.append(componentMenuText(preset, document_.units()));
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

// The new row takes the next id. nextId_ counts up here and in replaceAll, and a move carries the
// id along, so it identifies a row whose index has changed.
void IrrigationPartDraftListModel::append(PartDraft draft) {
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    rows_.push_back({std::move(draft), nextId_++});
    endInsertRows();
}

// Resets the model instead of inserting and removing rows, so the count signal connected in the
// view model's constructor does not fire; callers that may change the number of parts emit
// draftCountChanged themselves. The rows get new ids, even for drafts equal to the old ones.
void IrrigationPartDraftListModel::replaceAll(std::vector<PartDraft> drafts) {
    beginResetModel();
    rows_.clear();
    for (auto& draft : drafts) {
        rows_.push_back({std::move(draft), nextId_++});
    }
    endResetModel();
}

// Does no range check of its own; removePart tests the row and canRemoveParts before calling it.
void IrrigationPartDraftListModel::remove(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void IrrigationPartDraftListModel::move(int from, int to) {
    // Qt counts the destination before the move: moving down names the row after the target.
    if (!beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to)) {
        // Qt turns down a move that would leave the row where it is, and endMoveRows must not
        // follow a refused begin.
        return;
    }
    // Once the row is taken out, `to` is its final index in both directions. Moving 0 to 2 in p,
    // q, r announces destination 3, erases p to leave q, r, and inserts at 2 for q, r, p. Moving 2
    // to 0 announces 0 and gives r, p, q.
    Row moving = std::move(rows_[static_cast<std::size_t>(from)]);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(moving));
    endMoveRows();
}

void IrrigationPartDraftListModel::setDocument(const storage::LocalData& data) {
    document_ = data;
    // Without rows there is no first or last index to name in the signal.
    if (!rows_.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1), {ComponentsRole});
    }
}

int IrrigationWorksheetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// A worksheet row is served whole, as one list of cells under CellsRole; other roles get an empty
// value.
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
    // Inserting and removing announce the new count through these connections. Moves need none,
    // because they keep the count.
    connect(&drafts_, &QAbstractItemModel::rowsInserted, this,
            &IrrigationRunWorkbenchViewModel::draftCountChanged);
    connect(&drafts_, &QAbstractItemModel::rowsRemoved, this,
            &IrrigationRunWorkbenchViewModel::draftCountChanged);
}

// Assigning the same text does nothing, so a field that writes its unchanged text back does not
// wipe the result. A real change drops both the result and the error. setFlowText keeps the same
// rule.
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

// The order of this list is the index chooseType expects; jointKinds does the same for
// chooseJointKind.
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

// Headings for the units on screen, whereas columns() asks the calculator without naming a unit
// system.
QStringList IrrigationRunWorkbenchViewModel::shownColumns() const {
    QStringList titles;
    for (const auto& title : calculators::IrrigationRunCalculators::worksheetColumns(units_)) {
        titles.append(qText(title));
    }
    return titles;
}

QString IrrigationRunWorkbenchViewModel::pressureUnit() const {
    return qText(symbol(runUnits(units_).pressure));
}

QString IrrigationRunWorkbenchViewModel::flowUnit() const {
    return qText(symbol(runUnits(units_).flow));
}

// Formatted from result_ on each call with the current units, as the notes and velocity warnings
// are, so a change of units needs no new calculation. Empty when there is no result.
QStringList IrrigationRunWorkbenchViewModel::totals() const {
    if (!result_) {
        return {};
    }
    QStringList texts;
    for (const auto& text : calculators::IrrigationRunCalculators::worksheetTotals(*result_, units_)) {
        texts.append(qText(text));
    }
    return texts;
}

QStringList IrrigationRunWorkbenchViewModel::noteLines() const {
    QStringList lines;
    if (result_) {
        for (std::size_t i = 0; i < result_->parts.size(); ++i) {
            lines.append(qText(calculators::IrrigationRunCalculators::worksheetNoteLine(
                result_->parts[i], i + 1, units_)));
        }
    }
    return lines;
}

QStringList IrrigationRunWorkbenchViewModel::velocityWarnings() const {
    return result_ ? irrigationVelocityWarnings(*result_, units_) : QStringList();
}

// The last line alone depends on the units: it speaks of pressure loss in metric and of PSI loss
// otherwise.
QStringList IrrigationRunWorkbenchViewModel::assumptions() const {
    return {
        QStringLiteral("• This is one ordered water path, not a branching pipe-network solver."),
        QStringLiteral("• Fitting losses use user-supplied K values. Actual inside diameter and "
                       "pipe C must match the installation."),
        QStringLiteral("• Flow changes only where an outlet/branch draw is entered; friction alone "
                       "cannot reduce flow in a closed series pipe."),
        units_ == core::UnitSystem::metric
            ? QStringLiteral("• Downhill elevation may yield a negative signed pressure loss. Pump "
                             "changes, pressure-dependent emitter flow and nozzle losses are not "
                             "solved.")
            : QStringLiteral("• Downhill elevation may yield a negative signed PSI loss. Pump "
                             "changes, pressure-dependent emitter flow and nozzle losses are not "
                             "solved."),
    };
}

void IrrigationRunWorkbenchViewModel::addPart() {
    drafts_.append(PartDraft{});
    dropResult();
}

void IrrigationRunWorkbenchViewModel::removePart(int row) {
    // A row out of range, or a removal canRemoveParts refuses, is ignored and the result stays.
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

// The texts stay in the draft when the type changes, so going from pipe to outlet and back brings
// the typed length back. The roles passed to change are ones data() derives from the type; a new
// role that depends on it has to be added for views to refresh it.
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
    // The comparison runs on a copy, so an unknown key or an unchanged text leaves the model and
    // the result alone.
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
    // The list is rebuilt from the controller's current data and `entry` is checked against it, so
    // a position past its end is ignored.
    const auto found = componentsFor(controller()->data(), drafts_.draft(row).type);
    if (entry < 0 || entry >= static_cast<int>(found.size())) {
        return;
    }
    const storage::IrrigationPreset& preset = found[static_cast<std::size_t>(entry)].second;
    // Components are kept in inches, GPM and psi; a metric field shows them converted.
    const RunUnits shown = runUnits(units_);
    const auto text = calculators::storedFigureText;
    // An outlet component fills just the draw. The others fill diameter and K and leave length, C
    // and elevation as typed.
    if (preset.kind == "outlet") {
        drafts_.change(row, {IrrigationPartDraftListModel::OutletTextRole},
                       [&](PartDraft& draft) {
                           draft.outletText = text(preset.flow, Unit::gallonPerMinute, shown.flow);
                       });
    } else {
        drafts_.change(row,
                       {IrrigationPartDraftListModel::DiameterTextRole,
                        IrrigationPartDraftListModel::KTextRole},
                       [&](PartDraft& draft) {
                           draft.diameterText = text(preset.diameter, Unit::inch, shown.diameter);
                           draft.kText = text(preset.k, Unit::one, Unit::one);
                       });
    }
    clearResult();
}

// Used when texts change: the result and the error both go, since the error may concern the text
// just edited. With neither present, nothing is signalled.
void IrrigationRunWorkbenchViewModel::clearResult() {
    if (result_ || error_) {
        setOutcome(std::nullopt, std::nullopt);
    }
}

// Used when a part is added, removed, moved or given another type or joint kind. calculate()
// leaves either a result or an error, so after a failed run this does nothing and the message
// stays up.
void IrrigationRunWorkbenchViewModel::dropResult() {
    if (result_) {
        setOutcome(std::nullopt, error_, errorField_);
    }
}

void IrrigationRunWorkbenchViewModel::calculate() {
    // One copy serves the calculation, the record, the job line and the remembered run, so they
    // describe the same parts.
    const std::vector<PartDraft> drafts = drafts_.drafts();
    std::optional<IrrigationRunResult> run;
    auto failure = guarded("Calculating an irrigation run", [&] {
        try {
            // The parts are read before A and B, so when texts in both are bad, the part's error
            // is the one shown.
            const auto parts = irrigationRunParts(drafts, units_);
            const bool metric = units_ == core::UnitSystem::metric;
            const Quantity pressure(
                readStart(pressureText_, "pressure", "A • Initial pressure", runUnits(units_).pressure,
                          units_,
                          metric ? "Enter a valid number for A starting pressure (bar)."
                                 : "Enter a valid number for A starting PSI."),
                runUnits(units_).pressure);
            const Quantity flow(
                readStart(flowText_, "flow", "B • Initial flow", runUnits(units_).flow, units_,
                          metric ? "Enter a valid number for B starting flow (L/min)."
                                 : "Enter a valid number for B starting GPM."),
                runUnits(units_).flow);
            run = calculators::IrrigationRunCalculators::calculate(pressure, flow, parts);
        } catch (const core::ArgumentError& error) {
            // An error without a message would give the user nothing to read, so a general one
            // replaces it. Others pass on unchanged and keep the field name that setOutcome
            // stores.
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
    // Kept for worksheetText, which rebuilds the record later. A change of units rewrites the live
    // texts while the result stays, so the run's own texts and their units have to be remembered
    // apart from them.
    runPressureText_ = pressureText_;
    runFlowText_ = flowText_;
    runDrafts_ = drafts;
    runUnits_ = units_;
    // The run is copied here, because the record and the job line below still read it.
    setOutcome(run, std::nullopt);
    if (controller() != nullptr) {
        const auto record = irrigationRunRecord(pressureText_, flowText_, drafts, *run, units_);
        // The worksheet stands even if it cannot be recorded; the log says why.
        loggingFailures("Recording an irrigation run",
                        [&] { controller()->controller().record(record); });
        // The job line holds the texts as typed, and noteTypedUnits adds their units to its
        // fields. openJobLine needs these to convert the texts when the screen has changed units
        // since.
        storage::JobLine line = irrigationJobLine(pressureText_, flowText_, drafts, *run, record);
        noteTypedUnits(line.fields, units_);
        job_.record(line);
    }
}

// Loads a job line into the screen and returns an empty text when everything was understood. Types
// or joint kinds that are not known are named in the returned message, but the rest of the run is
// loaded all the same.
QString IrrigationRunWorkbenchViewModel::openJobLine(const QString& jobId, const QString& lineId) {
    const storage::JobLine* line = job_.findLine(jobId.toStdString(), lineId.toStdString());
    if (line == nullptr) {
        return QStringLiteral("That line is no longer in the job.");
    }
    ReopenedRun reopened = reopenIrrigationJobLine(*line);
    // The texts are converted before they are set, so a line typed in psi opens on a metric screen
    // in bar. The line pointer is not used after this, so the changes below cannot disturb what is
    // being read.
    const core::UnitSystem typedIn = typedUnits(line->fields);
    convertRunTexts(reopened.pressureText, reopened.flowText, reopened.drafts, typedIn, units_);
    setPressureText(reopened.pressureText);
    setFlowText(reopened.flowText);
    drafts_.replaceAll(std::move(reopened.drafts));
    emit draftCountChanged();
    // The setters clear the outcome when their text differs, and replaceAll does not clear it, so
    // it is cleared outright here.
    setOutcome(std::nullopt, std::nullopt);
    job_.bind(jobId.toStdString(), lineId.toStdString());
    if (reopened.unread.isEmpty()) {
        return {};
    }
    return QStringLiteral("Not known to this version, left at the default: %1.")
        .arg(reopened.unread.join(QStringLiteral("; ")));
}

// Fills the screen from a recorded calculation's input lines and returns a message naming those it
// could not read. The parts replace the whole draft list, while A or B keeps its present text when
// its line is missing. Part lines carry no joint kind, so joints come back with the default one.
QString IrrigationRunWorkbenchViewModel::reuse(const QStringList& inputs) {
    // The lines irrigationRunRecord writes; a recorded run's texts are numbers, so the commas
    // between the fields are unambiguous.
    // A line recorded in the other unit system gives its numbers converted to the units shown.
    static const QRegularExpression pressure(
        QStringLiteral("^A • Initial pressure: (.*) (psi|bar)$"));
    static const QRegularExpression flow(QStringLiteral("^B • Initial flow: (.*) (GPM|L/min)$"));
    // The groups are type 1, diameter 2 and 3, length 4 and 5, C 6, K 7, elevation 8 and 9, outlet
    // 10 and 11. The loop below uses these numbers, so an added group shifts them. A type name
    // must be a single word to match.
    static const QRegularExpression part(QStringLiteral(
        "^Part \\d+: (\\w+), ID (.*) (in|mm), length (.*) (ft|m), C (.*), K (.*), elevation (.*) "
        "(ft|m), outlet (.*) (GPM|L/min)$"));
    const RunUnits shown = runUnits(units_);
    // Compares with the unit symbols themselves, so the patterns above must spell the units the
    // same way. Text that matches none of them counts as having no unit.
    const auto unitOf = [](const QString& text) {
        for (Unit unit : {Unit::psi, Unit::bar, Unit::gallonPerMinute, Unit::literPerMinute,
                          Unit::inch, Unit::millimeter, Unit::foot, Unit::meter}) {
            if (text == qText(symbol(unit))) {
                return unit;
            }
        }
        return Unit::one;
    };
    // For "A • Initial pressure: 55 psi", group 1 is 55 and group 2 is psi; on a metric screen the
    // field receives about 3.79.
    const auto converted = [&](const QRegularExpressionMatch& m, int number, int unit, Unit to) {
        return calculators::textInUnit(m.captured(number).toStdString(), unitOf(m.captured(unit)),
                                       to);
    };
    std::vector<PartDraft> drafts;
    QStringList unread;
    for (const QString& line : inputs) {
        if (const auto m = pressure.match(line); m.hasMatch()) {
            setPressureText(qText(converted(m, 1, 2, shown.pressure)));
        } else if (const auto m = flow.match(line); m.hasMatch()) {
            setFlowText(qText(converted(m, 1, 2, shown.flow)));
        } else if (const auto m = part.match(line); m.hasMatch()) {
            PartDraft draft;
            const auto type = calculators::irrigationPartTypeFromName(m.captured(1).toStdString());
            // A part of unknown type is reported but still added, with the default type and its
            // texts, so the parts after it keep their positions.
            if (!type) {
                unread.append(line);
            }
            draft.type = type.value_or(draft.type);
            draft.diameterText = converted(m, 2, 3, shown.diameter);
            draft.lengthText = converted(m, 4, 5, shown.length);
            draft.cText = m.captured(6).toStdString();
            draft.kText = m.captured(7).toStdString();
            draft.elevationText = converted(m, 8, 9, shown.length);
            draft.outletText = converted(m, 10, 11, shown.flow);
            drafts.push_back(std::move(draft));
        } else {
            unread.append(line);
        }
    }
    // Without a readable part line the list still gets one blank part.
    if (drafts.empty()) {
        drafts.emplace_back();
    }
    drafts_.replaceAll(std::move(drafts));
    emit draftCountChanged();
    // Needed even after the setters, which leave the outcome alone when A and B are unchanged.
    clearResult();
    if (unread.isEmpty()) {
        return {};
    }
    return QStringLiteral("Not read from the saved calculation: %1")
        .arg(unread.join(QStringLiteral("; ")));
}

// Builds tab-separated text with the headings first. An empty list means all rows. The output
// follows worksheet order and takes a row once: {2, 0, 2} gives the headings, row 0 and row 2.
// Indexes outside the worksheet match nothing.
QString IrrigationRunWorkbenchViewModel::worksheetRowsText(const QList<int>& rows) const {
    QStringList lines{shownColumns().join(QLatin1Char('\t'))};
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
    // The inputs appear as typed for this run, in the run's own units, while the worksheet,
    // totals, notes and warnings below use the units now on screen.
    const auto record =
        irrigationRunRecord(runPressureText_, runFlowText_, runDrafts_, *result_, runUnits_);
    QStringList lines{QStringLiteral("Multi-part irrigation run")};
    for (const auto& input : record.inputs) {
        lines.append(qText(input));
    }
    lines.append(QString());
    lines.append(QStringLiteral("R–V • Part-by-part worksheet"));
    // The row text ends in a line break, which is cut off because the final join puts one after
    // it; otherwise an extra blank line would appear.
    lines.append(worksheetRowsText({}).chopped(1));
    lines.append(QString());
    const QStringList labels{
        QStringLiteral("W • Total pressure loss"), QStringLiteral("X • Final pressure"),
        QStringLiteral("Y • Total outlet draw"), QStringLiteral("Z • Remaining flow")};
    const QStringList values = totals();
    // Labels and values are paired by position, so totals() must supply at least four texts in the
    // order W, X, Y, Z.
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

namespace {

// The part texts by key, as setPartText names them.
constexpr std::array<std::pair<std::string_view, std::string PartDraft::*>, 6> partTextKeys{{
    {"diameter", &PartDraft::diameterText},
    {"length", &PartDraft::lengthText},
    {"c", &PartDraft::cText},
    {"k", &PartDraft::kText},
    {"elevation", &PartDraft::elevationText},
    {"outlet", &PartDraft::outletText},
}};

std::string sessionPage() {
    return dedicatedScreenKey(calculators::DedicatedScreen::irrigationRun);
}

}  // namespace

// Saves the texts and parts but not the result, so a restored session has to be calculated again.
void IrrigationRunWorkbenchViewModel::writeSession(storage::SessionRecord& record) const {
    storage::PageSession page;
    page.fields = {{"pressure", pressureText_.toStdString()}, {"flow", flowText_.toStdString()}};
    for (const PartDraft& draft : drafts_.drafts()) {
        storage::KeyedTexts row{
            {"type", calculators::irrigationPartTypeKey(draft.type)},
            {"jointKind", calculators::irrigationJointKindKey(draft.jointKind)}};
        // Reading goes through the same table, so a text is looked up under the key it was saved
        // with. Renaming a key there would leave texts in existing sessions unread.
        for (const auto& [key, member] : partTextKeys) {
            row.emplace_back(key, draft.*member);
        }
        page.rows.push_back(std::move(row));
    }
    record.setPage(sessionPage(), std::move(page));
}

// Restores what the session holds and leaves the rest alone: a missing page changes nothing, a
// missing A or B keeps the present text, and a page without rows keeps the present parts. Unknown
// type or joint kind keys fall back to the default without a message, unlike in openJobLine.
void IrrigationRunWorkbenchViewModel::readSession(const storage::SessionRecord& record) {
    const auto* page = record.page(sessionPage());
    if (page == nullptr) {
        return;
    }
    if (const auto pressure = page->field("pressure")) {
        setPressureText(QString::fromStdString(*pressure));
    }
    if (const auto flow = page->field("flow")) {
        setFlowText(QString::fromStdString(*flow));
    }
    std::vector<PartDraft> drafts;
    for (const auto& row : page->rows) {
        // Wrapping the row in a PageSession makes the same field() lookup available for its keys.
        storage::PageSession part{row, {}};
        PartDraft draft;
        if (const auto type = part.field("type")) {
            draft.type = calculators::irrigationPartTypeFromKey(*type).value_or(draft.type);
        }
        if (const auto kind = part.field("jointKind")) {
            draft.jointKind =
                calculators::irrigationJointKindFromKey(*kind).value_or(draft.jointKind);
        }
        for (const auto& [key, member] : partTextKeys) {
            if (const auto text = part.field(key)) {
                draft.*member = *text;
            }
        }
        drafts.push_back(std::move(draft));
    }
    if (!drafts.empty()) {
        drafts_.replaceAll(std::move(drafts));
        emit draftCountChanged();
    }
    clearResult();
}

// Connects to the controller's signals and then applies the present state directly, because a
// signal does not report what was already so before the connection. Component changes go to the
// draft model and a change of units goes to followUnits. Without a controller, the draft model
// gets empty data.
void IrrigationRunWorkbenchViewModel::controllerAttached() {
    job_.setModel(controller());
    watch(&LocalDataModel::irrigationPresetsChanged,
          [this] { drafts_.setDocument(controller()->data()); });
    watch(&LocalDataModel::unitSystemChanged, [this] { followUnits(); });
    drafts_.setDocument(controller() ? controller()->data() : storage::LocalData());
    followUnits();
}

void IrrigationRunWorkbenchViewModel::followUnits() {
    // US customary units apply when there is no controller.
    const core::UnitSystem next = controller() ? controller()->units() : core::UnitSystem::usCustomary;
    if (next == units_) {
        return;
    }
    // Set aside first, because setPressureText and setFlowText clear the outcome when conversion
    // changes their text.
    const auto result = result_;
    const auto error = error_;
    const QString field = errorField_;
    QString pressure = pressureText_;
    QString flow = flowText_;
    std::vector<PartDraft> drafts = drafts_.drafts();
    // Has to run before units_ is overwritten, since units_ still names the units the texts were
    // typed in.
    convertRunTexts(pressure, flow, drafts, units_, next);
    // Must precede the setOutcome call at the end, which formats the worksheet cells in units_.
    units_ = next;
    setPressureText(pressure);
    setFlowText(flow);
    // The number of parts is the same as before, so draftCountChanged is not emitted after this
    // reset.
    drafts_.replaceAll(std::move(drafts));
    drafts_.setDocument(controller() ? controller()->data() : storage::LocalData());
    emit unitsChanged();
    // The run shown stays, its figures in the new units.
    setOutcome(result, error, field);
}

void IrrigationRunWorkbenchViewModel::setOutcome(std::optional<IrrigationRunResult> result,
                                                 std::optional<QString> error, QString errorField) {
    // Result, error and error field are replaced together, and the worksheet is rebuilt to match;
    // without a result it gets no rows. All of this happens before outcomeChanged, because getters
    // such as totals() read these members when the screen reacts to the signal.
    result_ = std::move(result);
    error_ = std::move(error);
    errorField_ = std::move(errorField);
    std::vector<QStringList> rows;
    if (result_) {
        for (std::size_t i = 0; i < result_->parts.size(); ++i) {
            QStringList cells;
            for (const auto& cell :
                 calculators::IrrigationRunCalculators::worksheetCells(result_->parts[i], i + 1,
                                                                      units_)) {
                cells.append(qText(cell));
            }
            rows.push_back(cells);
        }
    }
    worksheet_.setRows(std::move(rows));
    emit outcomeChanged();
}

}  // namespace plotwright::ui
