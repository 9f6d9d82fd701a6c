#pragma once

#include <cstddef>
#include <deque>
#include <functional>

namespace plotwright::storage {

// Runs file work away from the UI thread and brings each result back to it.
// post(work, completion): work runs on the worker; afterwards completion runs on the UI thread.
// Works run one at a time in posting order, and completions run in the same order. Neither
// function may throw (callers catch inside). Work posted before the executor is destroyed still
// runs; its completion may be dropped once the executor is gone.
class Executor {
public:
    virtual ~Executor() = default;
    virtual void post(std::function<void()> work, std::function<void()> completion) = 0;
};

// For tests: nothing runs until asked, so a test can look at every state in between.
class ManualExecutor : public Executor {
public:
    void post(std::function<void()> work, std::function<void()> completion) override;

    // Runs the oldest pending work; its completion waits for deliverNext. False when none.
    bool runNextWork();
    // Runs the oldest waiting completion. False when none.
    bool deliverNext();
    // Runs the next work and delivers its completion. False when no work was pending.
    bool runNext();
    // Runs everything, including work posted by completions.
    void runAll();

    std::size_t pendingWork() const { return work_.size(); }
    std::size_t pendingCompletions() const { return completions_.size(); }

private:
    struct Task {
        std::function<void()> work;
        std::function<void()> completion;
    };
    std::deque<Task> work_;
    std::deque<std::function<void()>> completions_;
};

}  // namespace plotwright::storage
