/*
 * Runs posted work in order on one worker thread and brings the completions back to the executor's
 * own thread. The mutex guards the pending count and the completion queue, which both threads
 * touch.
 */
#include "ui/qt_executor.h"

namespace plotwright::ui {

// The context object has no parent because Qt refuses to move an object that has one to another
// thread.
QtExecutor::QtExecutor(QObject* parent) : QObject(parent), workerContext_(new QObject) {
    thread_.setObjectName(QStringLiteral("plotwright-store"));
    workerContext_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, workerContext_, &QObject::deleteLater);
    thread_.start();
}

// Completions not delivered by now are dropped, not called.
QtExecutor::~QtExecutor() {
    // Queued behind every work already posted, so the worker finishes them before it stops.
    QMetaObject::invokeMethod(
        workerContext_, [this] { thread_.quit(); }, Qt::QueuedConnection);
    thread_.wait();
}

void QtExecutor::post(std::function<void()> work, std::function<void()> completion) {
    {
        std::lock_guard lock(mutex_);
        ++pendingWork_;
    }
    QMetaObject::invokeMethod(
        workerContext_,
        [this, work = std::move(work), completion = std::move(completion)]() mutable {
            work();
            {
                // Queueing and counting down share one lock, so after waitIdle()
                // deliverCompletions() finds the completion of each finished work.
                std::lock_guard lock(mutex_);
                completions_.push_back(std::move(completion));
                --pendingWork_;
            }
            idle_.notify_all();
            QMetaObject::invokeMethod(
                this, [this] { deliverCompletions(); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

std::size_t QtExecutor::deliverCompletions() {
    std::size_t delivered = 0;
    for (;;) {
        std::function<void()> completion;
        {
            std::lock_guard lock(mutex_);
            if (completions_.empty()) {
                return delivered;
            }
            completion = std::move(completions_.front());
            completions_.pop_front();
        }
        // Called without the lock, so a completion may itself call post().
        if (completion) {
            completion();
        }
        ++delivered;
    }
}

void QtExecutor::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pendingWork_ == 0; });
}

}  // namespace plotwright::ui
