#include "ui/local_history_view_model.h"

#include <QFileInfo>

#include <algorithm>
#include <cstddef>

#include <QSaveFile>
#include <sstream>

#include "calculators/catalog.h"
#include "storage/history_csv.h"
#include "storage/time_text.h"
#include "ui/pdf_report.h"
#include "ui/screen_errors.h"

namespace plotwright::ui {

namespace {

QStringList bulletLines(const std::vector<std::string>& items) {
    QStringList lines;
    for (const auto& item : items) {
        lines.append(QStringLiteral("• ") + QString::fromStdString(item));
    }
    return lines;
}

}  // namespace

LocalHistoryEntries::LocalHistoryEntries(QObject* parent) : QAbstractListModel(parent) {}

int LocalHistoryEntries::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant LocalHistoryEntries::data(const QModelIndex& index, int role) const {
    const auto* row = index.isValid() ? entry(index.row()) : nullptr;
    if (row == nullptr) {
        return {};
    }
    switch (role) {
        case EntryIdRole:
            return QString::fromStdString(row->id);
        case Qt::DisplayRole:
        case TitleRole:
            return titleText(*row);
        case SubtitleRole:
            return subtitleText(*row);
        case InputLinesRole:
            return bulletLines(row->inputs);
        case FormulaRole:
            return QString::fromStdString(row->formula);
        case StepLinesRole:
            return bulletLines(row->steps);
        case ExpandedRole:
            return isExpanded(index.row());
        case NotSavedRole:
            return notSaved_ && notSaved_(row->id);
        default:
            return {};
    }
}

QHash<int, QByteArray> LocalHistoryEntries::roleNames() const {
    return {
        {EntryIdRole, "entryId"},       {TitleRole, "title"},       {SubtitleRole, "subtitle"},
        {InputLinesRole, "inputLines"}, {FormulaRole, "formula"},   {StepLinesRole, "stepLines"},
        {ExpandedRole, "expanded"},     {NotSavedRole, "notSaved"},
    };
}

const storage::SavedCalculation* LocalHistoryEntries::entry(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        return nullptr;
    }
    return &rows_[static_cast<std::size_t>(row)];
}

bool LocalHistoryEntries::isExpanded(int row) const {
    return row >= 0 && row < static_cast<int>(expanded_.size()) &&
           expanded_[static_cast<std::size_t>(row)];
}

void LocalHistoryEntries::toggle(int row) {
    if (entry(row) == nullptr) {
        return;
    }
    expanded_[static_cast<std::size_t>(row)] = !expanded_[static_cast<std::size_t>(row)];
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {ExpandedRole});
}

void LocalHistoryEntries::setHistory(const std::vector<storage::SavedCalculation>& history) {
    const std::size_t oldSize = rows_.size();
    const std::size_t newSize = history.size();

    // Same entries at the same places (another setting changed): refresh the texts in place.
    if (newSize == oldSize &&
        std::equal(history.begin(), history.end(), rows_.begin(),
                   [](const auto& a, const auto& b) { return a.id == b.id; })) {
        rows_ = history;
        if (newSize > 0) {
            emit dataChanged(index(0), index(static_cast<int>(newSize) - 1));
        }
        return;
    }

    // One card taken out (a deletion): remove just that row, so the list keeps its place; the
    // cards below it moved up and are shown collapsed.
    if (newSize + 1 == oldSize) {
        std::size_t removed = 0;
        while (removed < newSize && history[removed].id == rows_[removed].id) {
            ++removed;
        }
        const bool restMatches =
            std::equal(history.begin() + static_cast<std::ptrdiff_t>(removed), history.end(),
                       rows_.begin() + static_cast<std::ptrdiff_t>(removed) + 1,
                       [](const auto& a, const auto& b) { return a.id == b.id; });
        if (restMatches) {
            const int row = static_cast<int>(removed);
            beginRemoveRows(QModelIndex(), row, row);
            rows_ = history;
            expanded_.erase(expanded_.begin() + static_cast<std::ptrdiff_t>(removed));
            std::fill(expanded_.begin() + static_cast<std::ptrdiff_t>(removed), expanded_.end(),
                      false);
            endRemoveRows();
            if (removed < newSize) {
                emit dataChanged(index(row), index(static_cast<int>(newSize) - 1), {ExpandedRole});
            }
            return;
        }
    }

    std::vector<bool> expanded(newSize, false);
    for (std::size_t i = 0; i < newSize && i < oldSize; ++i) {
        expanded[i] = expanded_[i] && history[i].id == rows_[i].id;
    }
    beginResetModel();
    rows_ = history;
    expanded_ = std::move(expanded);
    endResetModel();
}

QString LocalHistoryEntries::titleText(const storage::SavedCalculation& entry) {
    return QString::fromStdString(entry.section + " • " + entry.calculator);
}

QString LocalHistoryEntries::subtitleText(const storage::SavedCalculation& entry) {
    return QString::fromStdString(entry.result + " · " + storage::localMinuteText(entry.when));
}

LocalHistoryViewModel::LocalHistoryViewModel(QObject* parent) : ScopedViewModel(parent) {}

void LocalHistoryEntries::setNotSavedTest(std::function<bool(const std::string&)> test) {
    notSaved_ = std::move(test);
}

void LocalHistoryEntries::refreshNotSaved() {
    if (!rows_.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1), {NotSavedRole});
    }
}

void LocalHistoryViewModel::controllerAttached() {
    entries_.setNotSavedTest([this](const std::string& id) {
        const LocalDataModel* local = controller();
        return local != nullptr && local->saveFailed() && !local->controller().entryOnDisk(id);
    });
    watch(&LocalDataModel::historyChanged, [this] { updateHistory(); });
    watch(&LocalDataModel::statusChanged, [this] {
        entries_.refreshNotSaved();
        emit storageChanged();
    });
    updateHistory();
    emit storageChanged();
}

int LocalHistoryViewModel::totalCount() const {
    return controller() != nullptr ? static_cast<int>(controller()->data().history().size()) : 0;
}

QString LocalHistoryViewModel::countText() const {
    return QStringLiteral("%1 of %2").arg(count()).arg(totalCount());
}

QStringList LocalHistoryViewModel::sections() {
    QStringList titles;
    for (const auto& section : calculators::sections()) {
        titles.append(QString::fromStdString(section.title));
    }
    return titles;
}

bool LocalHistoryViewModel::matches(const storage::SavedCalculation& entry, const QString& query) {
    const QString needle = query.trimmed();
    if (needle.isEmpty()) {
        return true;
    }
    const auto has = [&](const std::string& text) {
        return QString::fromStdString(text).contains(needle, Qt::CaseInsensitive);
    };
    return has(entry.calculator) || has(entry.section) || has(entry.result) || has(entry.formula) ||
           std::any_of(entry.inputs.begin(), entry.inputs.end(), has);
}

void LocalHistoryViewModel::setQuery(const QString& query) {
    if (query != query_) {
        query_ = query;
        emit filterChanged();
        updateHistory();
    }
}

void LocalHistoryViewModel::toggleSection(const QString& section) {
    if (!chosenSections_.removeOne(section)) {
        chosenSections_.append(section);
    }
    emit filterChanged();
    updateHistory();
}

void LocalHistoryViewModel::updateHistory() {
    const int oldShown = count();
    std::vector<storage::SavedCalculation> shown;
    if (controller() != nullptr) {
        for (const auto& entry : controller()->controller().data().history()) {
            if ((chosenSections_.isEmpty() ||
                 chosenSections_.contains(QString::fromStdString(entry.section))) &&
                matches(entry, query_)) {
                shown.push_back(entry);
            }
        }
    }
    entries_.setHistory(shown);
    if (oldShown != count() || lastTotal_ != totalCount()) {
        lastTotal_ = totalCount();
        emit historyChanged();
    }
}

void LocalHistoryViewModel::toggle(int row) {
    entries_.toggle(row);
}

void LocalHistoryViewModel::offerUndo(
    std::vector<storage::LocalDataController::PlacedEntry> removed, const char* verb) {
    const std::size_t n = removed.size();
    undo_ = std::move(removed);
    emit undoChanged();
    emit undoOffered(
        QStringLiteral("%1 %2 %3")
            .arg(QString::fromUtf8(verb))
            .arg(n)
            .arg(n == 1 ? QStringLiteral("calculation") : QStringLiteral("calculations")));
}

QString LocalHistoryViewModel::exportShown(const QUrl& file, int format) const {
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    std::vector<storage::SavedCalculation> shown;
    for (int row = 0; row < entries_.rowCount(); ++row) {
        shown.push_back(*entries_.entry(row));
    }
    bool written = false;
    if (format == static_cast<int>(ExportFormat::csv)) {
        std::ostringstream text;
        storage::writeHistoryCsv(text, shown);
        QSaveFile out(path);
        written = out.open(QIODevice::WriteOnly) &&
                  out.write(QByteArray::fromStdString(text.str())) >= 0 && out.commit();
    } else {
        std::vector<ReportBlock> blocks;
        for (const auto& entry : shown) {
            const auto lines = [](const std::vector<std::string>& items) {
                QStringList list;
                for (const auto& item : items) {
                    list.append(QString::fromStdString(item));
                }
                return list;
            };
            blocks.push_back({LocalHistoryEntries::titleText(entry),
                              QString::fromStdString(storage::localMinuteText(entry.when)),
                              lines(entry.inputs),
                              QString::fromStdString(entry.result),
                              QString::fromStdString(entry.formula),
                              lines(entry.steps),
                              {}});
        }
        written = writePdfReport(
            path, QStringLiteral("Saved calculations"), blocks,
            format == static_cast<int>(ExportFormat::pdfLetter) ? QPageSize::Letter : QPageSize::A4,
            QDateTime::currentDateTime());
    }
    if (!written) {
        return QStringLiteral("Export failed: %1 could not be written.").arg(path);
    }
    return QStringLiteral("Exported %1 %2 to %3.")
        .arg(shown.size())
        .arg(shown.size() == 1 ? QStringLiteral("calculation") : QStringLiteral("calculations"),
             QFileInfo(path).fileName());
}

QVariantMap LocalHistoryViewModel::entryAt(int row) const {
    const auto* entry = entries_.entry(row);
    if (entry == nullptr) {
        return {};
    }
    QStringList inputs;
    for (const auto& line : entry->inputs) {
        inputs.append(QString::fromStdString(line));
    }
    return {{QStringLiteral("section"), QString::fromStdString(entry->section)},
            {QStringLiteral("calculator"), QString::fromStdString(entry->calculator)},
            {QStringLiteral("inputs"), inputs},
            {QStringLiteral("formula"), QString::fromStdString(entry->formula)}};
}

void LocalHistoryViewModel::deleteEntry(int row) {
    const auto* entry = entries_.entry(row);
    if (entry == nullptr || !ready()) {
        return;
    }
    // Copied first: the controller's announcement replaces the row while it runs.
    const storage::SavedCalculation removed = *entry;
    const auto& history = controller()->controller().data().history();
    const auto at = std::find_if(history.begin(), history.end(),
                                 [&](const auto& e) { return e.id == removed.id; });
    const auto position = static_cast<std::size_t>(at - history.begin());
    bool done = false;
    loggingFailures("Deleting a saved calculation", [&] {
        controller()->controller().deleteHistoryEntry(removed.id);
        done = true;
    });
    if (done) {
        offerUndo({{position, removed}}, "Deleted");
    }
}

void LocalHistoryViewModel::clearHistory() {
    if (!ready()) {
        return;
    }
    std::vector<storage::LocalDataController::PlacedEntry> removed;
    const auto& history = controller()->controller().data().history();
    for (std::size_t i = 0; i < history.size(); ++i) {
        removed.push_back({i, history[i]});
    }
    bool done = false;
    loggingFailures("Clearing the saved calculations", [&] {
        controller()->controller().clearHistory();
        done = true;
    });
    if (done && !removed.empty()) {
        offerUndo(std::move(removed), "Cleared");
    }
}

void LocalHistoryViewModel::undo() {
    if (undo_.empty() || !ready()) {
        return;
    }
    auto entries = std::move(undo_);
    undo_.clear();
    emit undoChanged();
    loggingFailures("Restoring saved calculations",
                    [&] { controller()->controller().restoreHistoryEntries(std::move(entries)); });
}

void LocalHistoryViewModel::dropUndo() {
    if (!undo_.empty()) {
        undo_.clear();
        emit undoChanged();
    }
}

}  // namespace plotwright::ui
