/*
 * Keeps one document in memory, changes it through small edit functions, and reads and writes it
 * through a chain that runs one store task at a time. A setter checks its input where it needs to,
 * then passes an edit to State::change, which applies it, announces it and queues a save. Each
 * store task has a worker half, which fills a shared result object, and a completion on the UI
 * thread, which copies that result into State, announces it and starts the next task. The closures
 * hold State by shared pointer, so it can outlive the controller.
 */
#include "storage/local_data_controller.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <iterator>
#include <utility>

#include "core/errors.h"
#include "core/number_text.h"

namespace plotwright::storage {

namespace {

// Rethrowing is the way to reach the message inside an exception_ptr. The pointer must not be
// null, so this is called from within a catch block.
std::string failureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return asSentence(e.what());
    } catch (...) {
        return asSentence("Unknown error");
    }
}

}  // namespace

// The std::string in the middle is needed because two plain character pointers cannot be joined
// with +. With 250 stored entries the second sentence begins "The file with all 250 was kept as".
std::string historyKeptNotice(std::size_t storedEntries, const std::string& copyName) {
    return historyKeptPrefix + std::string("The file with all ") + std::to_string(storedEntries) +
           " was kept as " + copyName + ".";
}

// Shared with the closures of queued store work, so a save still running when the controller
// goes away completes against live state.
struct LocalDataController::State : std::enable_shared_from_this<State> {
    State(Executor& executor, StoreOpener openStore, Clock clock)
        : executor(executor), openStore(std::move(openStore)), clock(std::move(clock)) {}

    Executor& executor;
    StoreOpener openStore;
    Clock clock;

    // Touched only by store work, which runs one task at a time.
    std::shared_ptr<LocalStore> store;

    // UI thread only from here on.
    bool storeOpened = false;
    // Keeps its earlier value when a later load fails before it learns the folder, unlike
    // setAsideName, which every load overwrites.
    std::optional<std::filesystem::path> dataFolder;
    std::optional<std::string> setAsideName;
    LocalData data;
    LocalData onDisk;  // the document last read or written
    bool ready = false;
    std::optional<std::string> statusMessage;
    // Makes ids differ when two calculations are recorded within the same microsecond.
    long long recordCounter = 0;
    bool disposed = false;
    std::optional<std::string> readOnlyReason;

    // The store chain: loads and saves wait here until the task before them has completed.
    std::deque<std::function<void()>> queued;
    // Stays true from the start of a task until its completion calls finished(), so it also covers
    // the announcement made there.
    bool running = false;

    // A change is an edit of the document, so that it can be applied again to another one.
    using Edit = std::function<LocalData(const LocalData&)>;
    // A change accepted while a load was queued or running. The load will replace the document
    // when it completes, so the change is applied again on top of what it read; its save, which
    // comes after the load in the chain, then writes that result.
    struct ChangeDuringLoad {
        // The value of changeCount just after this change was counted; a load compares it with the
        // count it took when it was queued.
        std::uint64_t number;
        Edit edit;
        // Shared with the queued save's closure, so a load that completes first can replace what
        // that save will write.
        std::shared_ptr<LocalData> toSave;
    };
    std::uint64_t changeCount = 0;  // changes accepted so far
    std::size_t loadsPending = 0;   // loads queued or running
    std::deque<ChangeDuringLoad> changesDuringLoads;

    std::vector<std::pair<SubscriptionToken, Listener>> listeners;
    // Starts at 1 because subscribe returns 0 when it registers nothing.
    SubscriptionToken nextToken = 1;

    void notifyIfActive() {
        if (disposed) {
            return;
        }
        // Iterates over a copy, since a listener may subscribe or unsubscribe and so invalidate
        // iterators into the live list. A listener added during this round is first called in the
        // next one.
        auto snapshot = listeners;
        for (const auto& subscription : snapshot) {
            // A listener may unsubscribe others (or release) while we announce.
            if (disposed) {
                return;
            }
            const SubscriptionToken token = subscription.first;
            // Looks the token up in the live list, so a listener removed earlier in this round is
            // not called although the copy still holds it.
            bool stillSubscribed = std::any_of(listeners.begin(), listeners.end(),
                                               [&](const auto& l) { return l.first == token; });
            if (stillSubscribed && subscription.second) {
                subscription.second();
            }
        }
    }

    // Runs start within this call when the chain is idle. Each start must lead to one finished()
    // call, or everything queued behind it waits forever.
    void enqueue(std::function<void()> start) {
        queued.push_back(std::move(start));
        startNext();
    }

    void startNext() {
        if (running || queued.empty()) {
            return;
        }
        // The flag is set and the task taken off the queue before it runs, so anything queued from
        // inside start() waits its turn instead of starting a second task.
        running = true;
        auto start = std::move(queued.front());
        queued.pop_front();
        start();
    }

    void finished() {
        running = false;
        startNext();
    }

    void queueLoad() {
        // Carries results from the worker to the UI thread. The worker writes here instead of into
        // State's UI fields, and the completion reads it once the work is over.
        struct Outcome {
            bool storeOpened = false;
            std::optional<LocalData> data;
            bool restored = false;
            std::optional<std::filesystem::path> folder;
            std::optional<std::string> setAsideName;
            std::string error;
        };
        auto self = shared_from_this();
        // The load takes its place in the chain after the changes accepted so far.
        const std::uint64_t changesBefore = changeCount;
        // Fixed when the load is queued, so a later openReadOnly affects the next load and not
        // this one.
        const bool readOnly = readOnlyReason.has_value();
        // Counted before enqueue, because the completion decrements this unsigned count, and so
        // that changes made while the load still waits are remembered.
        ++loadsPending;
        enqueue([self, changesBefore, readOnly] {
            auto outcome = std::make_shared<Outcome>();
            self->executor.post(
                [self, outcome, readOnly] {
                    try {
                        // Opened once and reused by later loads. A failed opening leaves the
                        // pointer null, so the next initialize tries again.
                        if (!self->store) {
                            auto opened =
                                self->openStore ? self->openStore() : LocalStore::openForApp();
                            self->store = std::shared_ptr<LocalStore>(std::move(opened));
                        }
                        // Set before anything that can fail in reading, so an opened store is
                        // noted even when the load itself throws.
                        outcome->storeOpened = self->store != nullptr;
                        if (!self->store) {
                            // Caught below, so the user sees "Local storage unavailable: no local
                            // store."
                            throw std::runtime_error("no local store");
                        }
                        outcome->folder = self->store->directory();
                        if (readOnly) {
                            // Another program may be writing: read, and set nothing aside.
                            outcome->data = self->store->read().data;
                            return;
                        }
                        // The restored flag and the set-aside path describe this load, so they are
                        // read after it and before another task can use the store.
                        outcome->data = self->store->load();
                        outcome->restored = self->store->restoredFromBackup();
                        if (const auto& aside = self->store->setAsidePath()) {
                            outcome->setAsideName = aside->filename().string();
                        }
                    } catch (...) {
                        // The completion tells success from failure by whether data is present. A
                        // throw after load() had returned would otherwise leave a document that
                        // looks like a success.
                        outcome->data.reset();
                        outcome->error = failureText(std::current_exception());
                    }
                },
                [self, outcome, changesBefore, readOnly] {
                    // Lowered before the announcement below, so a change made by a listener there
                    // is not remembered on account of this load.
                    --self->loadsPending;
                    self->storeOpened = self->storeOpened || outcome->storeOpened;
                    if (outcome->folder) {
                        self->dataFolder = outcome->folder;
                    }
                    self->setAsideName = outcome->setAsideName;
                    // ready stays false here, which makes change() turn down every edit and so
                    // keeps saves from being queued.
                    if (outcome->data && readOnly) {
                        self->onDisk = *outcome->data;
                        self->data = std::move(*outcome->data);
                        self->ready = false;
                        self->statusMessage = readOnlyPrefix + *self->readOnlyReason;
                    } else if (outcome->data) {
                        // onDisk takes the document as read, before the move below empties the
                        // outcome. The changes applied on top reach onDisk when their own saves
                        // succeed.
                        self->onDisk = *outcome->data;
                        self->data =
                            self->withChangesAfter(changesBefore, std::move(*outcome->data));
                        self->ready = true;
                        // A successful load replaces any earlier message, so an old "Save failed"
                        // text disappears here too.
                        self->statusMessage = outcome->restored
                                                  ? std::optional<std::string>(recoveredMessage)
                                                  : std::nullopt;
                    } else {
                        // The document in memory is left as it was, but changes are refused until
                        // a later load succeeds.
                        self->ready = false;
                        self->statusMessage = unavailablePrefix + outcome->error;
                    }
                    // While another load is pending the list must stay, since that load may have
                    // to apply the same changes again. Entries it does not need are passed over by
                    // number.
                    if (self->loadsPending == 0) {
                        self->changesDuringLoads.clear();
                    }
                    // Announced before finished(), so listeners see this load's result before the
                    // next task starts.
                    self->notifyIfActive();
                    self->finished();
                });
        });
    }

    // A loaded document with the changes accepted after its load was queued applied on top, in
    // the order they were made; each such change's save will write the document as it left it.
    LocalData withChangesAfter(std::uint64_t changesBefore, LocalData loaded) {
        // Example: load A is queued at count 4, then come change 5, load B (count 5) and change 6.
        // A applies 5 and 6, and save 5 gets the document with 5 alone. That save runs before B,
        // so B reads change 5 from the disk and applies only 6.
        for (auto& change : changesDuringLoads) {
            if (change.number > changesBefore) {
                loaded = change.edit(loaded);
                *change.toSave = loaded;
            }
        }
        return loaded;
    }

    // Applies a change to the document in memory at once, announces it and queues its save.
    void change(const Edit& edit) {
        // storeOpened guarantees that the queued save finds a store, since the pointer is not
        // reset once set. During the first load ready is false, so changes are remembered only
        // during reloads.
        if (!ready || !storeOpened) {
            return;
        }
        // The edit may run again on a reloaded document, so it must depend on nothing but its
        // argument and its captured values.
        data = edit(data);
        ++changeCount;
        notifyIfActive();

        // A separate document for this save, so later changes do not alter what it writes; only a
        // completing load replaces it.
        auto toSave = std::make_shared<LocalData>(data);
        if (loadsPending > 0) {
            changesDuringLoads.push_back({changeCount, edit, toSave});
        }
        auto self = shared_from_this();
        enqueue([self, toSave] {
            // Filled on the worker and read by the completion. Both stay empty after an ordinary
            // save.
            auto error = std::make_shared<std::optional<std::string>>();
            auto kept = std::make_shared<std::optional<std::string>>();
            // What the change left, as it stands when the save starts (a load may have redone it).
            auto document = std::make_shared<const LocalData>(*toSave);
            self->executor.post(
                [self, document, error, kept] {
                    // The exception is turned into text here so that the completion can report it
                    // and the chain goes on.
                    try {
                        self->store->save(*document);
                    } catch (...) {
                        *error = failureText(std::current_exception());
                    }
                    if (const auto& copy = self->store->trimmedCopyPath()) {
                        *kept = historyKeptNotice(self->store->storedHistoryEntries(),
                                                  copy->filename().string());
                    }
                },
                [self, document, error, kept] {
                    // Moves forward only after a successful save, so entryOnDisk does not report
                    // an entry whose save failed. As each save writes the whole document, the next
                    // success covers that entry too.
                    if (!*error) {
                        self->onDisk = *document;
                    }
                    // A save announces itself only when it alters the message: with the
                    // kept-history notice, with a failure, or by clearing an earlier failure.
                    if (*kept && !*error) {
                        self->statusMessage = *kept;
                        self->notifyIfActive();
                    } else if (*error) {
                        self->statusMessage = saveFailedPrefix + **error;
                        self->notifyIfActive();
                    } else if (self->statusMessage &&
                               self->statusMessage->rfind(saveFailedPrefix, 0) == 0) {
                        self->statusMessage.reset();
                        self->notifyIfActive();
                    }
                    self->finished();
                });
        });
    }
};

// An empty clock is replaced here, while an empty openStore is kept and resolved on the worker by
// the first load.
LocalDataController::LocalDataController(Executor& executor, StoreOpener openStore, Clock clock)
    : state_(std::make_shared<State>(executor, std::move(openStore),
                                     clock ? std::move(clock) : Clock(systemNow))) {}

// Queued closures may keep State alive after this, and the disposed flag stops their completions
// from calling listeners.
LocalDataController::~LocalDataController() {
    release();
}

// The reference is to a member that the next change or load assigns over. Copy the document to
// keep a version; its lists are shared, so that is cheap.
const LocalData& LocalDataController::data() const {
    return state_->data;
}
bool LocalDataController::ready() const {
    return state_->ready;
}
const std::optional<std::string>& LocalDataController::statusMessage() const {
    return state_->statusMessage;
}
bool LocalDataController::disposed() const {
    return state_->disposed;
}
// Still true for a listener called from the last task's completion, because running is cleared
// after the announcement.
bool LocalDataController::busy() const {
    return state_->running || !state_->queued.empty();
}

const std::optional<std::filesystem::path>& LocalDataController::dataFolder() const {
    return state_->dataFolder;
}
const std::optional<std::string>& LocalDataController::setAsideName() const {
    return state_->setAsideName;
}
// Searches onDisk and not data, so an entry just recorded is not found until its save has
// completed.
bool LocalDataController::entryOnDisk(const std::string& id) const {
    const auto& history = state_->onDisk.history();
    return std::any_of(history.begin(), history.end(),
                       [&](const SavedCalculation& entry) { return entry.id == id; });
}

// Only stores the reason; queueLoad looks at it when called, so this belongs before initialize.
void LocalDataController::openReadOnly(std::string reason) {
    state_->readOnlyReason = std::move(reason);
}

bool LocalDataController::readOnly() const {
    return state_->readOnlyReason.has_value();
}

void LocalDataController::initialize() {
    state_->queueLoad();
}

void LocalDataController::record(const RecordedCalculation& calculation) {
    // change() checks this as well, but returning here avoids using up the clock and the counter.
    if (!state_->ready) {
        return;
    }
    const Instant now = state_->clock();
    SavedCalculation entry;
    // At 1700000000000000 microseconds with the counter at 3, the id is "1700000000000000_3". Id
    // and time are set outside the edit, so applying it again after a reload adds the same entry.
    entry.id = std::to_string(microsSinceEpoch(now)) + "_" + std::to_string(state_->recordCounter);
    ++state_->recordCounter;
    entry.when = now;
    entry.section = calculation.section;
    entry.calculator = calculation.calculator;
    entry.inputs = calculation.inputs;
    entry.result = calculation.result;
    entry.formula = calculation.formula;
    entry.steps = calculation.steps;

    // With 200 entries present, the new one goes first and entries 0 to 198 follow, so the last
    // one drops out.
    state_->change([entry = std::move(entry)](const LocalData& data) {
        const auto& current = data.history();
        LocalData::History history;
        history.reserve(std::min(current.size() + 1, historyLimit));
        history.push_back(entry);
        for (std::size_t i = 0; i < current.size() && history.size() < historyLimit; ++i) {
            history.push_back(current[i]);
        }
        return data.copyWith({.history = std::move(history)});
    });
}

void LocalDataController::setDecimals(long long decimals) {
    // Checked on the wide type, so the narrowing to int below only meets supported values.
    if (!isSupportedPrecision(decimals)) {
        return;
    }
    state_->change([decimals](const LocalData& data) {
        return data.copyWith({.decimals = static_cast<int>(decimals)});
    });
}

void LocalDataController::setTheme(const std::string& themeName) {
    state_->change(
        [themeName](const LocalData& data) { return data.copyWith({.themeName = themeName}); });
}

void LocalDataController::setColorScheme(const std::string& colorScheme) {
    state_->change([colorScheme](const LocalData& data) {
        return data.copyWith({.colorScheme = colorScheme});
    });
}

void LocalDataController::setCalculatorVisible(const std::string& calculatorId, bool visible) {
    state_->change([calculatorId, visible](const LocalData& data) {
        // Copies the list without duplicates first, because erase below removes a single
        // occurrence. Showing "a" with [a, b, a] stored gives [a, b] and then [b].
        LocalData::HiddenCalculators hidden;
        for (const auto& id : data.hiddenCalculators()) {
            if (std::find(hidden.begin(), hidden.end(), id) == hidden.end()) {
                hidden.push_back(id);
            }
        }
        auto found = std::find(hidden.begin(), hidden.end(), calculatorId);
        if (visible && found != hidden.end()) {
            hidden.erase(found);
        } else if (!visible && found == hidden.end()) {
            hidden.push_back(calculatorId);
        }
        return data.copyWith({.hiddenCalculators = std::move(hidden)});
    });
}

void LocalDataController::setMaterialPreset(const std::string& key,
                                            const std::optional<MaterialPreset>& preset) {
    // Validated before the edit exists, so an exception leaves the document, the subscribers and
    // the queue untouched.
    if (preset) {
        preset->validateAll();
    }
    state_->change([key, preset](const LocalData& data) {
        const auto& current = data.materialPresets();
        auto presets = preset ? current.with(key, *preset) : current.without(key);
        return data.copyWith({.materialPresets = std::move(presets)});
    });
}

void LocalDataController::setIrrigationPreset(const std::string& key,
                                              const std::optional<IrrigationPreset>& preset) {
    if (preset) {
        preset->validate();
    }
    state_->change([key, preset](const LocalData& data) {
        const auto& current = data.irrigationPresets();
        auto presets = preset ? current.with(key, *preset) : current.without(key);
        return data.copyWith({.irrigationPresets = std::move(presets)});
    });
}

void LocalDataController::clearHistory() {
    state_->change(
        [](const LocalData& data) { return data.copyWith({.history = LocalData::History{}}); });
}

void LocalDataController::deleteHistoryEntry(const std::string& id) {
    state_->change([id](const LocalData& data) {
        LocalData::History history;
        for (const auto& entry : data.history()) {
            // An unknown id yields an equal history, which is still announced and saved like any
            // other change.
            if (entry.id != id) {
                history.push_back(entry);
            }
        }
        return data.copyWith({.history = std::move(history)});
    });
}

void LocalDataController::restoreHistoryEntries(std::vector<PlacedEntry> entries) {
    // Lower positions must go first. With [A, D] left and B and C to return to 1 and 2, this order
    // gives [A, B, C, D]; placing C first would give [A, B, D, C].
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.position < b.position; });
    state_->change([entries = std::move(entries)](const LocalData& data) {
        LocalData::History history = data.history();
        for (const auto& placed : entries) {
            const bool present = std::any_of(history.begin(), history.end(), [&](const auto& e) {
                return e.id == placed.entry.id;
            });
            if (!present) {
                // The history may have become shorter since the deletion; a position past the end
                // then means appending.
                const std::size_t at = std::min(placed.position, history.size());
                history.insert(history.begin() + static_cast<std::ptrdiff_t>(at), placed.entry);
            }
        }
        // Cuts from the tail, so restoring into a full history drops the entries at the end, which
        // may include a restored one.
        if (history.size() > historyLimit) {
            history.resize(historyLimit);
        }
        return data.copyWith({.history = std::move(history)});
    });
}

void LocalDataController::putJob(Job job) {
    validateJob(job);
    // The job's own id is skipped, so saving a job under its present name is accepted.
    for (const auto& other : state_->data.jobs()) {
        if (other->id != job.id && sameJobName(other->name, job.name)) {
            throw core::ArgumentError(
                "A job named \u201c" + std::string(core::trimWhiteSpace(job.name)) +
                    "\u201d already exists.",
                "name");
        }
    }
    // Comes after the checks, so an invalid job or a taken name raises even when the change would
    // be ignored.
    if (!state_->ready) {
        return;
    }
    const Instant now = state_->clock();
    job.updated = now;
    // A default Instant stands for "not set". An existing job keeps its created time only if the
    // caller passes it in.
    if (job.created == Instant{}) {
        job.created = now;
    }
    // The finished job is held through a pointer to const, so the edit and the documents made from
    // it share one copy.
    auto shared = std::make_shared<const Job>(std::move(job));
    state_->change([shared](const LocalData& data) {
        Jobs jobs = data.jobs();
        auto found = std::find_if(jobs.begin(), jobs.end(),
                                  [&](const auto& j) { return j->id == shared->id; });
        if (found != jobs.end()) {
            *found = shared;
        } else {
            jobs.push_back(shared);
        }
        return data.copyWith({.jobs = std::move(jobs)});
    });
}

void LocalDataController::insertJob(std::size_t position, Job job) {
    validateJob(job);
    auto shared = std::make_shared<const Job>(std::move(job));
    state_->change([shared, position](const LocalData& data) {
        // Tested inside the edit, so it holds for whichever document the edit is applied to,
        // including a reloaded one. Unlike putJob, nothing here compares names or sets times.
        if (data.findJob(shared->id)) {
            return data;
        }
        Jobs jobs = data.jobs();
        const std::size_t at = std::min(position, jobs.size());
        jobs.insert(jobs.begin() + static_cast<std::ptrdiff_t>(at), shared);
        return data.copyWith({.jobs = std::move(jobs)});
    });
}

void LocalDataController::removeJob(const std::string& id) {
    state_->change([id](const LocalData& data) {
        Jobs jobs;
        jobs.reserve(data.jobs().size());
        std::copy_if(data.jobs().begin(), data.jobs().end(), std::back_inserter(jobs),
                     [&](const auto& job) { return job->id != id; });
        LocalData::Changes changes{.jobs = std::move(jobs)};
        if (data.currentJobId() == id) {
            // Makes the outer optional present with an empty inner one, which copyWith takes as
            // "no current job". Leaving the outer one empty would keep the id of the removed job.
            changes.currentJobId.emplace();
        }
        return data.copyWith(std::move(changes));
    });
}

void LocalDataController::moveJob(const std::string& id, std::size_t position) {
    state_->change([id, position](const LocalData& data) {
        Jobs jobs = data.jobs();
        auto found =
            std::find_if(jobs.begin(), jobs.end(), [&](const auto& job) { return job->id == id; });
        if (found == jobs.end()) {
            return data;
        }
        // Copies the pointer before erase, which invalidates found.
        auto job = *found;
        jobs.erase(found);
        // The position counts in the list without the job: moving A to 2 in [A, B, C, D] gives [B,
        // C, D] and then [B, C, A, D].
        const std::size_t at = std::min(position, jobs.size());
        jobs.insert(jobs.begin() + static_cast<std::ptrdiff_t>(at), std::move(job));
        return data.copyWith({.jobs = std::move(jobs)});
    });
}

void LocalDataController::setCurrentJob(std::optional<std::string> id) {
    state_->change([id = std::move(id)](const LocalData& data) {
        // Checked against the document being edited, so if a reload no longer has the job, that
        // document's current job stays.
        if (id && !data.findJob(*id)) {
            return data;
        }
        LocalData::Changes changes;
        // The outer optional is filled even when id is none, so that none is stored and not read
        // as "unchanged".
        changes.currentJobId.emplace(id);
        return data.copyWith(std::move(changes));
    });
}

void LocalDataController::release() {
    // The queue is left alone, so accepted saves still run. Setting the flag also ends an
    // announcement in progress, since notifyIfActive tests it before each listener.
    state_->disposed = true;
    state_->listeners.clear();
}

LocalDataController::SubscriptionToken LocalDataController::subscribe(Listener listener) {
    if (state_->disposed) {
        return 0;
    }
    SubscriptionToken token = state_->nextToken++;
    state_->listeners.emplace_back(token, std::move(listener));
    return token;
}

void LocalDataController::unsubscribe(SubscriptionToken token) {
    auto& listeners = state_->listeners;
    // Unknown tokens, including the 0 from a disposed controller, match nothing and change
    // nothing.
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [&](const auto& l) { return l.first == token; }),
                    listeners.end());
}

}  // namespace plotwright::storage
