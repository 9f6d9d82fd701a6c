/*
 * Feeds a QML list with the saved calculations that pass a search text and section filter, and
 * carries out deleting, clearing, undoing and exporting them. A storage announcement or a filter
 * change ends in updateHistory, which collects the ascending history positions of the matching
 * entries and hands them with the document to setRows. That method picks the narrowest model
 * announcement that describes the change, so open cards and the scroll place survive where they
 * can. Rows are positions into the shared document, not copies, and the expanded flags run
 * parallel to them. Deletions go to the storage controller, and the list follows from its
 * announcement.
 */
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

// Cards have no children, so a valid parent must report zero rows.
int LocalHistoryEntries::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// An invalid index or a row out of range yields an empty QVariant. All texts are built on request
// from the stored entry, so nothing has to be kept in step with the document.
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
            // Calling an empty std::function throws, so until a test is set no card counts as
            // unsaved.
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

// Translates a shown row to its history entry: with rows_ = {0, 3, 7}, row 1 is history entry 3.
// The pointer leads into data_, so it must not be used after setRows has replaced the document. A
// row out of range gives null.
const storage::SavedCalculation* LocalHistoryEntries::entry(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        return nullptr;
    }
    return &data_.history()[rows_[static_cast<std::size_t>(row)]];
}

bool LocalHistoryEntries::isExpanded(int row) const {
    return row >= 0 && row < static_cast<int>(expanded_.size()) &&
           expanded_[static_cast<std::size_t>(row)];
}

// Announces only ExpandedRole, so a view need not read the card's texts again.
void LocalHistoryEntries::toggle(int row) {
    if (entry(row) == nullptr) {
        return;
    }
    expanded_[static_cast<std::size_t>(row)] = !expanded_[static_cast<std::size_t>(row)];
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {ExpandedRole});
}

// Turns rows_ into positions with the fewest row announcements. Example: rows {0, 2, 3, 5} and
// positions {0, 1, 2, 5} first lose row 2 (entry 3), then gain entry 1 at row 1. Entry 2 moved
// from row 1 to row 2 and collapses, while entry 5 is at row 3 before and after and keeps its
// state.
void LocalHistoryEntries::filterRows(std::vector<std::size_t> positions) {
    // Both lists ascend through the same history: walk them together, taking out the rows that
    // left (last first) and then putting in the rows that came, each run of neighbours at once.
    std::vector<int> oldRow(rows_.size());  // each kept row's old place, to find moved cards
    for (std::size_t i = 0; i < oldRow.size(); ++i) {
        oldRow[i] = static_cast<int>(i);
    }
    // The binary search relies on positions being ascending.
    const auto wanted = [&](std::size_t position) {
        return std::binary_search(positions.begin(), positions.end(), position);
    };
    // Working from the end keeps the row numbers still to be visited valid while later rows are
    // erased.
    for (int last = static_cast<int>(rows_.size()) - 1; last >= 0;) {
        if (wanted(rows_[static_cast<std::size_t>(last)])) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !wanted(rows_[static_cast<std::size_t>(first - 1)])) {
            --first;
        }
        // Qt requires the change to happen between the begin and end calls. The three vectors lose
        // the same range so that one index keeps meaning the same card in each of them.
        beginRemoveRows(QModelIndex(), first, last);
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        expanded_.erase(expanded_.begin() + first, expanded_.begin() + last + 1);
        oldRow.erase(oldRow.begin() + first, oldRow.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }
    // Every row left now also occurs in positions, in the same order. So at i the two either
    // agree, or positions[i] is a newcomer that belongs before rows_[i] or after the last row.
    // When the loop ends, rows_ equals positions.
    for (std::size_t i = 0; i < positions.size();) {
        if (i < rows_.size() && rows_[i] == positions[i]) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        // The run of newcomers stops at the next kept row. Past the last kept row, everything
        // remaining goes in at once.
        while (end < positions.size() && (i >= rows_.size() || positions[end] < rows_[i])) {
            ++end;
        }
        const auto at = static_cast<std::ptrdiff_t>(i);
        const auto count = static_cast<std::ptrdiff_t>(end - i);
        beginInsertRows(QModelIndex(), static_cast<int>(i), static_cast<int>(end) - 1);
        rows_.insert(rows_.begin() + at, positions.begin() + at, positions.begin() + at + count);
        expanded_.insert(expanded_.begin() + at, end - i, false);
        // No row number equals -1, so a newcomer never counts as a card that stayed in place.
        oldRow.insert(oldRow.begin() + at, end - i, -1);
        endInsertRows();
        i = end;
    }
    // A card that moved starts collapsed, as after any change of the list.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (expanded_[i] && oldRow[i] != static_cast<int>(i)) {
            expanded_[i] = false;
            const QModelIndex changed = index(static_cast<int>(i));
            emit dataChanged(changed, changed, {ExpandedRole});
        }
    }
}

// Tries the cases from narrowest to widest: same document, same entries at the same rows, one row
// gone, and finally a full reset. The expanded flags end up as long as the rows in each case.
void LocalHistoryEntries::setRows(const storage::LocalData& data,
                                  std::vector<std::size_t> positions) {
    if (&data.history() == &data_.history()) {
        // The same history (data_ keeps it alive, so the address cannot be reused): the search
        // or the filters changed.
        data_ = data;
        filterRows(std::move(positions));
        return;
    }
    const auto& oldHistory = data_.history();
    const auto& newHistory = data.history();
    // Compares ids, because an entry's position shifts when another is added or removed. It reads
    // the old history through data_, so all comparisons must come before data_ is replaced.
    const auto sameEntry = [&](std::size_t newPosition, std::size_t oldPosition) {
        return newHistory[newPosition].id == oldHistory[oldPosition].id;
    };
    const std::size_t oldSize = rows_.size();
    const std::size_t newSize = positions.size();

    // Same entries at the same places (another setting changed): refresh the texts in place.
    if (newSize == oldSize &&
        std::equal(positions.begin(), positions.end(), rows_.begin(), sameEntry)) {
        data_ = data;
        rows_ = std::move(positions);
        // An empty list has no first or last index to announce. With no roles named, dataChanged
        // covers all of them, and the expanded flags stay as they are.
        if (newSize > 0) {
            emit dataChanged(index(0), index(static_cast<int>(newSize) - 1));
        }
        return;
    }

    // One card taken out (a deletion): remove just that row, so the list keeps its place; the
    // cards below it moved up and are shown collapsed.
    if (newSize + 1 == oldSize) {
        // Finds the first row where old and new differ. With A B C D becoming A C D it stops at 1,
        // and then C D must match the old rows from 2 on. If the last card went, it stops at
        // newSize and the remaining comparison is empty and holds.
        std::size_t removed = 0;
        while (removed < newSize && sameEntry(positions[removed], rows_[removed])) {
            ++removed;
        }
        const bool restMatches =
            std::equal(positions.begin() + static_cast<std::ptrdiff_t>(removed), positions.end(),
                       rows_.begin() + static_cast<std::ptrdiff_t>(removed) + 1, sameEntry);
        if (restMatches) {
            const int row = static_cast<int>(removed);
            beginRemoveRows(QModelIndex(), row, row);
            data_ = data;
            rows_ = std::move(positions);
            expanded_.erase(expanded_.begin() + static_cast<std::ptrdiff_t>(removed));
            std::fill(expanded_.begin() + static_cast<std::ptrdiff_t>(removed), expanded_.end(),
                      false);
            endRemoveRows();
            // Sent after the removal has ended, because these indexes count the new rows. When the
            // last card was removed, nothing below it changed.
            if (removed < newSize) {
                emit dataChanged(index(row), index(static_cast<int>(newSize) - 1), {ExpandedRole});
            }
            return;
        }
    }

    // Worked out before the reset, while the old rows can still be compared. A new entry shown at
    // the top shifts every card by one, so all of them collapse.
    std::vector<bool> expanded(newSize, false);
    for (std::size_t i = 0; i < newSize && i < oldSize; ++i) {
        expanded[i] = expanded_[i] && sameEntry(positions[i], rows_[i]);
    }
    beginResetModel();
    data_ = data;
    rows_ = std::move(positions);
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

// Storing the test announces nothing; refreshNotSaved makes the view ask again.
void LocalHistoryEntries::setNotSavedTest(std::function<bool(const std::string&)> test) {
    notSaved_ = std::move(test);
}

void LocalHistoryEntries::refreshNotSaved() {
    if (!rows_.empty()) {
        emit dataChanged(index(0), index(rowCount() - 1), {NotSavedRole});
    }
}

// The test is set before the first updateHistory so that the first rows can already be asked. It
// looks up the controller at each call instead of capturing it, so it also answers when there is
// none.
void LocalHistoryViewModel::controllerAttached() {
    entries_.setNotSavedTest([this](const std::string& id) {
        const LocalDataModel* local = controller();
        return local != nullptr && local->saveFailed() && !local->controller().entryOnDisk(id);
    });
    watch(&LocalDataModel::historyChanged, [this] { updateHistory(); });
    // A status change can alter which entries count as unsaved without changing the history, so
    // the cards are re-asked separately.
    watch(&LocalDataModel::statusChanged, [this] {
        entries_.refreshNotSaved();
        emit storageChanged();
    });
    // The watches report later changes only, so the present state is read once here.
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

// Tests each field on its own, so a match cannot span two fields. The calculation steps are not
// searched.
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

// Setting the same text again does nothing. Adding only outer spaces announces the new query, but
// the trimmed search shows the same entries.
void LocalHistoryViewModel::setQuery(const QString& query) {
    if (query != query_) {
        query_ = query;
        emit filterChanged();
        updateHistory();
    }
}

// removeOne returns false when the section was not chosen, and then it is added.
void LocalHistoryViewModel::toggleSection(const QString& section) {
    if (!chosenSections_.removeOne(section)) {
        chosenSections_.append(section);
    }
    emit filterChanged();
    updateHistory();
}

// Recomputes the shown rows from the current document, query and sections. Without a controller it
// works on an empty document, which empties the list.
void LocalHistoryViewModel::updateHistory() {
    // Read before setRows, because count() asks the list itself.
    const int oldShown = count();
    const storage::LocalData data =
        controller() != nullptr ? controller()->controller().data() : storage::LocalData();
    const auto& history = data.history();
    // The cached texts are tied to the address of the history. searched_ holds that document, so a
    // different one cannot turn up at the same address. searchTexts_[i] belongs to history[i].
    if (&history != &searched_.history()) {
        searched_ = data;
        searchTexts_.clear();
        searchTexts_.reserve(history.size());
        for (const auto& entry : history) {
            // The line breaks keep fields apart: without them, "ab" followed by "cd" would wrongly
            // match a search for "bc".
            std::string text = entry.calculator + '\n' + entry.section + '\n' + entry.result +
                               '\n' + entry.formula;
            for (const auto& input : entry.inputs) {
                text += '\n' + input;
            }
            searchTexts_.push_back(QString::fromStdString(text));
        }
    }
    const QString needle = query_.trimmed();
    // The texts are joined by line breaks, which a one-line search cannot hold; one that does is
    // matched field by field.
    const bool joined = !needle.contains(QLatin1Char('\n'));
    // Filled in history order, which gives setRows the ascending positions it needs.
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < history.size(); ++i) {
        const auto& entry = history[i];
        // Sections widen each other, while section and search must both match. An empty search
        // text is contained in every string, so it needs no case of its own.
        if ((chosenSections_.isEmpty() ||
             chosenSections_.contains(QString::fromStdString(entry.section))) &&
            (joined ? searchTexts_[i].contains(needle, Qt::CaseInsensitive)
                    : matches(entry, needle))) {
            shown.push_back(i);
        }
    }
    entries_.setRows(data, std::move(shown));
    // The properties tied to historyChanged depend only on the two counts, and the list announces
    // its own rows. Going from "3 of 40" to "3 of 39" is announced although the shown count stayed
    // the same.
    if (oldShown != count() || lastTotal_ != totalCount()) {
        lastTotal_ = totalCount();
        emit historyChanged();
    }
}

void LocalHistoryViewModel::toggle(int row) {
    entries_.toggle(row);
}

// Replaces whatever could be undone before, so only the latest removal can be taken back. The
// entries are stored before undoOffered is sent, so a handler may call undo() at once.
void LocalHistoryViewModel::offerUndo(
    std::vector<storage::LocalDataController::PlacedEntry> removed, const char* verb) {
    // Counted before the move, which leaves removed without its entries.
    const std::size_t n = removed.size();
    undo_ = std::move(removed);
    emit undoChanged();
    emit undoOffered(
        QStringLiteral("%1 %2 %3")
            .arg(QString::fromUtf8(verb))
            .arg(n)
            .arg(n == 1 ? QStringLiteral("calculation") : QStringLiteral("calculations")));
}

// Exports in the order shown. A URL that is not a local file is used as its plain text for the
// path.
QString LocalHistoryViewModel::exportShown(const QUrl& file, int format) const {
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    std::vector<storage::SavedCalculation> shown;
    shown.reserve(static_cast<std::size_t>(entries_.rowCount()));
    for (int row = 0; row < entries_.rowCount(); ++row) {
        shown.push_back(*entries_.entry(row));
    }
    bool written = false;
    // Any format other than CSV makes a PDF, and any PDF format other than Letter comes out on A4.
    if (format == static_cast<int>(ExportFormat::csv)) {
        std::ostringstream text;
        storage::writeHistoryCsv(text, shown);
        QSaveFile out(path);
        // QSaveFile replaces the target only on commit, so a failed open or write leaves an
        // existing file as it was. Without the Text flag, the line ends stay as writeHistoryCsv
        // made them.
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
            // Inputs and steps go in without the bullets that the cards show.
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
    // The noun and the file name are filled in by a single arg call, so a file name containing
    // something like "%2" is not taken for a placeholder.
    return QStringLiteral("Exported %1 %2 to %3.")
        .arg(shown.size())
        .arg(shown.size() == 1 ? QStringLiteral("calculation") : QStringLiteral("calculations"),
             QFileInfo(path).fileName());
}

// A row out of range gives an empty map, not one with empty fields.
QVariantMap LocalHistoryViewModel::entryAt(int row) const {
    const auto* entry = entries_.entry(row);
    if (entry == nullptr) {
        return {};
    }
    QStringList inputs;
    for (const auto& line : entry->inputs) {
        inputs.append(QString::fromStdString(line));
    }
    // The record's titles become catalog keys here, once; whoever reopens the entry goes by key.
    // Both are empty when the catalog no longer has the entry.
    const auto* section = calculators::findSectionByRecordTitle(entry->section);
    // Looked up by both titles together, so the section decides which calculator is meant.
    const auto calculator =
        calculators::findCalculatorByRecordTitles(entry->section, entry->calculator);
    return {
        {QStringLiteral("section"), QString::fromStdString(entry->section)},
        {QStringLiteral("calculator"), QString::fromStdString(entry->calculator)},
        {QStringLiteral("sectionKey"), section ? QString::fromStdString(section->key) : QString()},
        {QStringLiteral("calculatorKey"),
         calculator ? QString::fromStdString(calculator->calculator->key) : QString()},
        {QStringLiteral("inputs"), inputs},
        {QStringLiteral("formula"), QString::fromStdString(entry->formula)}};
}

// Does nothing when the row does not exist or storage is not ready.
void LocalHistoryViewModel::deleteEntry(int row) {
    const auto* entry = entries_.entry(row);
    if (entry == nullptr || !ready()) {
        return;
    }
    // Copied first: the controller's announcement replaces the row while it runs.
    const storage::SavedCalculation removed = *entry;
    // Undo needs the place in the whole history, not the shown row. If a filter shows history
    // entries 2 and 7, deleting row 1 records position 7. It has to be found before the deletion
    // shifts the entries.
    const auto& history = controller()->controller().data().history();
    const auto at = std::find_if(history.begin(), history.end(),
                                 [&](const auto& e) { return e.id == removed.id; });
    const auto position = static_cast<std::size_t>(at - history.begin());
    // Set only once the deletion has returned, so an exception leaves it false and no Undo is
    // offered.
    bool done = false;
    loggingFailures("Deleting a saved calculation", [&] {
        controller()->controller().deleteHistoryEntry(removed.id);
        done = true;
    });
    if (done) {
        offerUndo({{position, removed}}, "Deleted");
    }
}

// Clears the whole history, including entries hidden by the search or the chosen sections.
void LocalHistoryViewModel::clearHistory() {
    if (!ready()) {
        return;
    }
    // Entries and positions are copied while the history still holds them; after clearing there
    // would be nothing left to restore.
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
    // Clearing an already empty history offers no Undo.
    if (done && !removed.empty()) {
        offerUndo(std::move(removed), "Cleared");
    }
}

void LocalHistoryViewModel::undo() {
    if (undo_.empty() || !ready()) {
        return;
    }
    // The entries leave undo_ before the restore starts, so anything reacting to it sees canUndo
    // as false, and a second call has nothing to put back.
    auto entries = std::move(undo_);
    undo_.clear();
    emit undoChanged();
    loggingFailures("Restoring saved calculations",
                    [&] { controller()->controller().restoreHistoryEntries(std::move(entries)); });
}

// Announces only a real change, so calling it with nothing to undo is silent.
void LocalHistoryViewModel::dropUndo() {
    if (!undo_.empty()) {
        undo_.clear();
        emit undoChanged();
    }
}

}  // namespace plotwright::ui
