/*
 * Presents the current job as a list of rows plus ready-made total texts, and turns each edit into
 * a write of the whole job. An edit copies the held job, changes the copy and hands it to the
 * local data model; the held job itself is not altered. When the current job or the units change,
 * refresh takes the new job, rebuilds the totals and lets the lines model work out which rows
 * differ. Removing a line or deleting the job leaves a single undo, replaced by the next one.
 */
#include "ui/job_sheet_view_model.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <sstream>

#include "calculators/catalog.h"
#include "storage/job_csv.h"
#include "storage/job_totals.h"
#include "ui/job_pdf.h"
#include "ui/pdf_report.h"
#include "ui/screen_errors.h"

namespace plotwright::ui {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

const std::vector<storage::JobLine>& linesOf(const storage::Job* job) {
    // A shared empty list lets a missing job be compared like one without lines; being static, it
    // outlives the returned reference.
    static const std::vector<storage::JobLine> none;
    return job ? job->lines : none;
}

// True when both lists have the same ids in the same order once one position in each is stepped
// over. With a = A, B, C, aSkip 1, and b = A, C, nothing skipped: A meets A, B is passed over, C
// meets C, and both end together.
bool sameIds(const std::vector<storage::JobLine>& a, std::size_t aSkip,
             const std::vector<storage::JobLine>& b, std::size_t bSkip) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        if (i == aSkip) {
            ++i;
            continue;
        }
        if (j == bSkip) {
            ++j;
            continue;
        }
        // One list ending before the other counts as a difference, so lists of unequal length
        // match only through a skip.
        if (i >= a.size() || j >= b.size() || a[i].id != b[j].id) {
            return false;
        }
        ++i;
        ++j;
    }
    return true;
}

// The largest std::size_t, which no position reaches; passed as a skip it skips nothing.
constexpr std::size_t none = static_cast<std::size_t>(-1);

}  // namespace

JobLinesModel::JobLinesModel(QObject* parent) : QAbstractListModel(parent) {}

int JobLinesModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a row asking for children, and a flat list has none.
    return parent.isValid() || !job_ ? 0 : static_cast<int>(job_->lines.size());
}

// Figures are worked out from the line's summary on every read, in the model's present units;
// nothing is cached, so a unit change needs only new reads.
QVariant JobLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const storage::JobLine& line = job_->lines[static_cast<std::size_t>(index.row())];
    switch (role) {
        case LineIdRole:
            return qs(line.id);
        case Qt::DisplayRole:
        case LabelRole:
            return qs(line.label);
        case NoteRole:
            return qs(line.note);
        case CalculatorRole:
            return qs(storage::jobLineCalculatorTitle(line));
        case QuantityRole:
            return qs(storage::jobLineFigures(line.summary, units_).quantity);
        case PackagesRole:
            return qs(storage::jobLineFigures(line.summary, units_).packages);
        case WeightRole: {
            const auto figures = storage::jobLineFigures(line.summary, units_);
            // Without a weight the text is empty, not a unit on its own.
            return figures.weightLb.empty() ? QString()
                                            : qs(figures.weightLb + " " + figures.weightUnit);
        }
        case CostRole:
            return qs(storage::jobLineFigures(line.summary, units_).costUsd);
        case RunFiguresRole: {
            if (line.calculatorKey != storage::irrigationRunKey) {
                return QString();
            }
            // The run is given an empty label, and the cut assumes that the separator after it is
            // three characters long; changing that text in runFiguresText means changing the count
            // here.
            return qs(storage::runFiguresText(
                          {std::string(), line.summary.endPressurePsi, line.summary.warning},
                          units_))
                .remove(0, 3);  // without the empty label's separator
        }
        default:
            return {};
    }
}

QHash<int, QByteArray> JobLinesModel::roleNames() const {
    return {{LineIdRole, "lineId"},     {LabelRole, "label"},       {NoteRole, "note"},
            {CalculatorRole, "calculator"}, {QuantityRole, "quantity"}, {PackagesRole, "packages"},
            {WeightRole, "weight"},     {CostRole, "cost"},         {RunFiguresRole, "runFigures"}};
}

// Looks for the smallest change that explains the new job, in this order: same lines in place, one
// removed, one inserted, one moved, otherwise a full reset. Lines are matched by id. The narrower
// signals let a view keep its other rows, and job_ is swapped between each begin and end call, as
// Qt requires for row changes.
void JobLinesModel::setJob(std::shared_ptr<const storage::Job> next) {
    if (next == job_) {
        return;
    }
    const auto& before = linesOf(job_.get());
    const auto& after = linesOf(next.get());
    // Reports one span from the first to the last differing row, including equal rows between: if
    // rows 1 and 4 differ, 1 to 4 are announced. Call it only after job_ is replaced, because
    // views may read the new values during the signal.
    const auto changedRows = [&](std::size_t from, std::size_t to) {
        // Rows whose line is not the same as before, between from and to.
        int first = -1;
        int last = -1;
        for (std::size_t i = from; i < to && i < after.size(); ++i) {
            if (!(i < before.size() && before[i] == after[i])) {
                first = first < 0 ? static_cast<int>(i) : first;
                last = static_cast<int>(i);
            }
        }
        if (first >= 0) {
            emit dataChanged(index(first), index(last));
        }
    };

    if (before.size() == after.size() && sameIds(before, none, after, none)) {
        // `before` refers to lines inside the old job, which replacing job_ could otherwise
        // destroy.
        const auto held = job_;  // before's lines stay alive while compared
        job_ = std::move(next);
        changedRows(0, after.size());
        return;
    }
    // The first position where the two orders differ.
    std::size_t k = 0;
    while (k < before.size() && k < after.size() && before[k].id == after[k].id) {
        ++k;
    }
    // If a single line was removed, it stood where the orders first differ: A, B, C becoming A, C
    // gives k = 1, and skipping B leaves the same ids.
    if (after.size() + 1 == before.size() && sameIds(before, k, after, none)) {
        beginRemoveRows(QModelIndex(), static_cast<int>(k), static_cast<int>(k));
        const auto held = job_;
        job_ = std::move(next);
        endRemoveRows();
        return;
    }
    // The reverse case: A, C becoming A, B, C gives k = 1, the row at which B appears.
    if (after.size() == before.size() + 1 && sameIds(before, none, after, k)) {
        beginInsertRows(QModelIndex(), static_cast<int>(k), static_cast<int>(k));
        job_ = std::move(next);
        endInsertRows();
        return;
    }
    if (after.size() == before.size() && !after.empty()) {
        // Trims the equal ids at both ends; a single move must have happened between the two
        // positions left. A, B, C, D becoming A, C, D, B leaves 1 and 3.
        std::size_t first = 0;
        while (first < after.size() && before[first].id == after[first].id) {
            ++first;
        }
        std::size_t last = after.size() - 1;
        while (last > first && before[last].id == after[last].id) {
            --last;
        }
        // One line moved from `from` to `to`: the rest keep their order.
        for (const auto& [from, to] : {std::pair{first, last}, std::pair{last, first}}) {
            // Tries the move on pointers, so no line is copied. Taking 1 to 3 covers a line moved
            // down, as B above; taking 3 to 1 covers one moved up, as in A, D, B, C.
            std::vector<const storage::JobLine*> moved;
            for (const auto& line : before) {
                moved.push_back(&line);
            }
            const auto* line = moved[from];
            moved.erase(moved.begin() + static_cast<std::ptrdiff_t>(from));
            moved.insert(moved.begin() + static_cast<std::ptrdiff_t>(to), line);
            const bool matches = std::equal(
                moved.begin(), moved.end(), after.begin(),
                [](const storage::JobLine* a, const storage::JobLine& b) { return a->id == b.id; });
            if (!matches) {
                // When neither direction yields the new order, the loop ends and the reset below
                // takes over.
                continue;
            }
            const int f = static_cast<int>(from);
            const int t = static_cast<int>(to);
            // Qt names the row before which the moved row lands, counted before the move.
            if (beginMoveRows(QModelIndex(), f, f, QModelIndex(), t > f ? t + 1 : t)) {
                const auto held = job_;
                job_ = std::move(next);
                endMoveRows();
                // Every position between the two ends now holds another line, so the rows of that
                // span are compared and announced as well.
                changedRows(std::min(from, to), std::max(from, to) + 1);
                return;
            }
        }
    }
    // Covers whatever is no single step, such as switching to another job.
    beginResetModel();
    job_ = std::move(next);
    endResetModel();
}

void JobLinesModel::setUnits(core::UnitSystem units) {
    if (units == units_) {
        return;
    }
    // The lines stay equal when the units change, so setJob would find nothing to announce; the
    // reset makes views read every figure again.
    beginResetModel();
    units_ = units;
    endResetModel();
}

JobSheetViewModel::JobSheetViewModel(QObject* parent) : QObject(parent), lines_(this) {}

void JobSheetViewModel::setLocal(LocalDataModel* local) {
    if (local_ == local) {
        return;
    }
    // The old connections go first, or the previous data model would go on driving this page.
    for (const auto& connection : connections_) {
        QObject::disconnect(connection);
    }
    connections_.clear();
    local_ = local;
    if (local_ != nullptr) {
        connections_.push_back(connect(local_, &LocalDataModel::currentJobChanged, this,
                                       &JobSheetViewModel::refresh));
        connections_.push_back(connect(local_, &LocalDataModel::unitSystemChanged, this, [this] {
            // Forgetting the job gets past the early return in refresh, which would otherwise see
            // the same pointer and keep the old texts.
            job_.reset();  // the same job, every figure in the other units
            refresh();
        }));
        connections_.push_back(
            connect(local_, &LocalDataModel::statusChanged, this, &JobSheetViewModel::readyChanged));
    }
    emit localChanged();
    emit readyChanged();
    refresh();
}

void JobSheetViewModel::refresh() {
    auto next = local_ ? local_->currentJob() : nullptr;
    // Only an unchanged, existing job ends here. Without a job the rest still runs, so the old
    // rows and totals are cleared and jobChanged is emitted.
    if (next == job_ && next) {
        return;
    }
    job_ = next;
    const core::UnitSystem units = local_ ? local_->units() : core::UnitSystem::usCustomary;
    // Set before the job, so that views reading the new rows get them in the right units.
    lines_.setUnits(units);
    lines_.setJob(job_);
    totalLines_.clear();
    grandTotal_.clear();
    if (job_) {
        const storage::JobTotals totals = storage::jobTotals(*job_);
        for (const auto& group : totals.groups) {
            totalLines_.append(qs(storage::totalGroupText(group, units)));
        }
        for (const auto& run : totals.runs) {
            totalLines_.append(qs(storage::runFiguresText(run, units)));
        }
        grandTotal_ = qs(storage::grandTotalText(totals));
    }
    emit jobChanged();
}

QString JobSheetViewModel::jobName() const {
    return job_ ? qs(job_->name) : QString();
}

QString JobSheetViewModel::details() const {
    if (!job_) {
        return {};
    }
    QStringList parts;
    if (!job_->client.empty()) {
        parts.append(QStringLiteral("Client: ") + qs(job_->client));
    }
    if (!job_->site.empty()) {
        parts.append(QStringLiteral("Site: ") + qs(job_->site));
    }
    return parts.join(QStringLiteral(" · "));
}

QString JobSheetViewModel::notes() const {
    return job_ ? qs(job_->notes) : QString();
}

QString JobSheetViewModel::fileStem() const {
    return fileStemOf(jobName());
}

// Makes a lower-case file name from a job name: "Smith Backyard #2" gives "job-smith-backyard-2".
// Each run of other characters becomes one dash, added only when a letter or digit follows, so the
// result never ends in a dash. A name without letters or digits gives just "job".
QString JobSheetViewModel::fileStemOf(const QString& name) {
    QString stem = QStringLiteral("job");
    bool gap = true;
    for (const QChar c : name.toLower()) {
        if (c.isLetterOrNumber()) {
            if (gap) {
                stem += QLatin1Char('-');
            }
            stem += c;
            gap = false;
        } else {
            gap = true;
        }
        // Checked after each character; a dash and a letter added together at 59 give 61, the
        // longest possible result.
        if (stem.size() >= 60) {
            break;
        }
    }
    return stem;
}

// Stores an edited copy of the job. Empty means it was stored, otherwise the text says why not;
// `context` names the action for guarded.
QString JobSheetViewModel::put(const storage::Job& job, const char* context) {
    if (!ready()) {
        return QString::fromUtf8(storageNotReadyMessage);
    }
    if (const auto failure = guarded(context, [&] { local_->putJob(job); })) {
        return failure->message;
    }
    return {};
}

QString JobSheetViewModel::setLabel(int row, const QString& label) {
    if (!job_ || row < 0 || row >= count()) {
        return {};
    }
    const std::string text = label.trimmed().toStdString();
    storage::Job job = *job_;
    auto& line = job.lines[static_cast<std::size_t>(row)];
    // A blank label is ignored and the old one stays; this returns the same empty text as a
    // successful change, so the caller shows no message.
    if (text.empty() || text == line.label) {
        return {};
    }
    line.label = text;
    return put(job, "Renaming a job line");
}

QString JobSheetViewModel::setNote(int row, const QString& note) {
    if (!job_ || row < 0 || row >= count()) {
        return {};
    }
    storage::Job job = *job_;
    auto& line = job.lines[static_cast<std::size_t>(row)];
    // Compared untrimmed, and an empty note is accepted, which is how a note is cleared.
    if (line.note == note.toStdString()) {
        return {};
    }
    line.note = note.toStdString();
    return put(job, "Changing a job line's note");
}

void JobSheetViewModel::moveLine(int from, int to) {
    if (!job_ || from < 0 || to < 0 || from >= count() || to >= count() || from == to) {
        return;
    }
    storage::Job job = *job_;
    storage::JobLine moving = std::move(job.lines[static_cast<std::size_t>(from)]);
    job.lines.erase(job.lines.begin() + from);
    // `to` is the line's final position, because the line is taken out first: in A, B, C, moving 0
    // to 2 leaves B, C and then inserts at 2, giving B, C, A.
    job.lines.insert(job.lines.begin() + to, std::move(moving));
    put(job, "Moving a job line");
}

void JobSheetViewModel::removeLine(int row) {
    if (!job_ || row < 0 || row >= count() || !ready()) {
        return;
    }
    storage::Job job = *job_;
    // Copied before the erase, for the undo and its message.
    const storage::JobLine removed = job.lines[static_cast<std::size_t>(row)];
    job.lines.erase(job.lines.begin() + row);
    if (!put(job, "Removing a job line").isEmpty()) {
        return;
    }
    // Recorded only once the removal is stored, so a failed attempt leaves any earlier undo as it
    // was.
    undo_ = Undo{removed, std::nullopt, job.id, static_cast<std::size_t>(row), false};
    emit undoOffered(QStringLiteral("Removed “%1”").arg(qs(removed.label)));
}

void JobSheetViewModel::deleteJob() {
    if (!job_ || !ready()) {
        return;
    }
    // A full copy taken before removal, since undo needs every line and detail to bring the job
    // back.
    const storage::Job deleted = *job_;
    const auto& jobs = local_->data().jobs();
    const auto at = std::find_if(jobs.begin(), jobs.end(),
                                 [&](const auto& job) { return job->id == deleted.id; });
    // Found while the job is still in the list; it is the place undo returns it to.
    const auto position = static_cast<std::size_t>(at - jobs.begin());
    local_->removeJob(qs(deleted.id));
    undo_ = Undo{std::nullopt, deleted, deleted.id, position, true};
    emit undoOffered(QStringLiteral("Deleted job %1").arg(qs(deleted.name)));
}

void JobSheetViewModel::undo() {
    if (!undo_ || local_ == nullptr) {
        return;
    }
    const Undo taken = std::move(*undo_);
    // Cleared before anything is attempted, so one undo cannot run twice.
    undo_.reset();
    if (taken.job) {
        loggingFailures("Bringing back a job", [&] { local_->insertJob(taken.position, *taken.job); });
        if (taken.wasCurrent) {
            // The job must be back in the data before it can be chosen as current again.
            local_->setCurrentJob(qs(taken.jobId));
        }
        return;
    }
    // Looked up by id rather than taken from job_, because another job may have become current
    // since the removal.
    const auto found = local_->data().findJob(taken.jobId);
    if (!found || !taken.line) {
        return;
    }
    storage::Job job = *found;
    // A line with that id already in the job makes the undo a no-op, so ids stay unique within it.
    if (std::any_of(job.lines.begin(), job.lines.end(),
                    [&](const auto& line) { return line.id == taken.line->id; })) {
        return;
    }
    // The job may have become shorter meanwhile: a line removed from position 5 of a job that now
    // has 3 lines goes to the end, at 3.
    const std::size_t at = std::min(taken.position, job.lines.size());
    job.lines.insert(job.lines.begin() + static_cast<std::ptrdiff_t>(at), *taken.line);
    loggingFailures("Bringing back a job line", [&] { local_->putJob(job); });
}

void JobSheetViewModel::dropUndo() {
    undo_.reset();
}

QVariantMap JobSheetViewModel::lineAt(int row) const {
    if (!job_ || row < 0 || row >= count()) {
        return {};
    }
    const storage::JobLine& line = job_->lines[static_cast<std::size_t>(row)];
    const auto entry = calculators::findCalculatorByKey(line.calculatorKey);
    const auto& sections = calculators::sections();
    // The difference of two pointers gives the index, which works only because entry->section
    // points into the list returned by sections(). An unknown calculator gives -1 and an empty
    // section key.
    const int section = entry ? static_cast<int>(entry->section - sections.data()) : -1;
    return {{QStringLiteral("jobId"), qs(job_->id)},
            {QStringLiteral("sectionIndex"), section},
            {QStringLiteral("lineId"), qs(line.id)},
            {QStringLiteral("calculatorKey"), qs(line.calculatorKey)},
            {QStringLiteral("sectionKey"), entry ? qs(entry->section->key) : QString()}};
}

// Writes CSV for that format and a PDF for any other value, on Letter when asked for and on A4
// otherwise. The returned text reports success or failure; it is empty only without a job.
QString JobSheetViewModel::exportJob(const QUrl& file, int format) const {
    if (!job_) {
        return {};
    }
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    const QString name = QFileInfo(path).fileName();
    bool written = false;
    if (format == static_cast<int>(ExportFormat::csv)) {
        std::ostringstream text;
        storage::writeJobCsv(text, *job_);
        const std::string bytes = text.str();
        QSaveFile out(path);
        // QSaveFile replaces the target only on commit, which is reached only when every byte was
        // written; a failed open or a short write leaves an existing file untouched.
        written = out.open(QIODevice::WriteOnly) &&
                  out.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                      static_cast<qint64>(bytes.size()) &&
                  out.commit();
    } else {
        written = writeJobEstimatePdf(
            path, *job_,
            format == static_cast<int>(ExportFormat::pdfLetter) ? QPageSize::Letter : QPageSize::A4,
            QDateTime::currentDateTime(),
            local_ ? local_->units() : core::UnitSystem::usCustomary);
    }
    // Both texts go in through one arg call, so a "%2" inside a job's name is not mistaken for the
    // place of the file name.
    return written ? QStringLiteral("Exported %1 to %2.").arg(qs(job_->name), name)
                   : QStringLiteral("Export failed: %1 could not be written.").arg(path);
}

}  // namespace plotwright::ui
