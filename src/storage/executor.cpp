#include "storage/executor.h"

namespace plotwright::storage {

void ManualExecutor::post(std::function<void()> work, std::function<void()> completion) {
    work_.push_back({std::move(work), std::move(completion)});
}

bool ManualExecutor::runNextWork() {
    if (work_.empty()) {
        return false;
    }
    Task task = std::move(work_.front());
    work_.pop_front();
    if (task.work) {
        task.work();
    }
    completions_.push_back(std::move(task.completion));
    return true;
}

bool ManualExecutor::deliverNext() {
    if (completions_.empty()) {
        return false;
    }
    auto completion = std::move(completions_.front());
    completions_.pop_front();
    if (completion) {
        completion();
    }
    return true;
}

bool ManualExecutor::runNext() {
    if (!runNextWork()) {
        return false;
    }
    deliverNext();
    return true;
}

void ManualExecutor::runAll() {
    while (runNextWork() || deliverNext()) {
    }
}

ThreadExecutor::ThreadExecutor(std::function<void()> wake)
    : wake_(std::move(wake)), worker_([this] { runWorker(); }) {}

ThreadExecutor::~ThreadExecutor() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void ThreadExecutor::post(std::function<void()> work, std::function<void()> completion) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back({std::move(work), std::move(completion)});
    }
    changed_.notify_all();
}

std::size_t ThreadExecutor::deliverCompletions() {
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(completions_);
    }
    for (auto& completion : ready) {
        if (completion) {
            completion();
        }
    }
    return ready.size();
}

void ThreadExecutor::waitIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return work_.empty() && !busy_; });
}

void ThreadExecutor::runWorker() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !work_.empty(); });
        if (work_.empty()) {
            return;  // stopping, and everything posted has run
        }
        Task task = std::move(work_.front());
        work_.pop_front();
        busy_ = true;
        lock.unlock();
        if (task.work) {
            task.work();
        }
        lock.lock();
        busy_ = false;
        completions_.push_back(std::move(task.completion));
        lock.unlock();
        changed_.notify_all();
        if (wake_) {
            wake_();
        }
        lock.lock();
    }
}

}  // namespace plotwright::storage
