/*
 * Adds calculator runs to the current job as lines, or updates the line that was reopened, and can
 * take the last such change back once. `bind` marks a line as reopened, and `record` then
 * overwrites that line if it is still in the current job and has the same calculator key, or else
 * appends a new one. Jobs are held by the model: each change copies the job, edits the copy and
 * hands it back through `putJob`. A binding ends when another job becomes current or its line
 * disappears. The free functions handle keyed texts, the unit mark and the titles and labels of
 * lines.
 */
#include "ui/job_link.h"

#include <QUuid>
#include <algorithm>
#include <cmath>

#include "calculators/catalog.h"
#include "storage/job_totals.h"
#include "ui/local_data_model.h"
#include "ui/screen_errors.h"

namespace plotwright::ui {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Figures as a person would write them: 0.9999999999999999 yd³ (0.8333… × 1.2) is kept as 1.
void tidy(std::optional<double>& value) {
    // Empty and non-finite figures pass through untouched; others keep six decimals, so 2.00000049
    // becomes 2.
    if (value && std::isfinite(*value)) {
        *value = std::round(*value * 1e6) / 1e6;
    }
}

// The pointer refers to the model's own job, so callers that edit take a copy first. Null when
// there is no model or no job with this id.
const storage::Job* jobOf(const LocalDataModel* model, const std::string& id) {
    if (model == nullptr) {
        return nullptr;
    }
    for (const auto& job : model->data().jobs()) {
        if (job->id == id) {
            return job.get();
        }
    }
    return nullptr;
}

}  // namespace

// The first match wins if a key occurs twice. A missing key gives nullopt, which differs from a
// key stored with an empty text.
std::optional<std::string> keyedText(const storage::KeyedTexts& texts, std::string_view key) {
    for (const auto& [k, text] : texts) {
        if (k == key) {
            return text;
        }
    }
    return std::nullopt;
}

// Only metric leaves a mark; `typedUnits` reads a missing mark as US customary, so the two must
// change together.
void noteTypedUnits(storage::KeyedTexts& texts, core::UnitSystem system) {
    if (system == core::UnitSystem::metric) {
        texts.emplace_back("units", "metric");
    }
}

core::UnitSystem typedUnits(const storage::KeyedTexts& texts) {
    return keyedText(texts, "units") == std::string("metric") ? core::UnitSystem::metric
                                                              : core::UnitSystem::usCustomary;
}

std::string jobLineTitle(std::string_view calculatorKey) {
    if (calculatorKey == "landscape.material-estimate") {
        return "Material estimate";
    }
    if (calculatorKey == storage::irrigationRunKey) {
        return "Irrigation run";
    }
    // Reached only by keys not named above; a key the catalog doesn't know becomes its own title.
    if (const auto entry = calculators::findCalculatorByKey(calculatorKey)) {
        return entry->calculator->title;
    }
    return std::string(calculatorKey);
}

std::string defaultJobLineLabel(const storage::Job& job, std::string_view calculatorKey) {
    const std::string title = jobLineTitle(calculatorKey);
    // Starts at one more than the lines of this calculator. If "Irrigation run 1" was removed and
    // "Irrigation run 2" remains, the count gives 2, which is taken, so the label ends in 3.
    std::size_t n = 1 + static_cast<std::size_t>(
                            std::count_if(job.lines.begin(), job.lines.end(), [&](const auto& l) {
                                return l.calculatorKey == calculatorKey;
                            }));
    // A line removed earlier may have left a later number in use.
    const auto taken = [&](const std::string& label) {
        return std::any_of(job.lines.begin(), job.lines.end(),
                           [&](const auto& l) { return l.label == label; });
    };
    while (taken(title + " " + std::to_string(n))) {
        ++n;
    }
    return title + " " + std::to_string(n);
}

std::string newJobItemId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

JobLink::JobLink(QObject* parent) : QObject(parent) {}

void JobLink::setModel(LocalDataModel* model) {
    if (model_ == model) {
        return;
    }
    // Without this the former model would go on calling `followCurrentJob`.
    QObject::disconnect(watching_);
    model_ = model;
    if (model_ != nullptr) {
        watching_ = connect(model_, &LocalDataModel::currentJobChanged, this,
                            &JobLink::followCurrentJob);
    }
    // The binding and the undo hold ids of jobs in the former model, so neither may outlive the
    // change.
    unbind();
    dropUndo();
}

void JobLink::followCurrentJob() {
    // Another job became current: the reopened line belongs to the one before.
    if (bound_ && (model_ == nullptr || model_->currentJobId().toStdString() != bound_->jobId)) {
        unbind();
    }
    // Also covers the same job staying current while the bound line was removed from it.
    if (bound_ && findLine(bound_->jobId, bound_->lineId) == nullptr) {
        unbind();
    } else if (bound_) {
        emit boundChanged();  // its label may have changed
    }
}

QString JobLink::boundText() const {
    if (!bound_) {
        return {};
    }
    const storage::Job* job = jobOf(model_, bound_->jobId);
    const storage::JobLine* line = findLine(bound_->jobId, bound_->lineId);
    if (job == nullptr || line == nullptr) {
        return {};
    }
    return QStringLiteral("Calculating updates “%1” in %2.").arg(qs(line->label), qs(job->name));
}

std::optional<std::string> JobLink::boundLineId() const {
    return bound_ ? std::optional(bound_->lineId) : std::nullopt;
}

const storage::JobLine* JobLink::findLine(const std::string& jobId,
                                          const std::string& lineId) const {
    const storage::Job* job = jobOf(model_, jobId);
    if (job == nullptr) {
        return nullptr;
    }
    const auto found = std::find_if(job->lines.begin(), job->lines.end(),
                                    [&](const auto& line) { return line.id == lineId; });
    return found == job->lines.end() ? nullptr : &*found;
}

void JobLink::record(storage::JobLine line) {
    if (model_ == nullptr || !model_->ready()) {
        return;
    }
    const auto current = model_->currentJob();
    if (!current) {
        return;
    }
    for (auto* figure : {&line.summary.quantity, &line.summary.packages, &line.summary.weightLb,
                         &line.summary.costUsd, &line.summary.endPressurePsi}) {
        tidy(*figure);
    }
    storage::Job job = *current;
    const storage::Instant now = storage::systemNow();
    std::optional<storage::JobLine> previous;
    // `end()` stands for "no line to update", so an unbound link falls through to adding.
    auto at = job.lines.end();
    if (bound_ && bound_->jobId == job.id) {
        at = std::find_if(job.lines.begin(), job.lines.end(),
                          [&](const auto& l) { return l.id == bound_->lineId; });
    }
    // A reopened line of another calculator is not overwritten; the run is added as a new line
    // instead.
    if (at != job.lines.end() && at->calculatorKey == line.calculatorKey) {
        // Must be copied before the line is overwritten, since `undo` puts it back whole. Left
        // empty for an added line, which tells `undo` to erase it.
        previous = *at;
        // Identity, label, note and creation time stay with the stored line; the rest comes from
        // the new run.
        line.id = at->id;
        line.label = at->label;
        line.note = at->note;
        line.created = at->created;
        line.updated = now;
        *at = line;
    } else {
        unbind();
        line.id = newJobItemId();
        line.label = defaultJobLineLabel(job, line.calculatorKey);
        line.created = now;
        line.updated = now;
        job.lines.push_back(line);
    }
    // On failure the method returns before `undo_` is replaced, so an earlier undo stays
    // available.
    if (const auto failure = guarded("Adding a line to a job", [&] { model_->putJob(job); })) {
        emit recorded(QStringLiteral("Not added to %1: %2").arg(qs(job.name), failure->message),
                      false);
        return;
    }
    undo_ = Undo{job.id, line.id, previous};
    emit undoChanged();
    emit recorded(previous ? QStringLiteral("Updated “%1” in %2.").arg(qs(line.label), qs(job.name))
                           : QStringLiteral("Added “%1” to %2.").arg(qs(line.label), qs(job.name)),
                  true);
}

void JobLink::bind(const std::string& jobId, const std::string& lineId) {
    bound_ = Bound{jobId, lineId};
    emit boundChanged();
}

void JobLink::unbind() {
    if (bound_) {
        bound_.reset();
        emit boundChanged();
    }
}

void JobLink::undo() {
    if (!undo_ || model_ == nullptr) {
        return;
    }
    // Copied first because `dropUndo` clears `undo_`. Dropping it before the work makes each undo
    // usable once, even if nothing can be restored.
    const Undo taken = *undo_;
    dropUndo();
    const storage::Job* found = jobOf(model_, taken.jobId);
    if (found == nullptr) {
        return;
    }
    // Starts from the job as it is now, not as it was at the run, so later changes to other lines
    // survive.
    storage::Job job = *found;
    const auto at = std::find_if(job.lines.begin(), job.lines.end(),
                                 [&](const auto& l) { return l.id == taken.lineId; });
    if (at == job.lines.end()) {
        return;
    }
    if (taken.previous) {
        *at = *taken.previous;
    } else {
        if (bound_ && bound_->lineId == taken.lineId) {
            unbind();
        }
        job.lines.erase(at);
    }
    loggingFailures("Taking back a job line", [&] { model_->putJob(job); });
}

void JobLink::dropUndo() {
    if (undo_) {
        undo_.reset();
        emit undoChanged();
    }
}

}  // namespace plotwright::ui
