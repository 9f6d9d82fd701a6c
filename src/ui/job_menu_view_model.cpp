/*
 * Answers the job menu's property reads straight from the attached controller and keeps no job
 * state here, so a read always reflects the controller's present data. Edits build or copy a whole
 * Job, hand it to putJob and return a text for the dialog, empty when the job was stored. The
 * controller's signals are turned into this class's own in controllerAttached, which is how the
 * menu learns that its values must be read again. Without a controller the getters still give
 * usable values, such as "No job", 0 or -1.
 */
#include "ui/job_menu_view_model.h"

#include "core/number_text.h"
#include "ui/job_link.h"
#include "ui/screen_errors.h"

namespace plotwright::ui {

namespace {

std::string trimmed(const QString& text) {
    return std::string(core::trimWhiteSpace(text.toStdString()));
}

}  // namespace

JobMenuViewModel::JobMenuViewModel(QObject* parent) : ScopedViewModel(parent) {}

QString JobMenuViewModel::currentName() const {
    const auto job = controller() ? controller()->currentJob() : nullptr;
    return job ? QString::fromStdString(job->name) : QStringLiteral("No job");
}

bool JobMenuViewModel::hasCurrent() const {
    return controller() != nullptr && controller()->currentJob() != nullptr;
}

int JobMenuViewModel::currentLines() const {
    const auto job = controller() ? controller()->currentJob() : nullptr;
    return job ? static_cast<int>(job->lines.size()) : 0;
}

QStringList JobMenuViewModel::jobNames() const {
    QStringList names;
    if (controller() != nullptr) {
        for (const auto& job : controller()->data().jobs()) {
            names.append(QString::fromStdString(job->name));
        }
    }
    return names;
}

// Walks the same list in the same order as jobNames, so the result can select an entry there.
// Gives -1 without a controller, without a current job, or when no job carries the current id.
int JobMenuViewModel::currentIndex() const {
    if (controller() == nullptr) {
        return -1;
    }
    const auto& jobs = controller()->data().jobs();
    const auto& id = controller()->data().currentJobId();
    // Testing `id` in the loop condition ends the loop at once when no job is current, so `*id` is
    // never read empty.
    for (std::size_t i = 0; id && i < jobs.size(); ++i) {
        if (jobs[i]->id == *id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool JobMenuViewModel::ready() const {
    return controller() != nullptr && controller()->ready();
}

// Both returns hold the same four keys, so the dialog can read each one without testing for it.
QVariantMap JobMenuViewModel::currentDetails() const {
    const auto job = controller() ? controller()->currentJob() : nullptr;
    if (!job) {
        return {{QStringLiteral("name"), QString()},
                {QStringLiteral("client"), QString()},
                {QStringLiteral("site"), QString()},
                {QStringLiteral("notes"), QString()}};
    }
    return {{QStringLiteral("name"), QString::fromStdString(job->name)},
            {QStringLiteral("client"), QString::fromStdString(job->client)},
            {QStringLiteral("site"), QString::fromStdString(job->site)},
            {QStringLiteral("notes"), QString::fromStdString(job->notes)}};
}

QString JobMenuViewModel::createJob(const QString& name, const QString& client,
                                    const QString& site, const QString& notes) {
    if (!ready()) {
        return QString::fromUtf8(storageNotReadyMessage);
    }
    // Tested after trimming, so a name of spaces alone is refused too.
    if (trimmed(name).empty()) {
        return QStringLiteral("Enter a name for the job.");
    }
    storage::Job job;
    job.id = newJobItemId();
    job.name = trimmed(name);
    job.client = trimmed(client);
    job.site = trimmed(site);
    job.notes = notes.toStdString();
    job.created = storage::systemNow();
    if (const auto failure = guarded("Creating a job", [&] { controller()->putJob(job); })) {
        return failure->message;
    }
    // Reached only when guarded reported no failure, so a job that could not be stored is not made
    // current.
    controller()->setCurrentJob(QString::fromStdString(job.id));
    return {};
}

QString JobMenuViewModel::editCurrentJob(const QString& name, const QString& client,
                                         const QString& site, const QString& notes) {
    if (!ready()) {
        return QString::fromUtf8(storageNotReadyMessage);
    }
    const auto current = controller()->currentJob();
    if (!current) {
        return createJob(name, client, site, notes);
    }
    if (trimmed(name).empty()) {
        return QStringLiteral("Enter a name for the job.");
    }
    // Starting from a copy keeps the id, the creation time and the lines; only the four texts
    // below are replaced.
    storage::Job job = *current;
    job.name = trimmed(name);
    job.client = trimmed(client);
    job.site = trimmed(site);
    job.notes = notes.toStdString();
    if (const auto failure = guarded("Changing a job", [&] { controller()->putJob(job); })) {
        return failure->message;
    }
    return {};
}

void JobMenuViewModel::switchTo(int index) {
    if (controller() == nullptr) {
        return;
    }
    const auto& jobs = controller()->data().jobs();
    // An index outside the list, such as a menu's -1 for no choice, changes nothing.
    if (index >= 0 && index < static_cast<int>(jobs.size())) {
        controller()->setCurrentJob(QString::fromStdString(jobs[static_cast<std::size_t>(index)]->id));
    }
}

void JobMenuViewModel::closeJob() {
    if (controller() != nullptr) {
        controller()->setCurrentJob(QString());
    }
}

void JobMenuViewModel::controllerAttached() {
    watch(&LocalDataModel::jobsChanged, [this] {
        emit jobsChanged();
        emit currentChanged();  // its position may have moved
    });
    watch(&LocalDataModel::currentJobChanged, [this] { emit currentChanged(); });
    watch(&LocalDataModel::statusChanged, [this] { emit storageChanged(); });
    // Values read before attaching came from no controller, so each group is announced once here
    // without waiting for a change.
    emit jobsChanged();
    emit currentChanged();
    emit storageChanged();
}

}  // namespace plotwright::ui
