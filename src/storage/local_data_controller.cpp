#include "storage/local_data_controller.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <utility>

namespace plotwright::storage {

namespace {

std::string failureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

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
    LocalData data;
    bool ready = false;
    std::optional<std::string> statusMessage;
    long long recordCounter = 0;
    bool disposed = false;

    // The save chain: store tasks wait here until the one before them has completed.
    std::deque<std::function<void()>> queued;
    bool running = false;

    std::vector<std::pair<SubscriptionToken, Listener>> listeners;
    SubscriptionToken nextToken = 1;

    void notifyIfActive() {
        if (disposed) {
            return;
        }
        auto snapshot = listeners;
        for (const auto& subscription : snapshot) {
            // A listener may unsubscribe others (or release) while we announce.
            if (disposed) {
                return;
            }
            const SubscriptionToken token = subscription.first;
            bool stillSubscribed = std::any_of(listeners.begin(), listeners.end(),
                                               [&](const auto& l) { return l.first == token; });
            if (stillSubscribed && subscription.second) {
                subscription.second();
            }
        }
    }

    void enqueue(std::function<void()> start) {
        queued.push_back(std::move(start));
        startNext();
    }

    void startNext() {
        if (running || queued.empty()) {
            return;
        }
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
        struct Outcome {
            bool storeOpened = false;
            std::optional<LocalData> data;
            bool restored = false;
            std::string error;
        };
        auto self = shared_from_this();
        enqueue([self] {
            auto outcome = std::make_shared<Outcome>();
            self->executor.post(
                [self, outcome] {
                    try {
                        if (!self->store) {
                            auto opened =
                                self->openStore ? self->openStore() : LocalStore::openForApp();
                            self->store = std::shared_ptr<LocalStore>(std::move(opened));
                        }
                        outcome->storeOpened = self->store != nullptr;
                        if (!self->store) {
                            throw std::runtime_error("no local store");
                        }
                        outcome->data = self->store->load();
                        outcome->restored = self->store->restoredFromBackup();
                    } catch (...) {
                        outcome->data.reset();
                        outcome->error = failureText(std::current_exception());
                    }
                },
                [self, outcome] {
                    self->storeOpened = self->storeOpened || outcome->storeOpened;
                    if (outcome->data) {
                        self->data = std::move(*outcome->data);
                        self->ready = true;
                        self->statusMessage = outcome->restored
                                                  ? std::optional<std::string>(recoveredMessage)
                                                  : std::nullopt;
                    } else {
                        self->ready = false;
                        self->statusMessage = unavailablePrefix + outcome->error;
                    }
                    self->notifyIfActive();
                    self->finished();
                });
        });
    }

    void update(LocalData next) {
        if (!ready || !storeOpened) {
            return;
        }
        data = std::move(next);
        notifyIfActive();

        auto self = shared_from_this();
        LocalData toSave = data;
        enqueue([self, toSave] {
            auto error = std::make_shared<std::optional<std::string>>();
            self->executor.post(
                [self, toSave, error] {
                    try {
                        self->store->save(toSave);
                    } catch (...) {
                        *error = failureText(std::current_exception());
                    }
                },
                [self, error] {
                    if (*error) {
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

LocalDataController::LocalDataController(Executor& executor, StoreOpener openStore, Clock clock)
    : state_(std::make_shared<State>(executor, std::move(openStore),
                                     clock ? std::move(clock) : Clock(systemNow))) {}

LocalDataController::~LocalDataController() {
    release();
}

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
bool LocalDataController::busy() const {
    return state_->running || !state_->queued.empty();
}

void LocalDataController::initialize() {
    state_->queueLoad();
}

void LocalDataController::record(const RecordedCalculation& calculation) {
    if (!state_->ready) {
        return;
    }
    const Instant now = state_->clock();
    SavedCalculation entry;
    entry.id = std::to_string(microsSinceEpoch(now)) + "_" + std::to_string(state_->recordCounter);
    ++state_->recordCounter;
    entry.when = now;
    entry.section = calculation.section;
    entry.calculator = calculation.calculator;
    entry.inputs = calculation.inputs;
    entry.result = calculation.result;
    entry.formula = calculation.formula;
    entry.steps = calculation.steps;

    const auto& current = state_->data.history();
    LocalData::History history;
    history.reserve(std::min(current.size() + 1, historyLimit));
    history.push_back(std::move(entry));
    for (std::size_t i = 0; i < current.size() && history.size() < historyLimit; ++i) {
        history.push_back(current[i]);
    }
    state_->update(state_->data.copyWith({.history = std::move(history)}));
}

void LocalDataController::setDecimals(long long decimals) {
    if (!isSupportedPrecision(decimals)) {
        return;
    }
    state_->update(state_->data.copyWith({.decimals = static_cast<int>(decimals)}));
}

void LocalDataController::setTheme(const std::string& themeName) {
    state_->update(state_->data.copyWith({.themeName = themeName}));
}

void LocalDataController::setCalculatorVisible(const std::string& calculatorId, bool visible) {
    LocalData::HiddenCalculators hidden;
    for (const auto& id : state_->data.hiddenCalculators()) {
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
    state_->update(state_->data.copyWith({.hiddenCalculators = std::move(hidden)}));
}

void LocalDataController::setMaterialPreset(const std::string& key,
                                            const std::optional<MaterialPreset>& preset) {
    if (preset) {
        preset->validateAll();
    }
    const auto& current = state_->data.materialPresets();
    auto presets = preset ? current.with(key, *preset) : current.without(key);
    state_->update(state_->data.copyWith({.materialPresets = std::move(presets)}));
}

void LocalDataController::setIrrigationPreset(const std::string& key,
                                              const std::optional<IrrigationPreset>& preset) {
    if (preset) {
        preset->validate();
    }
    const auto& current = state_->data.irrigationPresets();
    auto presets = preset ? current.with(key, *preset) : current.without(key);
    state_->update(state_->data.copyWith({.irrigationPresets = std::move(presets)}));
}

void LocalDataController::clearHistory() {
    state_->update(state_->data.copyWith({.history = LocalData::History{}}));
}

void LocalDataController::deleteHistoryEntry(const std::string& id) {
    LocalData::History history;
    for (const auto& entry : state_->data.history()) {
        if (entry.id != id) {
            history.push_back(entry);
        }
    }
    state_->update(state_->data.copyWith({.history = std::move(history)}));
}

void LocalDataController::release() {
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
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [&](const auto& l) { return l.first == token; }),
                    listeners.end());
}

}  // namespace plotwright::storage
