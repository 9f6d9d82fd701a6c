/*
 * Drives a LocalDataController through loading, changing, saving, failing and recovering, against
 * real files in a temporary folder. The executor is run by hand, so a test decides when queued
 * store work happens and can look at memory and disk in between. Changes show in memory at once
 * and are saved later, one after the other; file errors are injected through a hook on the file
 * system. The clock steps by itself, which makes ids and times predictable. The last group of
 * tests covers jobs with the same fixture.
 */
#include "storage/local_data_controller.h"

#include <cerrno>
#include <cmath>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "storage/document_text.h"
#include "storage/storage_test_support.h"

namespace plotwright::storage {
namespace {

using namespace testing;

constexpr long long startMicros = 1741356309120455LL;

// Controller, store and tests share one executor, one clock and one file system wrapper. The
// callbacks capture this, so the fixture must outlive any queued work that uses them. Direct
// LocalStore objects made with platformFileSystem() bypass the wrapper and are not hit by injected
// faults.
class ControllerTest : public ::testing::Test {
protected:
    ControllerTest() : faulty(std::make_shared<FaultyFileSystem>(platformFileSystem())) {}

    fs::path folder() const { return root.path() / "plotwright"; }

    // The store is not built here but by a factory the controller calls, so a failure to open it
    // can be tested as well. Subscribing before initialize lets the counter see the announcement
    // of the first load.
    std::unique_ptr<LocalDataController> makeController() {
        auto c = std::make_unique<LocalDataController>(
            executor, [this] { return std::make_unique<LocalStore>(folder(), faulty, clock); },
            [this] { return clock(); });
        c->subscribe([this] { ++announcements; });
        return c;
    }

    // A controller that has finished loading.
    std::unique_ptr<LocalDataController> loaded() {
        auto c = makeController();
        c->initialize();
        executor.runAll();
        EXPECT_TRUE(c->ready());
        // Tests count their own announcements, so the one from loading is taken out.
        announcements = 0;
        return c;
    }

    // Decodes the main file directly. Going through a LocalStore could recover from the backup and
    // hide a damaged main file.
    LocalData onDisk() const { return decodeDocument(readText(folder() / activeFileName)); }

    static RecordedCalculation calculation(const std::string& result) {
        return {"Landscape Design",
                "Slope / grade",
                result,
                "grade = rise ÷ run × 100",
                {"Rise: 2.5 ft", "Run: 40 ft"},
                {"2.5 ÷ 40 = 0.0625"}};
    }

    TempDir root;
    ManualExecutor executor;
    std::shared_ptr<FaultyFileSystem> faulty;
    long long now = startMicros;
    // Each call returns a time one microsecond after the last, so no two readings are equal.
    // Everything that asks for the time uses up a step, and tests that expect exact times depend
    // on how many calls came before.
    std::function<Instant()> clock = [this] { return Instant(std::chrono::microseconds(now++)); };
    int announcements = 0;
};

TEST_F(ControllerTest, LoadingStartsUnreadyAndAnnouncesOnce) {
    // A second store writes the file first, so the controller finds a document of an earlier run.
    LocalStore(folder(), platformFileSystem(), clock).save(sampleDocument(2));
    auto c = makeController();
    EXPECT_FALSE(c->ready());
    EXPECT_EQ(c->data(), LocalData());
    c->record(calculation("ignored"));  // not ready: no entry, no save, no announcement
    c->setTheme("Rose");
    c->setColorScheme("dark");
    // Changes made before loading are dropped, not queued for later; otherwise the loaded document
    // would show them further down.
    EXPECT_EQ(executor.pendingWork(), 0u);
    c->initialize();
    EXPECT_FALSE(c->ready());  // nothing waits for loading
    EXPECT_TRUE(c->busy());
    executor.runAll();
    EXPECT_TRUE(c->ready());
    EXPECT_FALSE(c->statusMessage());
    EXPECT_EQ(c->data(), sampleDocument(2));
    // The one announcement is for the finished load. Neither initialize itself nor the three
    // ignored changes made one.
    EXPECT_EQ(announcements, 1);
}

TEST_F(ControllerTest, RecordBuildsEntriesWithRunCounterIds) {
    auto c = loaded();
    c->record(calculation("6.250 %"));
    c->record(calculation("7.000 %"));
    executor.runAll();
    const auto& history = c->data().history();
    ASSERT_EQ(history.size(), 2u);
    // An id is the time in microseconds, an underscore and a counter of this controller. The
    // newest entry stands first, so the second record, one clock step later and with counter 1, is
    // at index 0.
    EXPECT_EQ(history[0].id, std::to_string(startMicros + 1) + "_1");
    EXPECT_EQ(history[1].id, std::to_string(startMicros) + "_0");
    EXPECT_EQ(microsSinceEpoch(history[1].when), startMicros);
    EXPECT_EQ(history[0].result, "7.000 %");
    EXPECT_EQ(history[0].inputs, calculation("").inputs);
    EXPECT_EQ(onDisk(), c->data());
    // One announcement per record; saves that succeed add none.
    EXPECT_EQ(announcements, 2);

    auto nextRun = loaded();  // the counter starts again at 0
    nextRun->record(calculation("x"));
    // The time part has 16 digits, so this cuts it off and leaves the counter.
    EXPECT_EQ(nextRun->data().history()[0].id.substr(16), "_0");
    executor.runAll();
}

TEST_F(ControllerTest, HistoryIsCutTo200) {
    // The document is exactly at the limit, so one more entry makes 201 and pushes out the oldest.
    LocalStore(folder(), platformFileSystem(), clock).save(sampleDocument(200));
    auto c = loaded();
    const std::string oldest = c->data().history().back().id;
    const std::string newestBefore = c->data().history().front().id;
    c->record(calculation("new"));
    // The cut is made in memory at once, before the executor has run the save.
    ASSERT_EQ(c->data().history().size(), 200u);
    EXPECT_EQ(c->data().history()[0].result, "new");
    EXPECT_EQ(c->data().history()[1].id, newestBefore);
    EXPECT_NE(c->data().history().back().id, oldest);
    executor.runAll();
}

TEST_F(ControllerTest, SettersSaveOrIgnoreByTheirRules) {
    auto c = loaded();
    // Values that are not accepted are dropped without an error, a save or an announcement.
    c->setDecimals(5);
    c->setDecimals(-1);
    EXPECT_EQ(executor.pendingWork(), 0u);
    EXPECT_EQ(announcements, 0);
    c->setDecimals(6);
    executor.runAll();
    EXPECT_EQ(onDisk().decimals(), 6);

    c->setCalculatorVisible("Landscape/Slope / grade", false);
    c->setCalculatorVisible("Irrigation/Zone run time", false);
    executor.runAll();
    const int before = announcements;
    c->setCalculatorVisible("Landscape/Slope / grade", false);  // already hidden: still saves
    EXPECT_EQ(executor.pendingWork(), 1u);
    executor.runAll();
    EXPECT_EQ(announcements, before + 1);
    // The list keeps the order in which calculators were hidden, and hiding one twice does not add
    // it twice.
    EXPECT_EQ(onDisk().hiddenCalculators(),
              (std::vector<std::string>{"Landscape/Slope / grade", "Irrigation/Zone run time"}));
    c->setCalculatorVisible("Landscape/Slope / grade", true);
    executor.runAll();
    EXPECT_EQ(onDisk().hiddenCalculators(), (std::vector<std::string>{"Irrigation/Zone run time"}));

    // The name is stored as given; the controller does not check that such a theme exists.
    c->setTheme("Not a theme");
    executor.runAll();
    EXPECT_EQ(onDisk().themeName(), "Not a theme");
    EXPECT_FALSE(onDisk().colorScheme());  // written only once the user picks one

    c->setColorScheme("dark");
    executor.runAll();
    EXPECT_EQ(onDisk().colorScheme(), "dark");
    EXPECT_EQ(onDisk().themeName(), "Not a theme");

    c->record(calculation("a"));
    c->record(calculation("b"));
    const std::string firstId = c->data().history()[1].id;
    // Index 1 is the older entry "a", so "b" has to survive. Deleting an unknown id changes
    // nothing in the history.
    c->deleteHistoryEntry(firstId);
    c->deleteHistoryEntry("no such id");
    EXPECT_EQ(executor.pendingWork(), 1u);  // one at a time; the rest wait in the chain
    executor.runAll();
    ASSERT_EQ(onDisk().history().size(), 1u);
    EXPECT_EQ(onDisk().history()[0].result, "b");
    c->clearHistory();
    executor.runAll();
    EXPECT_TRUE(onDisk().history().empty());
}

// Taking back a deletion or a clearing puts the entries back where they were: the saved file
// is the one written before, byte for byte. An entry already back is not doubled, and the
// restored history keeps the 200-entry cut.
TEST_F(ControllerTest, RestoringDeletedEntriesWritesTheEarlierDocumentAgain) {
    auto c = loaded();
    for (const char* result : {"a", "b", "c", "d"}) {
        c->record(calculation(result));
    }
    executor.runAll();
    const std::string before = readText(folder() / activeFileName);
    const auto history = c->data().history();  // d c b a

    c->deleteHistoryEntry(history[1].id);
    c->deleteHistoryEntry(history[3].id);
    executor.runAll();
    ASSERT_EQ(onDisk().history().size(), 2u);
    // The positions are those in the complete list, so they work only if the lower one is filled
    // first: d b becomes d c b with index 1, then d c b a with index 3. Taken in the order given,
    // index 3 would lie beyond a list of two.
    c->restoreHistoryEntries({{3, history[3]}, {1, history[1]}});  // any order
    executor.runAll();
    EXPECT_EQ(readText(folder() / activeFileName), before);

    c->clearHistory();
    executor.runAll();
    std::vector<LocalDataController::PlacedEntry> all;
    for (std::size_t i = 0; i < history.size(); ++i) {
        all.push_back({i, history[i]});
    }
    c->restoreHistoryEntries(all);
    c->restoreHistoryEntries(all);  // a second undo finds them back and changes nothing
    executor.runAll();
    EXPECT_EQ(readText(folder() / activeFileName), before);

    // With d deleted, the 200 new entries push out c, b and a as well. Putting d back at the front
    // makes 201, so the oldest of the new entries is cut.
    c->deleteHistoryEntry(history[0].id);
    for (int i = 0; i < 200; ++i) {
        c->record(calculation("n"));
    }
    c->restoreHistoryEntries({{0, history[0]}});
    ASSERT_EQ(c->data().history().size(), historyLimit);
    EXPECT_EQ(c->data().history()[0], history[0]);
    EXPECT_EQ(c->data().history()[1].result, "n");
    executor.runAll();
    EXPECT_EQ(onDisk(), c->data());
}

TEST_F(ControllerTest, RestoringIsIgnoredUntilReady) {
    auto c = makeController();
    SavedCalculation entry;
    entry.id = "1_0";
    c->restoreHistoryEntries({{0, entry}});
    EXPECT_TRUE(c->data().history().empty());
    EXPECT_EQ(executor.pendingWork(), 0u);
}

TEST_F(ControllerTest, PresetsAreCheckedEvenBeforeLoading) {
    auto early = makeController();
    // The check comes before the test for readiness, so a caller learns of a bad preset even when
    // the change would be dropped. A valid one is dropped without a word.
    EXPECT_THROW(early->setMaterialPreset("gravel", MaterialPreset{.packagePrice = -1.0}),
                 core::ArgumentError);
    EXPECT_THROW(early->setIrrigationPreset("p", IrrigationPreset{"  ", "riser", 1.0, 0.0}),
                 core::ArgumentError);
    early->setMaterialPreset("gravel", MaterialPreset{.packagePrice = 1.0});  // dropped silently
    EXPECT_TRUE(early->data().materialPresets().empty());
    EXPECT_EQ(executor.pendingWork(), 0u);

    auto c = loaded();
    c->setMaterialPreset("gravel", MaterialPreset{.packagePrice = 1.0});
    c->setMaterialPreset("mulch", MaterialPreset{.packageVolume = 2.0});
    c->setIrrigationPreset("o", IrrigationPreset{"O", "outlet", {}, {}, 30.0, 0.0});
    c->setIrrigationPreset("r", IrrigationPreset{"R", "riser", 1.0, 0.0});
    // Caught by hand because the exact message is checked. The refused preset must not touch the
    // one already stored under the name.
    try {
        c->setMaterialPreset("gravel", MaterialPreset{.pricePerCubicYard = -5.0});
        ADD_FAILURE() << "accepted";
    } catch (const core::ArgumentError& e) {
        EXPECT_EQ(e.message(), "Preset amounts must be finite and nonnegative.");
    }
    // An outlet with its third value set is refused although no amount is negative. The accepted
    // outlets here leave that value empty, and a last value of 2.0 is allowed further down.
    EXPECT_THROW(c->setIrrigationPreset("o", IrrigationPreset{"O", "outlet", 1.0, {}, 30.0, 1.0}),
                 core::ArgumentError);
    // Replacing keeps the place in the written object; none removes.
    c->setMaterialPreset("gravel", MaterialPreset{.packagePrice = 9.5});
    c->setIrrigationPreset("o", IrrigationPreset{"O2", "outlet", {}, {}, 40.0, 2.0});
    c->setIrrigationPreset("r", std::nullopt);
    executor.runAll();
    const std::string text = readText(folder() / activeFileName);
    // "gravel" was replaced after "mulch" was added. If a replacement removed the entry and
    // appended it again, the order in the file would be reversed.
    EXPECT_LT(text.find("\"gravel\""), text.find("\"mulch\""));
    EXPECT_NE(text.find("\"packagePrice\":9.5"), std::string::npos);
    EXPECT_EQ(onDisk().irrigationPresets().size(), 1u);
    EXPECT_EQ(onDisk().irrigationPresets().find("o")->name, "O2");
}

TEST_F(ControllerTest, SavesRunOneAtATimeInOrder) {
    auto c = loaded();
    c->setTheme("one");
    c->setTheme("two");
    c->setTheme("three");
    EXPECT_EQ(c->data().themeName(), "three");  // in memory at once
    std::vector<std::string> written;
    // Each save writes the document as it was when its change was made, not the newest state, so
    // the names reach the disk in turn. The next save is queued only after the one before has
    // completed, hence one pending work at a time.
    while (executor.pendingWork() > 0) {
        EXPECT_EQ(executor.pendingWork(), 1u);
        executor.runNext();
        written.push_back(onDisk().themeName());
    }
    EXPECT_EQ(written, (std::vector<std::string>{"one", "two", "three"}));
    // The backup is the main file from before the last save.
    EXPECT_EQ(decodeDocument(readText(folder() / backupFileName)).themeName(), "two");
    EXPECT_FALSE(c->busy());
}

// Each failing file operation shows "Save failed: …", keeps the change in memory and leaves
// a complete earlier document on disk; the next save clears the message and writes it all.
TEST_F(ControllerTest, FailedSavesAreReportedAndRepaired) {
    struct Case {
        const char* name;
        FileOp op;
        int error;
        const char* reason;
    } cases[] = {
        {"write", FileOp::writeFile, EIO, "Input/output error"},
        {"disk full", FileOp::writeFile, ENOSPC, "No space left on device"},
        {"flush", FileOp::syncDirectory, EIO, "Input/output error"},
        {"rename", FileOp::rename, EACCES, "Permission denied"},
        {"folder", FileOp::createDirectories, EROFS, "Read-only file system"},
    };
    for (const auto& f : cases) {
        SCOPED_TRACE(f.name);
        // The cases share the fixture's folder; starting without it gives every failure the same
        // document on disk and no files left from the last case.
        fs::remove_all(folder());
        LocalStore(folder(), platformFileSystem(), clock).save(sampleDocument(1));
        auto c = loaded();
        // The hook keeps a reference to the loop's f, so it must be cleared before the next case,
        // which the second half of the body does.
        faulty->hook = [&](FileOp op, const fs::path& p, int) {
            if (op == f.op) {
                throw FileError(
                    std::string("Cannot ") + opName(op) + " " + p.string() + ": " + f.reason,
                    f.error);
            }
        };
        c->setTheme("changed");
        executor.runAll();
        ASSERT_TRUE(c->statusMessage());
        EXPECT_EQ(c->statusMessage()->rfind("Save failed: Cannot ", 0), 0u) << *c->statusMessage();
        EXPECT_NE(c->statusMessage()->find(f.reason), std::string::npos);
        EXPECT_TRUE(c->ready());
        EXPECT_EQ(c->data().themeName(), "changed");
        EXPECT_EQ(announcements, 2);  // the change, then the failure
        EXPECT_FALSE(fs::exists(folder() / temporaryFileName));
        const LocalData survivor = LocalStore(folder(), platformFileSystem(), clock).load();
        // Which of the two is found depends on whether the failing step comes before or after the
        // new file takes its place. A half-written document would equal neither.
        EXPECT_TRUE(survivor == sampleDocument(1) || survivor == c->data());

        faulty->hook = nullptr;
        // A save writes the whole document, so the next change also carries the theme whose own
        // save failed; nothing has to be repeated.
        c->record(calculation("after"));
        executor.runAll();
        EXPECT_FALSE(c->statusMessage());
        EXPECT_EQ(onDisk(), c->data());
        EXPECT_EQ(onDisk().themeName(), "changed");
    }
}

// How far the executor is run at some point of a test.
enum class Until {
    nothing,  // the store work waits
    work,     // the next work runs, its completion waits
    next,     // the next work runs and its completion is delivered
    everything
};

const char* untilName(Until until) {
    switch (until) {
        case Until::nothing:
            return "nothing";
        case Until::work:
            return "work";
        case Until::next:
            return "next";
        case Until::everything:
            return "everything";
    }
    // Reached only by a value outside the enumeration; without it such a call would leave the
    // function without a return value.
    return "?";
}

// A work and the delivery of its result are separate steps of the executor. Stopping between them
// gives the state in which a file has been read or written but the controller does not know it
// yet.
void runExecutor(ManualExecutor& executor, Until until) {
    switch (until) {
        case Until::nothing:
            break;
        case Until::work:
            executor.runNextWork();
            break;
        case Until::next:
            executor.runNext();
            break;
        case Until::everything:
            executor.runAll();
            break;
    }
}

constexpr Until everyPoint[] = {Until::nothing, Until::work, Until::next, Until::everything};

// setTheme("Blue") → initialize() → setTheme("Red"), the store work run to any point after each
// call: the load finishing later neither drops nor undoes "Red", and memory and disk agree.
TEST_F(ControllerTest, AReloadKeepsAChangeMadeWhileItRuns) {
    // Four stopping points after each of three calls make 64 runs, among them those where the load
    // starts before "Blue" is saved and those where its result arrives after "Red" was set.
    for (Until afterBlue : everyPoint) {
        for (Until afterInitialize : everyPoint) {
            for (Until afterRed : everyPoint) {
                SCOPED_TRACE(std::string("after Blue: ") + untilName(afterBlue) +
                             ", after initialize: " + untilName(afterInitialize) +
                             ", after Red: " + untilName(afterRed));
                // Without this, a theme saved by the run before would be loaded, and a lost change
                // could pass unnoticed.
                fs::remove_all(folder());
                auto c = loaded();
                c->setTheme("Blue");
                runExecutor(executor, afterBlue);
                c->initialize();
                runExecutor(executor, afterInitialize);
                c->setTheme("Red");
                EXPECT_EQ(c->data().themeName(), "Red");
                runExecutor(executor, afterRed);
                // The point of the test: a load that read the document before "Red" was saved may
                // have delivered it just now, and it must not replace the newer value in memory.
                EXPECT_EQ(c->data().themeName(), "Red") << "a load finished and undid the change";
                executor.runAll();
                EXPECT_FALSE(c->busy());
                EXPECT_TRUE(c->ready());
                EXPECT_FALSE(c->statusMessage());
                EXPECT_EQ(c->data().themeName(), "Red");
                EXPECT_EQ(onDisk().themeName(), "Red");
                EXPECT_EQ(onDisk(), c->data());
            }
        }
    }
}

// Every kind of change made during a reload survives it, in memory and on disk, in the order made.
TEST_F(ControllerTest, AReloadKeepsEveryKindOfChangeMadeWhileItRuns) {
    auto c = loaded();
    c->record(calculation("before"));
    c->setMaterialPreset("old", MaterialPreset{.packagePrice = 1.0});
    executor.runAll();
    const std::string beforeId = c->data().history()[0].id;

    // From here to runAll the load is queued, and the calls below change a document the load is
    // about to replace.
    c->initialize();
    c->record(calculation("during"));
    c->setDecimals(6);
    c->setCalculatorVisible("Landscape/Slope / grade", false);
    c->setMaterialPreset("gravel", MaterialPreset{.packagePrice = 2.0});
    c->setMaterialPreset("old", std::nullopt);
    c->setIrrigationPreset("r", IrrigationPreset{"R", "riser", 1.0, 0.0});
    c->record(calculation("doomed"));
    // The newest entry, "doomed", is both added and deleted during the reload, so the two changes
    // have to be repeated in their order.
    c->deleteHistoryEntry(c->data().history()[0].id);
    const LocalData expected = c->data();
    executor.runAll();

    // The comparison covers ids and times too. Building the entries anew when they are repeated on
    // the loaded document would read the clock again and give different ones.
    EXPECT_EQ(c->data(), expected);
    EXPECT_EQ(onDisk(), expected);
    ASSERT_EQ(expected.history().size(), 2u);
    EXPECT_EQ(expected.history()[0].result, "during");
    EXPECT_EQ(expected.history()[1].id, beforeId);
    EXPECT_EQ(expected.decimals(), 6);
    EXPECT_EQ(expected.hiddenCalculators(), std::vector<std::string>{"Landscape/Slope / grade"});
    EXPECT_EQ(expected.materialPresets().size(), 1u);
    EXPECT_EQ(expected.irrigationPresets().size(), 1u);

    // Clearing must also empty the history the reload brings back from disk, which still holds
    // both entries.
    c->initialize();
    c->clearHistory();
    executor.runAll();
    EXPECT_TRUE(c->data().history().empty());
    EXPECT_EQ(onDisk(), c->data());
}

// A reload stands at its place among the changes: it reads the document as the store holds it
// then (here replaced behind the controller's back), and the changes made after it apply on top.
TEST_F(ControllerTest, ChangesMadeDuringAReloadApplyToTheDocumentItRead) {
    // The queue now is: save "Blue", load, save the decimals, save the entry. Running one step and
    // then replacing the file puts the new document exactly in front of the load.
    auto c = loaded();
    c->setTheme("Blue");
    c->initialize();
    c->setDecimals(6);
    c->record(calculation("during"));
    executor.runNext();  // the save of "Blue"
    LocalStore(folder(), platformFileSystem(), clock).save(sampleDocument(3));
    executor.runAll();

    LocalData expected = sampleDocument(3).copyWith({.decimals = 6});
    // Three entries from the replaced document and the one recorded during the reload. That one is
    // copied into the expectation because its id and time come from the clock.
    ASSERT_EQ(c->data().history().size(), 4u);
    EXPECT_EQ(c->data().history()[0].result, "during");
    LocalData::History history = expected.history();
    history.insert(history.begin(), c->data().history()[0]);
    expected = expected.copyWith({.history = std::move(history)});
    EXPECT_EQ(c->data(), expected);
    // "Blue" was set before the reload and so belongs to the document that was replaced; only
    // later changes are applied again.
    EXPECT_EQ(c->data().themeName(), "Ocean") << "the document read replaced the one before";
    EXPECT_EQ(onDisk(), expected);
}

// Two reloads queued one after the other: each change is applied once, after the load before it.
TEST_F(ControllerTest, ChangesBetweenQueuedReloadsApplyOnce) {
    auto c = loaded();
    c->initialize();
    c->record(calculation("one"));
    c->initialize();
    c->record(calculation("two"));
    executor.runAll();
    // The second load already reads "one" from disk, because its save ran in between. Applying
    // every remembered change after each load would enter it twice and give three entries.
    ASSERT_EQ(c->data().history().size(), 2u);
    EXPECT_EQ(c->data().history()[0].result, "two");
    EXPECT_EQ(c->data().history()[1].result, "one");
    EXPECT_EQ(onDisk(), c->data());
}

TEST_F(ControllerTest, RecoveryNoticeStaysUntilTheNextLoad) {
    // The main file cannot be read as a document but the backup can, so the load succeeds with the
    // backup's content.
    writeText(folder() / activeFileName, "{damaged");
    writeText(folder() / backupFileName, encodeDocument(sampleDocument(1)));
    auto c = makeController();
    c->initialize();
    executor.runAll();
    EXPECT_TRUE(c->ready());
    EXPECT_EQ(c->statusMessage(), recoveredMessage);
    // The notice can name the copy the damaged file was kept as, in the data folder.
    EXPECT_EQ(c->setAsideName(), "state_v1_corrupt_" + std::to_string(startMicros) + ".json");
    EXPECT_EQ(readText(folder() / *c->setAsideName()), "{damaged");
    EXPECT_EQ(c->dataFolder(), folder());
    c->setTheme("x");
    executor.runAll();
    EXPECT_EQ(c->statusMessage(), recoveredMessage);  // a good save leaves it
    // The save wrote a sound main file, so this load has nothing to recover and clears both the
    // notice and the name.
    c->initialize();
    executor.runAll();
    EXPECT_FALSE(c->statusMessage());
    EXPECT_FALSE(c->setAsideName());
}

// Entries recorded while saves fail are known not to be on disk, until a save succeeds.
TEST_F(ControllerTest, EntriesNotOnDiskAreKnownUntilASaveSucceeds) {
    LocalStore(folder(), platformFileSystem(), clock).save(sampleDocument(1));
    auto c = loaded();
    const std::string loadedId = c->data().history().at(0).id;
    EXPECT_TRUE(c->entryOnDisk(loadedId));
    // Fails the step that writes the new file, so the main file keeps the document without the new
    // entry.
    faulty->hook = [&](FileOp op, const fs::path&, int) {
        if (op == FileOp::writeFile) {
            throw FileError("Cannot write state_v1.tmp: No space left on device.", ENOSPC);
        }
    };
    now += 1000;  // ids apart from the sample's
    c->record(calculation("lost?"));
    executor.runAll();
    const std::string newId = c->data().history().at(0).id;
    EXPECT_FALSE(c->entryOnDisk(newId));
    EXPECT_TRUE(c->entryOnDisk(loadedId));
    faulty->hook = nullptr;
    // A change unrelated to the entry is enough, because its save writes the whole document,
    // including the entry that did not reach the disk before.
    c->setTheme("retry");
    executor.runAll();
    EXPECT_FALSE(c->statusMessage());
    EXPECT_TRUE(c->entryOnDisk(newId));
}

TEST_F(ControllerTest, UnavailableStorageAcceptsNoChanges) {
    writeText(folder() / activeFileName, "{damaged");
    writeText(folder() / backupFileName, "[]");
    // With no usable document nothing may be moved or renamed either, so the names and contents of
    // the folder are compared before and after.
    const auto before = folderContents(folder());
    auto c = makeController();
    c->initialize();
    executor.runAll();
    EXPECT_FALSE(c->ready());
    ASSERT_TRUE(c->statusMessage());
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the prefix.
    EXPECT_EQ(c->statusMessage()->rfind(unavailablePrefix, 0), 0u);
    EXPECT_EQ(announcements, 1);
    c->record(calculation("r"));
    c->setDecimals(6);
    c->setTheme("t");
    c->setCalculatorVisible("a", false);
    c->setMaterialPreset("m", MaterialPreset{});
    c->setIrrigationPreset("p", IrrigationPreset{"P", "joint", 1.0, 1.0});
    c->clearHistory();
    c->deleteHistoryEntry("x");
    // Accepting a change now would save a nearly empty document over files that might still be
    // repaired by hand.
    EXPECT_EQ(executor.pendingWork(), 0u);
    EXPECT_EQ(c->data(), LocalData());
    EXPECT_EQ(folderContents(folder()), before);

    writeText(folder() / backupFileName, encodeDocument(sampleDocument(1)));
    c->initialize();  // a second initialize loads again with the same store
    executor.runAll();
    EXPECT_TRUE(c->ready());
    EXPECT_EQ(c->statusMessage(), recoveredMessage);
}

// No rights to the main file (or another program holding it): storage is unavailable with the
// system's reason and the data folder, the files stay as they are, and Retry loads once the
// rights are back.
TEST_F(ControllerTest, AMainFileWithoutRightsMakesStorageUnavailableNotRecovered) {
    // The two saves leave document 2 in the main file and document 1 in the backup, so a wrong
    // recovery would show up as the older document.
    LocalStore(folder(), platformFileSystem(), clock).save(sampleDocument(1));
    LocalStore(folder(), platformFileSystem(), clock).save(sampleDocument(2));
    const auto before = folderContents(folder());
    bool denied = true;
    // Just reading the main file fails; the backup stays readable. A file that cannot be opened
    // must still not be treated like a damaged one, or newer data would be replaced by older.
    faulty->hook = [&](FileOp op, const fs::path& p, int) {
        if (denied && op == FileOp::readFile && p.filename() == activeFileName) {
            throw FileError("Cannot open state_v1.json: Permission denied.", EACCES, true);
        }
    };
    auto c = makeController();
    c->initialize();
    executor.runAll();
    EXPECT_FALSE(c->ready());
    EXPECT_EQ(c->statusMessage(),
              std::string(unavailablePrefix) + "Cannot open state_v1.json: Permission denied.");
    EXPECT_EQ(c->dataFolder(), folder());
    EXPECT_FALSE(c->setAsideName());
    EXPECT_EQ(folderContents(folder()), before);

    // The hook reads this variable through a reference, so changing it gives the rights back
    // without installing another hook.
    denied = false;
    c->initialize();
    executor.runAll();
    EXPECT_TRUE(c->ready());
    EXPECT_FALSE(c->statusMessage());
    EXPECT_EQ(c->data(), sampleDocument(2));
}

// The first save of a document that held more history than it keeps names the copy it kept;
// later saves keep the notice until something else is news.
TEST_F(ControllerTest, TheFirstSaveOfALongHistoryNamesTheCopyItKept) {
    // The file is written by hand with 240 entries. Loading cuts them to 200 in memory but leaves
    // the file alone, so there is no notice until the first save would lose the other 40.
    writeText(folder() / activeFileName, encodeDocument(sampleDocument(240)));
    auto c = loaded();
    EXPECT_FALSE(c->statusMessage());
    EXPECT_EQ(c->data().history().size(), 200u);
    c->record(calculation("new"));
    executor.runAll();
    std::string copy;
    // The name of the copy is not known beforehand, so it is looked up by its prefix, and a second
    // match fails the test.
    for (const auto& [name, bytes] : folderContents(folder())) {
        if (name.rfind("state_v1_trimmed_", 0) == 0) {
            EXPECT_TRUE(copy.empty()) << "a second copy " << name;
            copy = name;
        }
    }
    EXPECT_EQ(c->statusMessage(), historyKeptNotice(240, copy));
    EXPECT_EQ(*c->statusMessage(),
              "Only the newest 200 saved calculations are kept. The file with all 240 was kept "
              "as " +
                  copy + ".");
    // EXPECT_TRUE, because EXPECT_EQ would print both long documents on a mismatch.
    EXPECT_TRUE(readText(folder() / copy) == encodeDocument(sampleDocument(240)));
    c->setTheme("Rose");
    executor.runAll();
    EXPECT_EQ(c->statusMessage(), historyKeptNotice(240, copy));
}

// While another program holds the data folder the document is shown but no file changes: not
// by a recovery, not by a change, not by a second load.
TEST_F(ControllerTest, ReadOnlyShowsTheDocumentAndChangesNoFile) {
    writeText(folder() / activeFileName, "{damaged");
    writeText(folder() / backupFileName, encodeDocument(sampleDocument(3)));
    const auto before = folderContents(folder());
    auto c = makeController();
    // Called before initialize, so that even the first load changes no file.
    c->openReadOnly("another Plotwright holds this data folder.");
    EXPECT_TRUE(c->readOnly());
    for (int load = 0; load < 2; ++load) {
        c->initialize();
        executor.runAll();
        // The data is there, but the controller stays unready, and changes are refused for the
        // same reason as before a load.
        EXPECT_FALSE(c->ready());
        EXPECT_EQ(c->data(), sampleDocument(3));
        EXPECT_EQ(c->statusMessage(),
                  std::string(readOnlyPrefix) + "another Plotwright holds this data folder.");
        c->record(calculation("r"));
        c->setTheme("t");
        c->clearHistory();
        EXPECT_EQ(executor.pendingWork(), 0u);
        EXPECT_EQ(c->data(), sampleDocument(3));
        // The damaged main file is still in its place: the backup was used in memory alone,
        // without setting the other file aside.
        EXPECT_EQ(folderContents(folder()), before);
    }
}

TEST_F(ControllerTest, StoreThatCannotBeOpenedMakesStorageUnavailable) {
    // The return type has to be written out: a lambda that only throws would be deduced to return
    // void. The exception must end up as a status message and not leave runAll.
    LocalDataController c(executor, []() -> std::unique_ptr<LocalStore> {
        throw FileError("No home folder to keep local data in (HOME is not set)", 0);
    });
    c.initialize();
    executor.runAll();
    EXPECT_FALSE(c.ready());
    // Every status message ends with one full stop, whoever worded the failure.
    EXPECT_EQ(c.statusMessage(), std::string(unavailablePrefix) +
                                     "No home folder to keep local data in (HOME is not set).");
}

TEST_F(ControllerTest, ReleaseStopsAnnouncementsButPendingSavesFinish) {
    auto c = loaded();
    c->setTheme("last words");
    // The save of "last words" is queued but has not run, so the hook still hits it although it is
    // installed after the change.
    faulty->hook = [](FileOp op, const fs::path&, int) {
        if (op == FileOp::writeFile) {
            throw FileError("Cannot write: No space left on device", ENOSPC);
        }
    };
    const int before = announcements;
    c->release();
    EXPECT_TRUE(c->disposed());
    executor.runAll();
    EXPECT_EQ(announcements, before);
    // The failure is still recorded in the status after release; subscribers are just not told.
    EXPECT_EQ(c->statusMessage(), "Save failed: Cannot write: No space left on device.");

    // Destroyed with a save still queued: the save still runs.
    faulty->hook = nullptr;
    auto d = loaded();
    d->setTheme("after destruction");
    // The queued save must hold what it needs by itself, since the controller that started it is
    // gone when it runs.
    d.reset();
    executor.runAll();
    EXPECT_EQ(onDisk().themeName(), "after destruction");
}

TEST_F(ControllerTest, SubscribersComeAndGo) {
    auto c = loaded();
    int calls = 0;
    // The callback reads the token through a reference when it is called, after subscribe has
    // returned and filled it in. A copy would still hold 0.
    LocalDataController::SubscriptionToken token = 0;
    token = c->subscribe([&] {
        ++calls;
        c->unsubscribe(token);  // leaving during an announcement is fine
    });
    c->setTheme("a");
    c->setTheme("b");
    EXPECT_EQ(calls, 1);
    // The fixture's own subscriber gets both announcements, so one subscriber leaving does not
    // cost another its call.
    EXPECT_EQ(announcements, 2);
    executor.runAll();
}

}  // namespace
}  // namespace plotwright::storage

namespace plotwright::storage {
namespace {

using namespace testing;

class ControllerJobsTest : public ControllerTest {
protected:
    // Turns the stored order of the jobs into a list that can be compared at a glance.
    static std::vector<std::string> ids(const LocalData& data) {
        std::vector<std::string> out;
        for (const auto& job : data.jobs()) {
            out.push_back(job->id);
        }
        return out;
    }
};

TEST_F(ControllerJobsTest, PutReplacesInPlaceOrAppendsAndStampsTimes) {
    auto c = loaded();
    c->putJob(sampleJob("a", "Smith backyard", 2));
    Job fresh = sampleJob("b", "Lee front", 0);
    // Instant{} counts as no created time. The jobs kept under other ids bring their own, and
    // putJob leaves it as it is.
    fresh.created = Instant{};
    c->putJob(fresh);
    c->putJob(sampleJob("c", "Park strip", 1));
    EXPECT_EQ(ids(c->data()), (std::vector<std::string>{"a", "b", "c"}));
    const auto b = c->data().findJob("b");
    EXPECT_EQ(b->created, b->updated);  // a new job without a created time gets now
    // Each putJob reads the clock once: a at the start value, b one step later, c two, and the
    // renamed a three.
    EXPECT_EQ(microsSinceEpoch(b->created), startMicros + 1);

    // A copy of the stored job; editing it does not touch the document until putJob hands it over.
    Job renamed = *c->data().findJob("a");
    renamed.name = "Smith back yard";
    renamed.lines.pop_back();
    // Holds the stored pointer, not a copy, so the later comparison shows whether the very same
    // object is still in use.
    const auto untouched = c->data().findJob("c");
    c->putJob(renamed);
    EXPECT_EQ(ids(c->data()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(c->data().findJob("a")->name, "Smith back yard");
    EXPECT_EQ(c->data().findJob("a")->lines.size(), 1u);
    EXPECT_EQ(c->data().findJob("a")->created, renamed.created);
    EXPECT_EQ(microsSinceEpoch(c->data().findJob("a")->updated), startMicros + 3);
    EXPECT_EQ(c->data().findJob("c"), untouched);  // other jobs are shared, not copied
    EXPECT_EQ(announcements, 4);
    executor.runAll();
    EXPECT_EQ(onDisk(), c->data());
}

TEST_F(ControllerJobsTest, RefusesJobsThatCannotBeKeptBeforeAnythingChanges) {
    auto c = loaded();
    c->putJob(sampleJob("a", "Smith backyard", 1));
    const LocalData before = c->data();
    struct Case {
        const char* what;
        std::function<void(Job&)> spoil;
        const char* message;
    };
    // Each entry spoils a valid job in one way. Names are compared without outer blanks and
    // without regard to case, so "  SMITH Backyard " clashes with "Smith backyard", and the
    // message quotes the trimmed form.
    const std::vector<Case> cases = {
        {"no id", [](Job& j) { j.id.clear(); }, "A job needs an id."},
        {"blank name", [](Job& j) { j.name = " \t "; }, "Enter a name for the job."},
        {"same name", [](Job& j) { j.name = "  SMITH Backyard "; },
         "A job named “SMITH Backyard” already exists."},
        {"line ids repeat", [](Job& j) { j.lines.push_back(j.lines[0]); },
         "Each line of a job needs an id of its own."},
        {"infinite cost", [](Job& j) { j.lines[0].summary.costUsd = 1.0 / 0.0; },
         "Job amounts must be finite numbers."},
        {"NaN quantity", [](Job& j) { j.lines[0].summary.quantity = std::nan(""); },
         "Job amounts must be finite numbers."},
        {"field twice", [](Job& j) { j.lines[0].fields.emplace_back("length", "3"); },
         "A job line names the field “length” twice."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // A fresh valid job for each case, so that the message can come only from that case's
        // change.
        Job job = sampleJob("b", "Lee front", 1);
        test.spoil(job);
        try {
            c->putJob(job);
            ADD_FAILURE() << "accepted";
        } catch (const core::ArgumentError& e) {
            EXPECT_EQ(e.message(), test.message);
        }
    }
    EXPECT_EQ(c->data(), before);
    // Renaming a job to its own name in other letters is no clash.
    Job same = *c->data().findJob("a");
    // The comparison of names has to leave out the job being replaced, or no job could be saved
    // under its own name.
    same.name = "smith BACKYARD";
    EXPECT_NO_THROW(c->putJob(same));
    executor.runAll();
}

TEST_F(ControllerJobsTest, RemoveInsertMoveAndCurrentJob) {
    auto c = loaded();
    for (const char* id : {"a", "b", "c", "d"}) {
        c->putJob(sampleJob(id, std::string("Job ") + id, 1));
    }
    c->setCurrentJob("c");
    EXPECT_EQ(c->data().currentJobId(), "c");
    c->setCurrentJob("nope");  // names no job: the current one stays
    EXPECT_EQ(c->data().currentJobId(), "c");

    // The index counts after the job has been taken out: without a the list is b c d, and index 2
    // gives b c a d. An index past the end means the end, and an unknown id moves nothing.
    c->moveJob("a", 2);
    EXPECT_EQ(ids(c->data()), (std::vector<std::string>{"b", "c", "a", "d"}));
    c->moveJob("b", 99);
    EXPECT_EQ(ids(c->data()), (std::vector<std::string>{"c", "a", "d", "b"}));
    c->moveJob("zz", 0);
    EXPECT_EQ(ids(c->data()), (std::vector<std::string>{"c", "a", "d", "b"}));

    const Job removed = *c->data().findJob("c");
    // Removing the current job clears the choice, because it would name a job that does not exist.
    c->removeJob("c");
    EXPECT_EQ(ids(c->data()), (std::vector<std::string>{"a", "d", "b"}));
    EXPECT_FALSE(c->data().currentJobId());  // the current job went with it
    // Unlike putJob, insertJob does not stamp the updated time; with a new time the comparison
    // with the removed job would fail.
    c->insertJob(0, removed);                // undo: back where it was, exactly
    EXPECT_EQ(ids(c->data()), (std::vector<std::string>{"c", "a", "d", "b"}));
    EXPECT_EQ(*c->data().findJob("c"), removed);
    c->insertJob(2, removed);  // already back: skipped
    c->insertJob(99, sampleJob("e", "Job e", 0));
    EXPECT_EQ(ids(c->data()), (std::vector<std::string>{"c", "a", "d", "b", "e"}));

    c->setCurrentJob("d");
    c->setCurrentJob(std::nullopt);
    EXPECT_FALSE(c->data().currentJobId());
    executor.runAll();
    // Puts, current-job calls, moves, remove and inserts, and the last two calls: 15 in all. The
    // ones that change nothing, such as "nope", "zz" and the second insert of c, announce too.
    EXPECT_EQ(announcements, 4 + 2 + 3 + 4 + 2);
    EXPECT_EQ(onDisk(), c->data());
}

// A document written before jobs existed changes only by what the user did: the jobs member
// is added at the end, and goes again with the last job.
TEST_F(ControllerJobsTest, AnOlderDocumentChangesOnlyByTheJobsAdded) {
    const std::string older = fixture("canonical.json");
    writeText(folder() / activeFileName, older);
    auto c = loaded();
    c->putJob(sampleJob("a", "Smith backyard", 2));
    executor.runAll();
    // The first save moves the older file to the backup unchanged, byte for byte.
    EXPECT_EQ(readText(folder() / backupFileName), older);
    c->setCurrentJob("a");
    executor.runAll();
    const std::string saved = readText(folder() / activeFileName);
    // The new member goes in before the closing brace, so all the text in front of it must be the
    // same as before.
    const std::string kept = older.substr(0, older.size() - 1);  // all but the closing brace
    ASSERT_GT(saved.size(), older.size());
    EXPECT_EQ(saved.substr(0, kept.size()), kept);
    // The expected text is 22 characters long, and the id of the current job is written ahead of
    // the jobs themselves.
    EXPECT_EQ(saved.substr(kept.size(), 22), ",\"jobs\":{\"current\":\"a\"");
    EXPECT_EQ(onDisk(), c->data());

    // This also clears the current job, so nothing about jobs is left to write and the file
    // returns to its earlier bytes.
    c->removeJob("a");
    executor.runAll();
    EXPECT_EQ(readText(folder() / activeFileName), older);
}

TEST_F(ControllerJobsTest, JobChangesAreIgnoredUnlessReady) {
    auto c = makeController();
    c->putJob(sampleJob("a", "Smith backyard", 1));
    c->insertJob(0, sampleJob("b", "Lee", 1));
    c->setCurrentJob("a");
    c->moveJob("a", 0);
    c->removeJob("a");
    // The five valid calls above leave no work behind, as with the other changes before a load.
    EXPECT_EQ(executor.pendingWork(), 0u);
    EXPECT_TRUE(c->data().jobs().empty());
    // Checks still run first, so the screen can say what is wrong.
    EXPECT_THROW(c->putJob(sampleJob("", "x", 0)), core::ArgumentError);
}

}  // namespace
}  // namespace plotwright::storage
