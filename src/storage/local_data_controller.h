#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/executor.h"
#include "storage/local_data.h"
#include "storage/local_store.h"
#include "storage/recorded_calculation.h"
#include "storage/time_text.h"

namespace plotwright::storage {

inline constexpr const char* recoveredMessage =
    "Recovered older local data from backup. Check saved history.";
inline constexpr const char* unavailablePrefix = "Local storage unavailable: ";
inline constexpr const char* saveFailedPrefix = "Save failed: ";
inline constexpr const char* readOnlyPrefix = "Read-only: ";
inline constexpr const char* historyKeptPrefix =
    "Only the newest 200 saved calculations are kept. ";
// The notice after the first save of a document that held more history than it keeps: "Only
// the newest 200 saved calculations are kept. The file with all {n} was kept as {name}."
std::string historyKeptNotice(std::size_t storedEntries, const std::string& copyName);

// A failure's text as storage messages show it: ending in one full stop, whichever layer worded
// it.
inline std::string asSentence(std::string text) {
    if (text.empty() || text.back() != '.') {
        text.push_back('.');
    }
    return text;
}

// Owns the live document for the run. Use on the UI thread only. Loads through the store,
// announces every change to its subscribers, and saves the whole document after every change,
// one save after another in the order of the changes. Store work runs through the executor;
// its results come back on the UI thread. A load keeps its place in that order: a change made
// while it is queued or running shows in memory at once and is applied again on top of the
// document the load reads, so the load neither drops nor undoes it and the change's save writes
// what memory holds.
class LocalDataController {
public:
    using StoreOpener = std::function<std::unique_ptr<LocalStore>()>;
    using Clock = std::function<Instant()>;
    using Listener = std::function<void()>;
    using SubscriptionToken = std::uint64_t;

    // The executor must outlive the controller's pending work. openStore runs on the worker at
    // the first initialize; it defaults to LocalStore::openForApp, clock to the system clock.
    explicit LocalDataController(Executor& executor, StoreOpener openStore = {}, Clock clock = {});
    // Releases. Pending saves still run to their end.
    ~LocalDataController();
    LocalDataController(const LocalDataController&) = delete;
    LocalDataController& operator=(const LocalDataController&) = delete;

    const LocalData& data() const;
    bool ready() const;
    // None, the recovery notice, "Local storage unavailable: {error}", "Save failed: {error}" or
    // the notice that the full history was kept (historyKeptNotice).
    const std::optional<std::string>& statusMessage() const;
    bool disposed() const;
    // True while a load or save is queued or running.
    bool busy() const;
    // The data folder, once the store has been opened.
    const std::optional<std::filesystem::path>& dataFolder() const;
    // The file name a damaged main file was kept under by the last load; none when that load
    // set nothing aside.
    const std::optional<std::string>& setAsideName() const;
    // Whether the history entry of that id is in the document last read from or written to
    // the disk, i.e. survives a crash now.
    bool entryOnDisk(const std::string& id) const;

    // From the next load on, reads the document without changing any file and accepts no
    // changes: another program holds the data folder. statusMessage becomes "Read-only:
    // {reason}" once the document is read; ready stays false.
    void openReadOnly(std::string reason);
    bool readOnly() const;

    // Opens the store if needed and loads the document; finishes later on the UI thread with
    // ready and statusMessage set and a change announced. Again when ready: reloads after the
    // saves queued so far, keeping the changes made meanwhile.
    void initialize();

    // Adds an entry at the head of the history (cut to 200). Ignored unless ready.
    void record(const RecordedCalculation& calculation);
    // Ignored unless decimals is a supported precision.
    void setDecimals(long long decimals);
    void setTheme(const std::string& themeName);
    // Light, dark or following the desktop; stored as given, like the theme name.
    void setColorScheme(const std::string& colorScheme);
    void setCalculatorVisible(const std::string& calculatorId, bool visible);
    // Raises core::ArgumentError for an invalid preset (also when not ready); none removes.
    void setMaterialPreset(const std::string& key, const std::optional<MaterialPreset>& preset);
    void setIrrigationPreset(const std::string& key, const std::optional<IrrigationPreset>& preset);
    void clearHistory();
    void deleteHistoryEntry(const std::string& id);
    // A history entry and the position it had, for taking back a deletion.
    struct PlacedEntry {
        std::size_t position = 0;
        SavedCalculation entry;
    };
    // Puts deleted entries back at the positions they had (in ascending order of position, each
    // counted in the history with the earlier ones back in place), cut to 200. An entry whose id
    // is in the history again is skipped. Ignored unless ready, like every change.
    void restoreHistoryEntries(std::vector<PlacedEntry> entries);

    // Jobs. There is no cap on jobs or lines. Each operation is ignored unless ready, like every
    // change; the checks run first and raise core::ArgumentError also while not ready.
    //
    // Replaces the job with that id where it stands, or appends it as a new job. Its updated
    // time becomes now, and a new job without a created time gets now. Raises when validateJob
    // does, or when another job has the same name (sameJobName).
    void putJob(Job job);
    // Puts a removed job back at position (cut to the end), as it was: to take back a deletion.
    // Skipped when a job with its id is there again. Raises when validateJob does.
    void insertJob(std::size_t position, Job job);
    // Removes every job with that id; when it was the current job there is none afterwards.
    void removeJob(const std::string& id);
    // Moves the job to position in the list (cut to the last); unknown ids change nothing.
    void moveJob(const std::string& id, std::size_t position);
    // The job new calculations are added to; none for "No job". An id that names no job leaves
    // the current job as it is.
    void setCurrentJob(std::optional<std::string> id);

    // Marks the controller disposed and drops its subscribers; nothing is announced afterwards.
    void release();

    // listener runs on the UI thread after every announced change.
    SubscriptionToken subscribe(Listener listener);
    void unsubscribe(SubscriptionToken token);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace plotwright::storage
