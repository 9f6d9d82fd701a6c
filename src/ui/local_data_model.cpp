/*
 * Gives QML a view of one storage controller and lets screens find it. Both constructors end in
 * subscribe(), which records a baseline; each later announcement runs announce(), which compares
 * document and status with that baseline and emits the matching signals. The getters read the
 * controller's present state, and the operations that change the document only forward to it, so
 * QML hears of a change through the announcement. LocalDataScope carries the model down the item
 * tree, and ScopedViewModel looks it up there once its QML object is complete.
 */
#include "ui/local_data_model.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QQmlInfo>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/errors.h"
#include "ui/qt_executor.h"
#include "ui/screen_errors.h"

namespace plotwright::ui {

Q_LOGGING_CATEGORY(screensLog, "plotwright.screens")

namespace {

// Parts of two documents are the same when they are shared, or equal when rebuilt.
template <class Part>
bool same(const Part& before, const Part& after) {
    return &before == &after || before == after;
}

}  // namespace

LocalDataModel::LocalDataModel(QObject* parent)
    : QObject(parent),
      ownExecutor_(std::make_unique<QtExecutor>()),
      controller_(std::make_unique<storage::LocalDataController>(*ownExecutor_)) {
    // The property lives on the application object, so without one the controller stays in its
    // normal mode. This runs before subscribe(), so whatever state it leaves is part of the
    // baseline and not announced as a change.
    if (QCoreApplication::instance() != nullptr) {
        const QString reason = QCoreApplication::instance()->property(readOnlyProperty).toString();
        if (!reason.isEmpty()) {
            controller_->openReadOnly(reason.toStdString());
        }
    }
    subscribe();
}

LocalDataModel::LocalDataModel(storage::Executor& executor,
                               storage::LocalDataController::StoreOpener openStore, QObject* parent)
    : QObject(parent),
      controller_(std::make_unique<storage::LocalDataController>(executor, std::move(openStore))) {
    subscribe();
}

// With an executor of its own, the model drains it here. An executor passed in by the caller is
// left alone, and delivering its completions stays the caller's job.
LocalDataModel::~LocalDataModel() {
    controller_->release();
    if (ownExecutor_) {
        // Later saves of the chain are only started by the completion of the one before, so the
        // completions are delivered here until the chain has run out.
        while (controller_->busy()) {
            ownExecutor_->waitIdle();
            // Still busy with the worker idle and nothing to deliver means no further progress can
            // come, so the loop ends instead of spinning forever.
            if (ownExecutor_->deliverCompletions() == 0) {
                break;
            }
        }
    }
    // The controller was built on a reference to the executor, so it has to go first.
    controller_.reset();
    ownExecutor_.reset();
}

void LocalDataModel::subscribe() {
    // The baseline is taken before the callback is registered, so the first announcement is
    // compared with real state and not with an empty document.
    seen_ = controller_->data();
    seenReady_ = controller_->ready();
    seenStatus_ = controller_->statusMessage();
    controller_->subscribe([this] { announce(); });
}

void LocalDataModel::announce() {
    const storage::LocalData before = seen_;
    const storage::LocalData& after = controller_->data();
    // The baseline moves forward before any signal goes out. A slot that changes the document
    // again can cause a nested announcement, and that one must compare with this document, not
    // with the older one.
    seen_ = after;
    const bool statusMoved =
        seenReady_ != controller_->ready() || seenStatus_ != controller_->statusMessage();
    seenReady_ = controller_->ready();
    seenStatus_ = controller_->statusMessage();
    // A dismissal lasts only while the message stays the same. If just readiness flips, the notice
    // stays hidden; once the message changes or disappears, the dismissal is forgotten, and the
    // same text arriving later shows again.
    if (statusMoved && seenStatus_ != dismissed_) {
        dismissed_.reset();  // a later notice is news again
    }

    if (!same(before.history(), after.history())) {
        emit historyChanged();
    }
    if (before.themeName() != after.themeName()) {
        emit themeChanged();
    }
    if (before.colorScheme() != after.colorScheme()) {
        emit colorSchemeChanged();
    }
    if (before.decimals() != after.decimals()) {
        emit decimalsChanged();
    }
    if (!same(before.hiddenCalculators(), after.hiddenCalculators())) {
        emit hiddenCalculatorsChanged();
    }
    if (!same(before.materialPresets(), after.materialPresets())) {
        emit materialPresetsChanged();
    }
    if (!same(before.irrigationPresets(), after.irrigationPresets())) {
        emit irrigationPresetsChanged();
    }
    if (!storage::sameJobs(before.jobs(), after.jobs())) {
        emit jobsChanged();
    }
    // An edit keeps the job's id, so comparing ids alone would miss it. The second test compares
    // the shared pointers, not the contents: a job object replaced under the same id counts as
    // changed.
    if (before.currentJobId() != after.currentJobId() ||
        (after.currentJobId() &&
         before.findJob(*after.currentJobId()) != after.findJob(*after.currentJobId()))) {
        emit currentJobChanged();
    }
    if (statusMoved) {
        emit statusChanged();
    }
}

bool LocalDataModel::ready() const {
    return controller_->ready();
}

QString LocalDataModel::statusMessage() const {
    const auto& message = controller_->statusMessage();
    if (!message || message == dismissed_) {
        return {};
    }
    return QString::fromStdString(*message);
}

namespace {

bool startsWith(const std::optional<std::string>& message, const char* prefix) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that doesn't scan the whole message.
    return message && message->rfind(prefix, 0) == 0;
}

}  // namespace

bool LocalDataModel::unavailable() const {
    return !controller_->ready() &&
           startsWith(controller_->statusMessage(), storage::unavailablePrefix);
}

bool LocalDataModel::recovered() const {
    // announce() clears dismissed_ as soon as the message differs, so a value here means that the
    // present notice is the one dismissed.
    return !dismissed_ && controller_->statusMessage() == storage::recoveredMessage;
}

bool LocalDataModel::historyKept() const {
    return !dismissed_ && startsWith(controller_->statusMessage(), storage::historyKeptPrefix);
}

bool LocalDataModel::readOnly() const {
    return controller_->readOnly();
}

// Dismissal isn't consulted, because dismissRecoveryNotice() accepts only the recovery and
// kept-history notices; a failed save can't be hidden that way.
bool LocalDataModel::saveFailed() const {
    return startsWith(controller_->statusMessage(), storage::saveFailedPrefix);
}

QString LocalDataModel::dataFolder() const {
    const auto& folder = controller_->dataFolder();
    return folder ? QString::fromStdString(folder->string()) : QString();
}

QString LocalDataModel::setAsideName() const {
    const auto& name = controller_->setAsideName();
    return name ? QString::fromStdString(*name) : QString();
}

void LocalDataModel::retry() {
    controller_->initialize();
}

void LocalDataModel::dismissRecoveryNotice() {
    if ((recovered() || historyKept()) && dismissed_ != controller_->statusMessage()) {
        dismissed_ = controller_->statusMessage();
        // Dismissing changes nothing in the controller, so no announcement follows and the signal
        // has to be emitted here.
        emit statusChanged();
    }
}

bool LocalDataModel::openDataFolder() const {
    const auto& folder = controller_->dataFolder();
    if (!folder) {
        return false;
    }
    std::filesystem::path shown = *folder;
    std::error_code error;
    // Climbs until a folder exists: for /data/app/store with only /data present, two steps up. The
    // root has no relative part, which ends the loop there, and the error code overload reports a
    // failed lookup as "not a directory" instead of throwing.
    while (!std::filesystem::is_directory(shown, error) && shown.has_relative_path()) {
        shown = shown.parent_path();
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(shown.string())));
}

bool LocalDataModel::entryOnDisk(const QString& id) const {
    return controller_->entryOnDisk(id.toStdString());
}

int LocalDataModel::decimals() const {
    return controller_->data().decimals();
}

QString LocalDataModel::themeName() const {
    return QString::fromStdString(controller_->data().themeName());
}

QString LocalDataModel::colorScheme() const {
    return QString::fromStdString(controller_->data().colorScheme().value_or(std::string()));
}

QStringList LocalDataModel::hiddenCalculators() const {
    QStringList ids;
    for (const auto& id : controller_->data().hiddenCalculators()) {
        ids.append(QString::fromStdString(id));
    }
    return ids;
}

int LocalDataModel::historyCount() const {
    return static_cast<int>(controller_->data().history().size());
}

int LocalDataModel::jobCount() const {
    return static_cast<int>(controller_->data().jobs().size());
}

std::shared_ptr<const storage::Job> LocalDataModel::currentJob() const {
    const auto& data = controller_->data();
    return data.currentJobId() ? data.findJob(*data.currentJobId()) : nullptr;
}

// The id is read from the job found, not from the document's stored id, so id and name are always
// both from a job or both empty.
QString LocalDataModel::currentJobId() const {
    const auto job = currentJob();
    return job ? QString::fromStdString(job->id) : QString();
}

QString LocalDataModel::currentJobName() const {
    const auto job = currentJob();
    return job ? QString::fromStdString(job->name) : QString();
}

// Not wrapped in loggingFailures, unlike removeJob() and moveJob(), so that a refusal reaches the
// caller, who can show it.
void LocalDataModel::putJob(storage::Job job) {
    controller_->putJob(std::move(job));
}

void LocalDataModel::insertJob(std::size_t position, storage::Job job) {
    controller_->insertJob(position, std::move(job));
}

void LocalDataModel::removeJob(const QString& id) {
    loggingFailures("Removing a job", [&] { controller_->removeJob(id.toStdString()); });
}

void LocalDataModel::moveJob(const QString& id, int position) {
    loggingFailures("Moving a job", [&] {
        // Clamped before the cast: -1 turned straight into an unsigned size would be a huge
        // position, whereas here it means the front.
        controller_->moveJob(id.toStdString(), static_cast<std::size_t>(std::max(position, 0)));
    });
}

void LocalDataModel::setCurrentJob(const QString& id) {
    loggingFailures("Choosing the current job", [&] {
        controller_->setCurrentJob(id.isEmpty() ? std::nullopt
                                                : std::optional<std::string>(id.toStdString()));
    });
}

void LocalDataModel::initialize() {
    loggingFailures("Loading local data", [&] { controller_->initialize(); });
}

void LocalDataModel::setDecimals(int decimals) {
    loggingFailures("Changing decimals", [&] { controller_->setDecimals(decimals); });
}

void LocalDataModel::setTheme(const QString& themeName) {
    loggingFailures("Changing the theme", [&] { controller_->setTheme(themeName.toStdString()); });
}

void LocalDataModel::setColorScheme(const QString& colorScheme) {
    loggingFailures("Changing the colour scheme",
                    [&] { controller_->setColorScheme(colorScheme.toStdString()); });
}

void LocalDataModel::setCalculatorVisible(const QString& calculatorId, bool visible) {
    loggingFailures("Changing calculator visibility", [&] {
        controller_->setCalculatorVisible(calculatorId.toStdString(), visible);
    });
}

LocalDataScope::LocalDataScope(QQuickItem* parent) : QQuickItem(parent) {}

void LocalDataScope::setController(LocalDataModel* controller) {
    if (controller_ == controller) {
        return;
    }
    // A ScopedViewModel looks its controller up once, so one that has already found it is not
    // moved to the new controller by this setter.
    controller_ = controller;
    emit controllerChanged();
}

LocalDataModel* LocalDataScope::of(const QObject* object) {
    for (const QObject* current = object; current != nullptr;) {
        if (const auto* scope = qobject_cast<const LocalDataScope*>(current)) {
            // A scope that has no controller yet is passed over, and the search goes on to the
            // scopes further out.
            if (scope->controller() != nullptr) {
                return scope->controller();
            }
        }
        const auto* item = qobject_cast<const QQuickItem*>(current);
        // The visual parent comes first because it may differ from the owning object. A plain
        // QObject such as a view model has no visual parent, so the walk steps to its object
        // parent and continues from there.
        current = item != nullptr && item->parentItem() != nullptr ? item->parentItem()
                                                                   : current->parent();
    }
    throw core::StateError("LocalDataScope not found");
}

ScopedViewModel::ScopedViewModel(QObject* parent) : QObject(parent) {}

void ScopedViewModel::setController(LocalDataModel* controller) {
    if (controller_ == controller) {
        return;
    }
    // The old controller's connections go before the new one is stored; otherwise signals from
    // both would reach the screen. controllerAttached() runs last because watch() connects to
    // whatever controller_ holds by then, and connects nothing when it is null.
    for (const auto& connection : connections_) {
        QObject::disconnect(connection);
    }
    connections_.clear();
    controller_ = controller;
    emit controllerChanged();
    controllerAttached();
}

void ScopedViewModel::componentComplete() {
    // A controller handed over directly takes precedence over the enclosing scope. If the lookup
    // fails, the view model stays without one and a QML warning is logged, so the exception
    // doesn't escape into the QML engine.
    if (controller_ != nullptr) {
        return;
    }
    try {
        setController(LocalDataScope::of(this));
    } catch (const core::StateError& error) {
        qmlWarning(this) << QString::fromStdString(error.message());
    }
}

}  // namespace plotwright::ui
