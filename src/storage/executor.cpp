/*
 * Runs posted work and its completions on the calling thread through two first-in, first-out
 * queues: running a work moves its completion to the second queue, where it waits to be delivered.
 */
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
    // When completions are already waiting, the oldest is delivered, which may belong to an
    // earlier work.
    deliverNext();
    return true;
}

void ManualExecutor::runAll() {
    // Work goes first: a completion runs only while no work is pending, and may post more.
    while (runNextWork() || deliverNext()) {
    }
}

}  // namespace plotwright::storage
