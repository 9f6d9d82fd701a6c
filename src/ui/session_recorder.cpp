/*
 * Collects the session state from the attached screens and the window, and writes it through the
 * executor when it has changed. Input, window changes and page switches lead to save(), either
 * directly or through the idle timer; save() gathers a record, compares it with saved_ and posts
 * the file work. Nothing is saved until restoreWhenLoaded has run, so a fresh start cannot
 * overwrite the stored record with blank pages. record_ carries the parts of screens that are not
 * alive, and saved_ is what the file is believed to hold.
 */
#include "ui/session_recorder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <algorithm>
#include <exception>
#include <filesystem>

#include "storage/file_system.h"
#include "ui/local_data_model.h"

namespace plotwright::ui {

Q_LOGGING_CATEGORY(sessionLog, "plotwright.session")

SessionRecorder::SessionRecorder(LocalDataModel& local, storage::Executor& executor,
                                 QObject* parent)
    : QObject(parent), local_(local), executor_(executor) {
    // Each start() begins the countdown again, so steady typing leads to one save, 1500 ms after
    // the last input.
    idle_.setSingleShot(true);
    idle_.setInterval(idleMs);
    connect(&idle_, &QTimer::timeout, this, &SessionRecorder::save);
    connect(&local_, &LocalDataModel::statusChanged, this, &SessionRecorder::restoreWhenLoaded);
    // A quit that does not go through the window's close.
    if (QCoreApplication::instance() != nullptr) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &SessionRecorder::save);
    }
}

SessionRecorder::~SessionRecorder() {
    // Takes the event filter and connections off the window, which may outlive the recorder.
    setWindow(nullptr);
}

// A key set before the restore is only held in section_; a non-empty restored section then
// replaces it.
void SessionRecorder::setSection(const QString& key) {
    if (key == section_) {
        return;
    }
    section_ = key;
    emit sectionChanged();
    // A page switch is a moment the user expects to come back to.
    save();
}

void SessionRecorder::setWindow(QQuickWindow* window) {
    if (window == window_) {
        return;
    }
    if (window_) {
        window_->removeEventFilter(this);
    }
    // Without this the old window's moves would still restart the timer after a new window has
    // taken over.
    for (const auto& connection : windowConnections_) {
        disconnect(connection);
    }
    windowConnections_.clear();
    window_ = window;
    if (window_) {
        window_->installEventFilter(this);
        const auto follow = [this] { followGeometry(); };
        windowConnections_ = {
            connect(window_, &QWindow::xChanged, this, follow),
            connect(window_, &QWindow::yChanged, this, follow),
            connect(window_, &QWindow::widthChanged, this, follow),
            connect(window_, &QWindow::heightChanged, this, follow),
            connect(window_, &QWindow::windowStateChanged, this, follow),
            connect(window_, &QWindow::visibleChanged, this, follow),
            // By name: the signal's argument type is private to Qt Quick.
            connect(window_, SIGNAL(closing(QQuickCloseEvent*)), this, SLOT(save())),
        };
        followGeometry();
    }
    // The destructor also comes through here, possibly while the application object is going away;
    // the change is then not announced.
    if (QCoreApplication::instance() != nullptr && QCoreApplication::closingDown()) {
        return;
    }
    emit windowChanged();
}

void SessionRecorder::followGeometry() {
    // Taken when the record is gathered, once the window system has settled: a maximise may
    // report the new size before the new state.
    if (window_ && window_->isVisible()) {
        touched();
    }
}

// The participant is held as a plain pointer and trusted only while object lives, so the two must
// share a lifetime. Attaching the same object again adds no second entry, but after the restore it
// reads the record again.
void SessionRecorder::attach(QObject* object, SessionParticipant* participant) {
    const auto known = std::find_if(participants_.begin(), participants_.end(),
                                    [object](const Participant& p) { return p.object == object; });
    if (known == participants_.end()) {
        participants_.push_back({object, participant});
        // QPointers are cleared before destroyed is emitted, so this entry usually reads null by
        // now; matching the address alone would miss it.
        connect(object, &QObject::destroyed, this, [this, object] {
            std::erase_if(participants_, [object](const Participant& p) {
                return p.object == nullptr || p.object == object;
            });
        });
    }
    if (restored_) {
        participant->readSession(record_);
    }
}

storage::SessionRecord SessionRecorder::gather() const {
    // Starting from record_ keeps the parts of pages that have no live screen; each participant
    // then writes its own part over the copy.
    storage::SessionRecord record = record_;
    record.section = section_.toStdString();
    for (const Participant& p : participants_) {
        if (p.object) {
            p.participant->writeSession(record);
        }
    }
    if (window_ && window_->isVisible()) {
        const Qt::WindowStates states = window_->windowStates();
        // Only the normal geometry is kept: a maximised window comes back maximised over it.
        if (states == Qt::WindowNoState) {
            normalGeometry_ = window_->geometry();
        }
        const bool maximized = states.testFlag(Qt::WindowMaximized);
        // A window of 800 by 600 that is then maximised is still recorded as 800 by 600, with
        // maximized set. If no normal geometry is known and the record has no window part, none is
        // added.
        if (normalGeometry_) {
            const QRect& normal = *normalGeometry_;
            record.window = storage::WindowSession{normal.x(), normal.y(), normal.width(),
                                                   normal.height(), maximized};
        } else if (record.window) {
            // Restored maximised and never shown otherwise: the normal geometry as it was.
            record.window->maximized = maximized;
        }
    }
    return record;
}

bool SessionRecorder::maySave() const {
    // The folder test also covers save(), which dereferences dataFolder() without checking again.
    return restored_ && local_.ready() && !local_.readOnly() &&
           local_.controller().dataFolder().has_value();
}

void SessionRecorder::save() {
    idle_.stop();
    if (!maySave()) {
        return;
    }
    storage::SessionRecord record = gather();
    // Updated even when no write follows, so a screen built later reads the newest gathered state.
    record_ = record;
    if (saved_ == record) {
        return;
    }
    // Set before the write has finished, so an identical save in the meantime posts nothing; a
    // failure clears it again.
    saved_ = record;
    const std::filesystem::path folder = *local_.controller().dataFolder();
    auto failed = std::make_shared<bool>(false);
    // The recorder may be gone when the completion arrives. The work itself captures only values
    // and the shared flag, so it never touches the recorder from the worker thread.
    QPointer<SessionRecorder> self(this);
    executor_.post(
        [folder, record = std::move(record), failed] {
            try {
                storage::SessionFile(folder, storage::platformFileSystem()).save(record);
            } catch (const std::exception& error) {
                *failed = true;
                qCInfo(sessionLog) << "The session record was not saved:" << error.what();
            }
        },
        [self, failed] {
            // Tried again at the next save, changed or not.
            if (*failed && self) {
                self->saved_.reset();
            }
        });
}

void SessionRecorder::restoreWhenLoaded() {
    const bool loaded = local_.ready() || local_.readOnly() || local_.unavailable();
    const auto& folder = local_.controller().dataFolder();
    // Called on every status change, but gets past this point only once. A read-only folder is
    // still restored from, although maySave() refuses to write to it.
    if (restored_ || !loaded || !folder) {
        return;
    }
    // A small file, read here so the restored pages are in the first frame.
    auto record = storage::SessionFile(*folder, storage::platformFileSystem()).load();
    record_ = record.value_or(storage::SessionRecord{});
    // With a record found, an unchanged session writes nothing; with none, saved_ stays empty and
    // the first permitted save writes.
    saved_ = record;
    // Set before anything is announced, so a screen that attaches during the steps below reads the
    // record at once.
    restored_ = true;
    if (!record_.section.empty()) {
        const QString section = QString::fromStdString(record_.section);
        if (section != section_) {
            // Assigned directly, because setSection() would save before the screens have read
            // their state and so gather their blank fields.
            section_ = section;
            emit sectionChanged();
        }
    }
    // A copy: a screen that restores may build others, which attach as it goes.
    const auto participants = participants_;
    for (const Participant& p : participants) {
        if (p.object) {
            p.participant->readSession(record_);
        }
    }
    emit restoredChanged();
}

void SessionRecorder::touched() {
    // Before the restore a timeout could save nothing, so activity is ignored.
    if (restored_) {
        idle_.start();
    }
}

bool SessionRecorder::eventFilter(QObject* watched, QEvent* event) {
    // Only watches: no event is consumed here. InputMethod covers text that arrives without key
    // presses, as from an on-screen keyboard.
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonRelease:
        case QEvent::TouchEnd:
        case QEvent::InputMethod:
            touched();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace plotwright::ui
