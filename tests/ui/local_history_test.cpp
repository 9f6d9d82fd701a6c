// The saved calculations page's model without QML: card texts in local time, the expanded state
// across deletions and new entries, delete and clear through the controller.
#include <QSignalSpy>
#include <QtTest>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "storage/local_data.h"
#include "storage/saved_calculation.h"
#include "storage/time_text.h"
#include "ui/local_history_view_model.h"
#include "ui/save_location.h"
#include "ui_test_support.h"

using plotwright::ui::LocalHistoryEntries;
using plotwright::ui::LocalHistoryViewModel;
using plotwright::ui::testing::ControllerHarness;
namespace storage = plotwright::storage;

namespace {

// The result text carries the id, so a search for "result a" finds one entry, while section,
// calculator and formula are the same in each, so a search on those finds all of them. The default
// time is 09:05 on 7 March in the zone set by initTestCase().
storage::SavedCalculation entry(const std::string& id,
                                const std::string& when = "2025-03-07T15:05:00Z",
                                std::vector<std::string> steps = {"1 + 1 = 2"}) {
    storage::SavedCalculation saved;
    saved.id = id;
    // The parse result is dereferenced without a check, so callers have to pass a date-time text
    // that parses.
    saved.when = *storage::parseIsoDateTime(when);
    saved.section = "Landscape Design";
    saved.calculator = "Slope / grade";
    saved.inputs = {"Rise: 2.5 ft", "Horizontal run: 40 ft"};
    saved.result = "result " + id;
    saved.formula = "grade = rise ÷ run × 100";
    saved.steps = std::move(steps);
    return saved;
}

// A loaded controller whose history holds entries with these ids, in this order.
void seedAndLoad(ControllerHarness& harness, const std::vector<std::string>& ids) {
    storage::LocalData::History history;
    for (const auto& id : ids) {
        history.push_back(entry(id));
    }
    // The document has to be in the store before load(), which is what brings it into the
    // controller.
    harness.seed(storage::LocalData().copyWith({.history = history}));
    harness.load();
}

// Reads the ids through the model's data() and roles, as a view would, so the tests compare what
// is shown and in which order.
QStringList ids(const LocalHistoryEntries& entries) {
    QStringList list;
    for (int row = 0; row < entries.rowCount(); ++row) {
        list.append(entries.data(entries.index(row), LocalHistoryEntries::EntryIdRole).toString());
    }
    return list;
}

// One flag per row from top to bottom, read through ExpandedRole. Comparing the whole list also
// catches a state that has slipped to a neighboring row.
QList<bool> expandedRows(const LocalHistoryEntries& entries) {
    QList<bool> list;
    for (int row = 0; row < entries.rowCount(); ++row) {
        list.append(entries.data(entries.index(row), LocalHistoryEntries::ExpandedRole).toBool());
    }
    return list;
}

}  // namespace

// Qt Test runs initTestCase() first, so the time zone holds for all the tests, and feeds each test
// that has a function of the same name ending in _data with its rows. Each test that needs a
// controller builds its own harness, so no history carries over from one to the next.
class LocalHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A fixed zone with daylight saving time, six hours behind UTC in March before the change.
        qputenv("TZ", "America/Chicago");
        // qputenv() changes just the environment; tzset() makes the C library take up the new zone
        // for its local time conversions.
        tzset();
    }

    // Chicago is six hours behind UTC in winter and five in summer. The rows cover both offsets
    // and the places where the local date differs from the UTC date.
    void subtitleInLocalTime_data() {
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("subtitle");

        // Standard time still holds on 7 March: 15:05 UTC less six hours is 09:05.
        QTest::newRow("9:05 on 7 March") << "2025-03-07T15:05:00Z"
                                         << "result a · 2025-03-07 09:05";
        // Less five hours this is 21:30:59.999999 on the day before. Rounding to the minute would
        // show 21:31.
        QTest::newRow("seconds are cut, not rounded") << "2025-07-04T02:30:59.999999Z"
                                                      << "result a · 2025-07-03 21:30";
        // In June the offset is five hours, so 17:00 UTC is noon; a fixed six hours would give
        // 11:00.
        QTest::newRow("daylight time") << "2025-06-15T17:00:00Z"
                                       << "result a · 2025-06-15 12:00";
        // 05:59 UTC less six hours is 23:59 on the day before, which moves the day, the month and
        // the year back.
        QTest::newRow("previous year locally") << "2025-01-01T05:59:00Z"
                                               << "result a · 2024-12-31 23:59";
        // 05:00 UTC less five hours is exactly midnight, written as 00:00 of the new day and not
        // as 24:00 of the old one.
        QTest::newRow("midnight") << "2025-10-10T05:00:00Z"
                                  << "result a · 2025-10-10 00:00";
    }

    void subtitleInLocalTime() {
        QFETCH(QString, when);
        // QTEST compares with the value in the current row's "subtitle" column, so that column
        // needs no QFETCH.
        QTEST(LocalHistoryEntries::subtitleText(entry("a", when.toStdString())), "subtitle");
    }

    void cardTexts() {
        ControllerHarness harness;
        // The second entry has no steps, for the check below that its step list comes out empty
        // and not as a lone bullet.
        harness.seed(storage::LocalData().copyWith(
            {.history =
                 storage::LocalData::History{entry("a"), entry("b", "2025-03-07T15:05:00Z", {})}}));
        harness.load();
        LocalHistoryViewModel history;
        history.setController(harness.model.get());
        const LocalHistoryEntries& cards = *history.entries();
        QCOMPARE(cards.rowCount(), 2);
        const QModelIndex first = cards.index(0);
        QCOMPARE(cards.data(first, LocalHistoryEntries::TitleRole).toString(),
                 QStringLiteral("Landscape Design • Slope / grade"));
        QCOMPARE(cards.data(first, LocalHistoryEntries::SubtitleRole).toString(),
                 QStringLiteral("result a · 2025-03-07 09:05"));
        QCOMPARE(cards.data(first, LocalHistoryEntries::InputLinesRole).toStringList(),
                 (QStringList{QStringLiteral("• Rise: 2.5 ft"),
                              QStringLiteral("• Horizontal run: 40 ft")}));
        QCOMPARE(cards.data(first, LocalHistoryEntries::FormulaRole).toString(),
                 QStringLiteral("grade = rise ÷ run × 100"));
        QCOMPARE(cards.data(first, LocalHistoryEntries::StepLinesRole).toStringList(),
                 QStringList{QStringLiteral("• 1 + 1 = 2")});
        // Cards start collapsed after loading.
        QVERIFY(!cards.data(first, LocalHistoryEntries::ExpandedRole).toBool());
        QCOMPARE(cards.data(cards.index(1), LocalHistoryEntries::StepLinesRole).toStringList(),
                 QStringList());
        // Two cards fill rows 0 and 1, so row 2 does not exist, and data() has to answer with an
        // invalid QVariant.
        QVERIFY(!cards.data(cards.index(2), LocalHistoryEntries::TitleRole).isValid());
    }

    // The expanded state depends on position: a deletion leaves the rows above it alone and
    // collapses those that move up. The three deletions hit a middle, the first and the last row
    // in turn, each after a fresh toggle() so that there is a state to keep or lose.
    void deletionKeepsCardsAboveAndCollapsesCardsBelow() {
        ControllerHarness harness;
        seedAndLoad(harness, {"a", "b", "c", "d"});
        LocalHistoryViewModel history;
        history.setController(harness.model.get());
        auto& cards = *history.entries();
        // b in row 1 stays collapsed and its neighbors are expanded, so both a kept state above
        // and a lost one below show up after b is deleted.
        for (int row : {0, 2, 3}) {
            history.toggle(row);
        }
        QCOMPARE(expandedRows(cards), (QList<bool>{true, false, true, true}));

        // The spies start after the toggles and so count just what the deletion sends.
        QSignalSpy removed(&cards, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&cards, &QAbstractItemModel::modelReset);
        history.deleteEntry(1);
        QCOMPARE(ids(cards), (QStringList{"a", "c", "d"}));
        QCOMPARE(expandedRows(cards), (QList<bool>{true, false, false}));
        // Only the deleted card goes; the list is not rebuilt, so it keeps its scroll position.
        QCOMPARE(removed.count(), 1);
        // rowsRemoved carries the parent, the first row and the last row; argument 1 is the first
        // row.
        QCOMPARE(removed.first().at(1).toInt(), 1);
        QCOMPARE(reset.count(), 0);

        // Row 2 is d. Deleting a from row 0 moves both c and d up, so d loses the state it was
        // just given.
        history.toggle(2);
        history.deleteEntry(0);
        QCOMPARE(ids(cards), (QStringList{"c", "d"}));
        QCOMPARE(expandedRows(cards), (QList<bool>{false, false}));

        history.toggle(0);
        history.deleteEntry(1);  // the last card: the one above keeps its state
        QCOMPARE(ids(cards), QStringList{"c"});
        QCOMPARE(expandedRows(cards), QList<bool>{true});
        harness.executor.runAll();
    }

    // A recorded calculation goes to the top, so each older card moves down a row and collapses,
    // just as cards below a deletion do.
    void newEntryMovesEveryCardAndCollapsesThem() {
        ControllerHarness harness;
        seedAndLoad(harness, {"a", "b"});
        LocalHistoryViewModel history;
        history.setController(harness.model.get());
        history.toggle(0);
        history.toggle(1);
        harness.model->controller().record(
            {"Basic Calculator", "Expression", "2", "1+1", {"1+1"}, {"1+1 = 2"}});
        auto& cards = *history.entries();
        QCOMPARE(cards.rowCount(), 3);
        // mid(1) skips the new card, whose id the test does not choose.
        QCOMPARE(ids(cards).mid(1), (QStringList{"a", "b"}));
        QCOMPARE(expandedRows(cards), (QList<bool>{false, false, false}));
        QCOMPARE(cards.data(cards.index(0), LocalHistoryEntries::TitleRole).toString(),
                 QStringLiteral("Basic Calculator • Expression"));
        harness.executor.runAll();
    }

    // The controller also reports changes that have nothing to do with the history, such as a new
    // decimals setting. These must neither reset the list nor touch the expanded cards.
    void otherChangesKeepTheExpandedState() {
        ControllerHarness harness;
        seedAndLoad(harness, {"a", "b"});
        LocalHistoryViewModel history;
        history.setController(harness.model.get());
        history.toggle(1);
        QSignalSpy reset(history.entries(), &QAbstractItemModel::modelReset);
        harness.model->setDecimals(4);
        QCOMPARE(expandedRows(*history.entries()), (QList<bool>{false, true}));
        QCOMPARE(reset.count(), 0);
        // A second toggle() on the same row closes it again.
        history.toggle(1);
        QCOMPARE(expandedRows(*history.entries()), (QList<bool>{false, false}));
        harness.executor.runAll();
    }

    void searchMovesOnlyTheRowsThatLeaveOrCome() {
        // Typing a search takes out and puts back runs of rows; the list is never rebuilt, so
        // the cards that stay keep their delegates and the view its place.
        ControllerHarness harness;
        seedAndLoad(harness, {"a", "b", "c", "d", "e"});
        LocalHistoryViewModel history;
        history.setController(harness.model.get());
        auto& cards = *history.entries();
        // a will stay through the search below and d will be taken out, so one expanded card of
        // each kind is followed.
        history.toggle(0);
        history.toggle(3);
        QSignalSpy removed(&cards, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&cards, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&cards, &QAbstractItemModel::modelReset);

        // The capitals check that case is ignored: the entry's text is "result a".
        history.setQuery(QStringLiteral("RESULT A"));
        QCOMPARE(ids(cards), QStringList{"a"});
        QCOMPARE(removed.count(), 1);
        // b to e go as one run, rows 1 to 4, in a single signal. mid(1) drops the parent index and
        // leaves the first and last row.
        QCOMPARE(removed[0].mid(1), (QVariantList{1, 4}));
        QCOMPARE(expandedRows(cards), QList<bool>{true});

        // An empty query shows the whole history again; the four rows come back in one insertion
        // at their old places.
        history.setQuery(QString());
        QCOMPARE(ids(cards), (QStringList{"a", "b", "c", "d", "e"}));
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted[0].mid(1), (QVariantList{1, 4}));
        // A card that left and came back starts collapsed; one that stayed in place keeps its state.
        QCOMPARE(expandedRows(cards), (QList<bool>{true, false, false, false, false}));

        // e is expanded in row 4. The search takes out the four cards above it, so e moves to row
        // 0 and collapses although it matched, the same rule as for deletions.
        history.toggle(4);
        history.setQuery(QStringLiteral("result e"));
        QCOMPARE(ids(cards), QStringList{"e"});
        QCOMPARE(expandedRows(cards), QList<bool>{false});
        // Fields are searched one by one: no match across two of them.
        history.setQuery(QStringLiteral("grade\nLandscape"));
        // The calculator ends in "grade" and the section begins with "Landscape", so a search over
        // the two joined by a line break in that order would have found all five.
        QCOMPARE(cards.rowCount(), 0);
        history.setQuery(QStringLiteral("slope / GRADE"));
        QCOMPARE(cards.rowCount(), 5);
        // Counted over all the queries above, including the one that left no rows.
        QCOMPARE(reset.count(), 0);
        harness.executor.runAll();
    }

    void duplicateIdsDoNotShareState() {
        // Documents from elsewhere may repeat an id; deleting it removes every such entry.
        ControllerHarness harness;
        seedAndLoad(harness, {"x", "x", "y", "z"});
        LocalHistoryViewModel history;
        history.setController(harness.model.get());
        // Rows 0 and 1 share the id "x", yet just row 1 opens: the state belongs to the row, not
        // to the id.
        history.toggle(1);
        QCOMPARE(expandedRows(*history.entries()), (QList<bool>{false, true, false, false}));
        history.toggle(3);
        // Deleting row 0 takes out both entries with id "x". z was expanded in row 3 and lies
        // below them, so it collapses.
        history.deleteEntry(0);
        QCOMPARE(ids(*history.entries()), (QStringList{"y", "z"}));
        QCOMPARE(expandedRows(*history.entries()), (QList<bool>{false, false}));
        harness.executor.runAll();
    }

    void deletingTheLastEntryEmptiesThePage() {
        ControllerHarness harness;
        seedAndLoad(harness, {"only"});
        LocalHistoryViewModel history;
        history.setController(harness.model.get());
        QVERIFY(!history.empty());
        QSignalSpy changes(&history, &LocalHistoryViewModel::historyChanged);
        history.deleteEntry(0);
        QVERIFY(history.empty());
        // Removing the last card is reported once, and empty() is already true by then, before the
        // executor has run.
        QCOMPARE(changes.count(), 1);
        history.deleteEntry(0);  // nothing left: no call, no change
        QCOMPARE(changes.count(), 1);
        harness.executor.runAll();
        // The store is read after runAll(), because the write goes through the executor and the
        // view model shows the change sooner.
        QVERIFY(harness.store().load().history().empty());
    }

    void clearHistoryEmptiesEverything() {
        ControllerHarness harness;
        seedAndLoad(harness, {"a", "b", "c"});
        LocalHistoryViewModel history;
        history.setController(harness.model.get());
        // One call drops all three entries; the page is empty at once and the stored document
        // after the executor has run.
        history.clearHistory();
        QVERIFY(history.empty());
        QCOMPARE(history.count(), 0);
        harness.executor.runAll();
        QVERIFY(harness.store().load().history().empty());
    }

    // The export's file: a typed absolute path as typed (never joined to the folder again), a
    // name inside the folder, the extension once whatever its case.
    void savePathFromTypedName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("path");
        QTest::newRow("name") << "jobs" << "csv" << "/home/u/Documents/jobs.csv";
        QTest::newRow("name with extension") << "jobs.csv" << "csv" << "/home/u/Documents/jobs.csv";
        QTest::newRow("extension in capitals") << "JOBS.CSV" << "csv" << "/home/u/Documents/JOBS.CSV";
        // Just the wanted suffix counts as already there. Any other ending is taken as part of the
        // name, so "jobs.csv" saved as pdf becomes "jobs.csv.pdf".
        QTest::newRow("other extension") << "jobs.csv" << "pdf" << "/home/u/Documents/jobs.csv.pdf";
        QTest::newRow("spaces around") << "  jobs  " << "csv" << "/home/u/Documents/jobs.csv";
        QTest::newRow("subfolder") << "2026/jobs" << "pdf" << "/home/u/Documents/2026/jobs.pdf";
        QTest::newRow("absolute") << "/srv/exports/a.csv" << "csv" << "/srv/exports/a.csv";
        QTest::newRow("absolute without extension") << "/srv/exports/a" << "csv" << "/srv/exports/a.csv";
        // A file URL is turned into its local path first and then treated like a typed absolute
        // path.
        QTest::newRow("file URL") << "file:///srv/exports/a.pdf" << "pdf" << "/srv/exports/a.pdf";
        // The name is joined to the folder and the dots are resolved: /home/u/Documents/../a
        // becomes /home/u/a, then gets its extension.
        QTest::newRow("dot segments") << "../a" << "csv" << "/home/u/a.csv";
    }
    void savePathFromTypedName() {
        QFETCH(QString, typed);
        QFETCH(QString, suffix);
        QFETCH(QString, path);
        QCOMPARE(plotwright::ui::SaveLocation::resolvePath(
                     QUrl::fromLocalFile(QStringLiteral("/home/u/Documents")), typed, suffix),
                 path);
    }

    // The date goes between the name and the extension in year-month-day order with leading zeros,
    // so 8 December gives 12-08.
    void datedDefaultName() {
        QCOMPARE(plotwright::ui::SaveLocation::defaultName(QStringLiteral("plotwright-saved-calculations"),
                                                           QDate(2026, 12, 8), QStringLiteral("csv")),
                 QStringLiteral("plotwright-saved-calculations-2026-12-08.csv"));
    }

    // Before setController() there is no history to act on; toggling, deleting and clearing must
    // then do nothing and must not crash.
    void withoutControllerIsEmpty() {
        LocalHistoryViewModel history;
        history.toggle(0);
        history.deleteEntry(0);
        history.clearHistory();
        QVERIFY(history.empty());
    }
};

// The model is tested without any window, so the main function creates no GUI application.
QTEST_GUILESS_MAIN(LocalHistoryTest)
#include "local_history_test.moc"
