#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <string>
#include <vector>

#include "storage/local_data_controller.h"
#include "storage/saved_calculation.h"
#include "ui/local_data_model.h"

namespace plotwright::ui {

// The saved calculations as cards, newest first. A card's expanded state belongs to the entry at
// its position: when the list changes, a card keeps it only if the same entry is still at the same
// position, so no card inherits another entry's state and moved cards start collapsed.
class LocalHistoryEntries : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        EntryIdRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        InputLinesRole,
        FormulaRole,
        StepLinesRole,
        ExpandedRole,
        // The last save failed and the entry is not in the document on disk.
        NotSavedRole,
    };

    explicit LocalHistoryEntries(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows the entries of data's history at `positions` (ascending). A change of the positions
    // alone (a new search text or filter) is announced as the rows that left and came, so the
    // view keeps the cards that stay.
    void setRows(const storage::LocalData& data, std::vector<std::size_t> positions);
    void toggle(int row);
    bool isExpanded(int row) const;
    const storage::SavedCalculation* entry(int row) const;
    // How to tell an entry that is not on disk after a failed save; refreshNotSaved re-asks it
    // for every row.
    void setNotSavedTest(std::function<bool(const std::string& id)> test);
    void refreshNotSaved();

    // "{section} • {calculator}"
    static QString titleText(const storage::SavedCalculation& entry);
    // "{result} · {year}-{MM}-{dd} {HH}:{mm}" with the time in the machine's local zone.
    static QString subtitleText(const storage::SavedCalculation& entry);

private:
    void filterRows(std::vector<std::size_t> positions);

    // The document shown (shared, never copied) and the history positions of the rows.
    storage::LocalData data_;
    std::vector<std::size_t> rows_;
    std::vector<bool> expanded_;
    std::function<bool(const std::string&)> notSaved_;
};

// The saved calculations page: reads the history from the controller it is handed, shows the
// entries that match the search text and the chosen sections, deletes single entries and clears
// the history (the page asks for confirmation before calling clearHistory); the last deletion or
// clearing can be taken back.
class LocalHistoryViewModel : public plotwright::ui::ScopedViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(plotwright::ui::LocalDataModel* local READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(plotwright::ui::LocalHistoryEntries* entries READ entries CONSTANT)
    // The whole history is empty (not just the shown part).
    Q_PROPERTY(bool empty READ empty NOTIFY historyChanged)
    // Entries shown.
    Q_PROPERTY(int count READ count NOTIFY historyChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY historyChanged)
    // "{shown} of {total}"
    Q_PROPERTY(QString countText READ countText NOTIFY historyChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY filterChanged)
    // The long titles of the catalog's sections, one filter chip each.
    Q_PROPERTY(QStringList sections READ sections CONSTANT)
    // The chosen sections; none chosen shows every section.
    Q_PROPERTY(QStringList chosenSections READ chosenSections NOTIFY filterChanged)
    Q_PROPERTY(bool filtering READ filtering NOTIFY filterChanged)
    // Deleting needs local storage: false while it loads or is unavailable.
    Q_PROPERTY(bool ready READ ready NOTIFY storageChanged)
    // The storage status, shown here too: a failed save concerns the entries on this page.
    Q_PROPERTY(QString statusText READ statusText NOTIFY storageChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY undoChanged)

public:
    explicit LocalHistoryViewModel(QObject* parent = nullptr);

    LocalHistoryEntries* entries() { return &entries_; }
    bool empty() const { return totalCount() == 0; }
    int count() const { return entries_.rowCount(); }
    int totalCount() const;
    QString countText() const;
    QString query() const { return query_; }
    void setQuery(const QString& query);
    static QStringList sections();
    QStringList chosenSections() const { return chosenSections_; }
    bool filtering() const { return !query_.trimmed().isEmpty() || !chosenSections_.isEmpty(); }
    bool ready() const { return controller() != nullptr && controller()->ready(); }
    QString statusText() const {
        return controller() != nullptr ? controller()->statusMessage() : QString();
    }
    bool canUndo() const { return !undo_.empty(); }

    // Whether an entry matches a search text: calculator, section, result, inputs or formula
    // contain it, ignoring case; an empty text matches everything.
    static bool matches(const storage::SavedCalculation& entry, const QString& query);

    Q_INVOKABLE void toggle(int row);
    Q_INVOKABLE bool isExpanded(int row) const { return entries_.isExpanded(row); }
    Q_INVOKABLE void toggleSection(const QString& section);
    Q_INVOKABLE bool isSectionChosen(const QString& section) const {
        return chosenSections_.contains(section);
    }
    // The entry shown at row as {section, calculator, sectionKey, calculatorKey, inputs, formula},
    // for opening it again; the keys are empty when the catalog no longer has the entry.
    Q_INVOKABLE QVariantMap entryAt(int row) const;
    // Writes the entries shown (the search and chips applied) to a file: format 0 is CSV as
    // plotwright-calc history --csv writes it, 1 a PDF report on A4, 2 on Letter. Returns the
    // message for the user: "Exported 12 calculations to {file name}." or "Export failed: …".
    Q_INVOKABLE QString exportShown(const QUrl& file, int format) const;
    // Deletes the entry shown at row at once, without confirmation.
    Q_INVOKABLE void deleteEntry(int row);
    Q_INVOKABLE void clearHistory();
    // Puts back what the last deleteEntry or clearHistory removed.
    Q_INVOKABLE void undo();
    // Forgets the last deletion (its Undo is gone).
    Q_INVOKABLE void dropUndo();

signals:
    void historyChanged();
    void storageChanged();
    void filterChanged();
    void undoChanged();
    // A deletion or clearing happened that undo() takes back: "Deleted 1 calculation",
    // "Cleared 37 calculations".
    void undoOffered(const QString& message);

protected:
    void controllerAttached() override;

private:
    void updateHistory();
    void offerUndo(std::vector<storage::LocalDataController::PlacedEntry> removed,
                   const char* verb);

    LocalHistoryEntries entries_;
    // The searchable texts of each history entry, kept while the history stays the same: typing
    // a search then reads no document text again.
    storage::LocalData searched_;
    std::vector<QString> searchTexts_;
    QString query_;
    QStringList chosenSections_;
    int lastTotal_ = 0;
    std::vector<storage::LocalDataController::PlacedEntry> undo_;
};

}  // namespace plotwright::ui
