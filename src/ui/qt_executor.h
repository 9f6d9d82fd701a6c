#pragma once

#include <QObject>
#include <QThread>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "storage/executor.h"

namespace plotwright::ui {

// The store's executor for the program: one worker QThread runs the file work strictly in posting
// order; each completion comes back to the thread that owns this object (the UI thread) through a
// queued invocation, in the same order. Destruction lets the worker finish everything already
// posted before it stops.
class QtExecutor final : public QObject, public storage::Executor {
    Q_OBJECT

public:
    explicit QtExecutor(QObject* parent = nullptr);
    ~QtExecutor() override;

    void post(std::function<void()> work, std::function<void()> completion) override;

    // Runs the completions of finished work now (UI thread). Returns how many ran.
    std::size_t deliverCompletions();
    // Blocks until all posted work has finished; completions may still wait for delivery.
    void waitIdle();

private:
    QThread thread_;
    QObject* workerContext_;  // lives on thread_, deleted when it finishes
    std::mutex mutex_;
    std::condition_variable idle_;
    std::size_t pendingWork_ = 0;
    std::deque<std::function<void()>> completions_;
};

}  // namespace plotwright::ui
