/*
 * Runs the calculators of one catalog section: picking one, filling its form, computing, and
 * passing the outcome to the history and the job. Selection goes through loadCalculator(), which
 * reloads the fields and clears the outcome, so code that restores saved texts loads first and
 * fills in afterwards. fieldUnits_ is the unit system the field texts are written in, and
 * calculate() reads them in it. Result texts are rendered on demand with the controller's decimals
 * and units, or with the defaults of an empty document before a controller is attached. After
 * that, changes in the controller's settings drive visibilityPass() and followUnits().
 */
#include "ui/calculator_workbench_view_model.h"

#include <QFileInfo>

#include <algorithm>

#include "calculators/form_reading.h"
#include "core/units.h"
#include "storage/local_data.h"
#include "storage/recorded_calculation.h"
#include "ui/clipboard.h"
#include "ui/pdf_report.h"

namespace plotwright::ui {

namespace {

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

QStringList qTexts(const std::vector<std::string>& texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const auto& text : texts) {
        list.append(qText(text));
    }
    return list;
}

// Everything needed to reopen a form exactly, and what the job sheet shows of it.
storage::JobLine formJobLine(const calculators::CalculatorDefinition& entry,
                             const std::vector<std::string>& texts,
                             const core::CalculationResult& result,
                             const storage::RecordedCalculation& record) {
    storage::JobLine line;
    line.calculatorKey = entry.key;
    // Texts pair with inputs by position, up to the shorter list, but are stored under the input's
    // key. openJobLine() looks them up by that key, so a reordered form still gets the right
    // texts.
    for (std::size_t i = 0; i < entry.inputs.size() && i < texts.size(); ++i) {
        line.fields.emplace_back(entry.inputs[i].key, texts[i]);
    }
    line.summary.result = record.result;
    line.summary.quantity = result.quantity.value();
    line.summary.unit = std::string(core::symbolOf(result.quantity.unit()));
    line.summary.inputs = record.inputs;
    line.summary.formula = record.formula;
    line.summary.steps = record.steps;
    return line;
}

// Supplies decimals and units while no controller is attached. It is built on the first call and
// never modified.
const storage::LocalData& defaultDocument() {
    static const storage::LocalData document;
    return document;
}

}  // namespace

CalculatorWorkbenchViewModel::CalculatorWorkbenchViewModel(QObject* parent)
    : ScopedViewModel(parent), fields_(this), job_(this) {}

// Null means no section is chosen, which is how index -1 from setSectionKey() reads. The pointer
// refers into the catalog's own list, so it can be compared with the section that a catalog lookup
// returns.
const calculators::CalculatorSection* CalculatorWorkbenchViewModel::section() const {
    const auto& all = calculators::sections();
    if (sectionIndex_ < 0 || sectionIndex_ >= static_cast<int>(all.size())) {
        return nullptr;
    }
    return &all[static_cast<std::size_t>(sectionIndex_)];
}

// The index is checked against the current section on each call because setSectionIndex()
// announces the new section before it loads a calculator. In between, an index left from a longer
// section may be out of range, and this then gives null.
const calculators::CalculatorDefinition* CalculatorWorkbenchViewModel::chosen() const {
    const auto* current = section();
    if (current == nullptr || selectedCalculator_ < 0 ||
        selectedCalculator_ >= static_cast<int>(current->calculators.size())) {
        return nullptr;
    }
    return &current->calculators[static_cast<std::size_t>(selectedCalculator_)];
}

QString CalculatorWorkbenchViewModel::sectionKey() const {
    return section() ? qText(section()->key) : QString();
}

void CalculatorWorkbenchViewModel::setSectionKey(const QString& key) {
    const auto& all = calculators::sections();
    const auto* found = calculators::findSectionByKey(key.toStdString());
    // The distance from the start of the catalog list is the index: a match on the third section
    // gives 2. An unknown key gives -1, so no section is chosen.
    setSectionIndex(found == nullptr ? -1 : static_cast<int>(found - all.data()));
}

void CalculatorWorkbenchViewModel::setSectionIndex(int index) {
    if (index == sectionIndex_) {
        return;
    }
    sectionIndex_ = index;
    emit sectionChanged();
    // Starts at the first calculator even if it is hidden; the visibility pass that follows moves
    // on to the first visible one.
    loadCalculator(0);
    visibilityPass();
}

QString CalculatorWorkbenchViewModel::title() const {
    return section() ? qText(section()->title) : QString();
}

QString CalculatorWorkbenchViewModel::description() const {
    return section() ? qText(section()->description) : QString();
}

QString CalculatorWorkbenchViewModel::allHiddenText() const {
    return QStringLiteral("All %1 calculators are hidden. Enable them in Settings.").arg(title());
}

QString CalculatorWorkbenchViewModel::selectedTitle() const {
    return chosen() ? qText(chosen()->title) : QString();
}

QString CalculatorWorkbenchViewModel::selectedKey() const {
    return chosen() ? qText(chosen()->key) : QString();
}

CalculatorWorkbenchViewModel::Screen CalculatorWorkbenchViewModel::screen() const {
    const auto* entry = chosen();
    // The generic form is the fallback, both when nothing is chosen and when the calculator names
    // no dedicated screen.
    if (entry == nullptr || !entry->screen) {
        return Form;
    }
    switch (*entry->screen) {
        case calculators::DedicatedScreen::irrigationRun:
            return IrrigationRun;
        case calculators::DedicatedScreen::materialEstimate:
            return MaterialEstimate;
    }
    return Form;
}

QStringList CalculatorWorkbenchViewModel::visibleTitles() const {
    QStringList titles;
    const auto* current = section();
    for (int index : visibleIndexes_) {
        titles.append(qText(current->calculators[static_cast<std::size_t>(index)].title));
    }
    return titles;
}

bool CalculatorWorkbenchViewModel::ready() const {
    return controller() != nullptr && controller()->ready();
}

// A message from the controller takes precedence over the loading text, so a storage problem is
// shown even while storage is not ready. Without a controller the loading text appears.
QString CalculatorWorkbenchViewModel::statusText() const {
    const QString message = controller() ? controller()->statusMessage() : QString();
    if (!ready() && message.isEmpty()) {
        return QStringLiteral("Loading local storage…");
    }
    return message;
}

int CalculatorWorkbenchViewModel::decimals() const {
    return controller() ? controller()->decimals() : defaultDocument().decimals();
}

core::UnitSystem CalculatorWorkbenchViewModel::units() const {
    return controller() ? controller()->units() : defaultDocument().units();
}

int CalculatorWorkbenchViewModel::decimalsIndex() const {
    return storage::precisionIndex(decimals());
}

QStringList CalculatorWorkbenchViewModel::decimalsLabels() {
    QStringList labels;
    for (int precision : storage::supportedPrecisions) {
        labels.append(QStringLiteral("%1 dp").arg(precision));
    }
    return labels;
}

QString CalculatorWorkbenchViewModel::resultTitle() const {
    return result_ ? qText(result_->title) : QString();
}

// Formatted anew on each read, so a change of decimals or units needs only resultTextChanged, not
// another calculation.
QString CalculatorWorkbenchViewModel::resultText() const {
    return result_ ? qText(result_->formatted(decimals(), units())) : QString();
}

QString CalculatorWorkbenchViewModel::formula() const {
    return result_ ? qText(result_->formula) : QString();
}

QStringList CalculatorWorkbenchViewModel::steps() const {
    return result_ ? qTexts(result_->stepTexts(units())) : QStringList();
}

QStringList CalculatorWorkbenchViewModel::assumptions() const {
    return result_ ? qTexts(result_->assumptions) : QStringList();
}

// Switches the form to a calculator of the current section. An index outside the section changes
// nothing. Typed texts and the shown outcome are lost, even when the same index is loaded again.
void CalculatorWorkbenchViewModel::loadCalculator(int index) {
    const auto* current = section();
    if (current == nullptr || index < 0 || index >= static_cast<int>(current->calculators.size())) {
        return;
    }
    const auto& entry = current->calculators[static_cast<std::size_t>(index)];
    // The unit system is fixed together with the load, so that fieldUnits_ always names the units
    // the new field texts are in.
    fieldUnits_ = units();
    fields_.load(entry.inputs, fieldUnits_);
    const bool moved = selectedCalculator_ != index;
    if (moved) {
        job_.unbind();  // a reopened line belongs to the calculator it came from
    }
    selectedCalculator_ = index;
    // The old outcome is dropped before calculatorChanged goes out, so a listener that reads the
    // result then cannot find one from the previous calculator.
    setOutcome(std::nullopt, std::nullopt);
    emit calculatorChanged();
    if (moved) {
        emit pickerChanged();
    }
}

// The key is looked up in the whole catalog, but a calculator of another section is refused with
// false instead of switching sections. That check also keeps the pointer subtraction below within
// a single list.
bool CalculatorWorkbenchViewModel::loadCalculatorByKey(const QString& key) {
    const auto* current = section();
    const auto found = calculators::findCalculatorByKey(key.toStdString());
    if (current == nullptr || !found || found->section != current) {
        return false;
    }
    loadCalculator(static_cast<int>(found->calculator - current->calculators.data()));
    return true;
}

// Translates a position among the visible calculators into an index in the section. With
// calculator 1 hidden, visibleIndexes_ is {0, 2}, so position 1 loads calculator 2.
void CalculatorWorkbenchViewModel::choosePickerEntry(int position) {
    if (position >= 0 && position < visibleIndexes_.size()) {
        loadCalculator(visibleIndexes_[position]);
    }
}

// Computes the chosen form and, on success, passes the same outcome to the history and the job.
// Calculators without a form are ignored here.
void CalculatorWorkbenchViewModel::calculate() {
    const auto* current = section();
    const auto* entry = chosen();
    if (entry == nullptr || !entry->isForm()) {
        return;
    }
    // One snapshot of the texts serves the calculation, the input lines, the history record and
    // the job line, so all four agree.
    const std::vector<std::string> texts = fields_.texts();
    std::optional<core::CalculationResult> computed;
    if (auto failure = guarded("Calculating " + entry->title, [&] {
            computed = entry->compute(calculators::readFields(*entry, texts, fieldUnits_));
        })) {
        // A failed calculation also removes the earlier result, and nothing is recorded in the
        // history or the job.
        setOutcome(std::nullopt, std::move(failure));
        return;
    }
    // Kept apart from the fields, which can be edited after the calculation; the copied text and
    // the PDF must list the inputs that gave this result.
    resultInputs_ = calculators::inputLines(*entry, texts, fieldUnits_);
    setOutcome(computed, std::nullopt);

    const storage::RecordedCalculation record =
        storage::formRecord(*current, *entry, texts, *computed, decimals(), fieldUnits_);
    if (controller() != nullptr) {
        // The result stands even if it cannot be recorded; the log says why.
        loggingFailures("Recording " + entry->title,
                        [&] { controller()->controller().record(record); });
    }
    shownLine_ = formJobLine(*entry, texts, *computed, record);
    // A bare number does not tell its unit system, so the system is noted beside the texts.
    // openJobLine() gets it back through typedUnits() and converts from it.
    noteTypedUnits(shownLine_->fields, fieldUnits_);
    job_.record(*shownLine_);
}

// Reopens a saved line and returns a message for the user, or an empty string when every input was
// restored. The refusals for a missing line, a missing calculator and a hidden one come before
// anything is loaded, so they leave the current form untouched.
QString CalculatorWorkbenchViewModel::openJobLine(const QString& jobId, const QString& lineId) {
    const auto* current = section();
    const storage::JobLine* line = job_.findLine(jobId.toStdString(), lineId.toStdString());
    if (current == nullptr || line == nullptr) {
        return QStringLiteral("That line is no longer in the job.");
    }
    const auto& entries = current->calculators;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const auto& entry) { return entry.key == line->calculatorKey; });
    if (found == entries.end()) {
        return QStringLiteral("This line's calculator is no longer in %1.").arg(qText(current->title));
    }
    const int index = static_cast<int>(found - entries.begin());
    if (!visibleIndexes_.contains(index)) {
        return QStringLiteral("“%1” is hidden. Show it in Settings to open this line.")
            .arg(qText(found->title));
    }
    loadCalculator(index);
    // The line is copied first: binding may follow a change of the document.
    const storage::JobLine opened = *line;
    QStringList kept;
    const core::UnitSystem typedIn = typedUnits(opened.fields);
    if (found->isForm()) {
        for (std::size_t i = 0; i < found->inputs.size(); ++i) {
            // Each text is converted from the units it was typed in to those of the freshly loaded
            // form. An input the line lacks keeps the value the load gave it, and its label goes
            // into the returned message.
            if (const auto text = keyedText(opened.fields, found->inputs[i].key)) {
                fields_.setText(static_cast<int>(i),
                                qText(calculators::textInUnits(found->inputs[i], *text, typedIn,
                                                               fieldUnits_)));
            } else {
                kept.append(qText(found->inputs[i].label));
            }
        }
    }
    if (found->isForm()) {
        // Binding has to come after loadCalculator(), which unbinds the job when the selection
        // moves; bound earlier, the line would be released again.
        job_.bind(jobId.toStdString(), lineId.toStdString());
    }
    if (kept.isEmpty()) {
        return {};
    }
    return QStringLiteral("Not in the job line, left at the default: %1.")
        .arg(kept.join(QStringLiteral(", ")));
}

// Refills a form from the input lines of a recorded calculation, with the same kind of messages as
// openJobLine() but without binding a job line. The recorded title is needed for the first
// refusal, where the section has no calculator to take a title from.
QString CalculatorWorkbenchViewModel::reuse(const QString& calculatorKey,
                                            const QString& recordedTitle,
                                            const QStringList& inputs) {
    const auto* current = section();
    if (current == nullptr) {
        return {};
    }
    const auto ref = calculators::findCalculatorByKey(calculatorKey.toStdString());
    if (!ref || ref->section != current) {
        return QStringLiteral("“%1” is no longer a calculator of %2.")
            .arg(recordedTitle, qText(current->title));
    }
    const auto* found = ref->calculator;
    const int index = static_cast<int>(found - current->calculators.data());
    if (!visibleIndexes_.contains(index)) {
        return QStringLiteral("“%1” is hidden. Show it in Settings to open this calculation.")
            .arg(qText(found->title));
    }
    loadCalculator(index);
    // A calculator with its own screen has no fields here to fill, so selecting it is all that
    // happens.
    if (!found->isForm()) {
        return {};
    }
    std::vector<std::string> lines;
    for (const auto& line : inputs) {
        lines.push_back(line.toStdString());
    }
    const auto texts = calculators::textsFromInputLines(*found, lines, fieldUnits_);
    QStringList kept;
    // The texts match the inputs by position. An entry without a value means no recorded line
    // supplied that input, which then stays at its default and is named in the message.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i]) {
            fields_.setText(static_cast<int>(i), qText(*texts[i]));
        } else {
            kept.append(qText(found->inputs[i].label));
        }
    }
    if (kept.isEmpty()) {
        return {};
    }
    return QStringLiteral("Not in the saved calculation, left at the default: %1.")
        .arg(kept.join(QStringLiteral(", ")));
}

// Lays out the result as text for the clipboard. Result and steps are rendered in the current
// units, while the inputs are the lines kept by calculate(). The assumptions heading is left out
// when there are none, and the text ends with a line break.
QString CalculatorWorkbenchViewModel::resultPlainText() const {
    if (!result_) {
        return {};
    }
    const auto bullets = [](const std::vector<std::string>& items) {
        QStringList lines;
        for (const auto& item : items) {
            lines.append(QStringLiteral("• ") + qText(item));
        }
        return lines;
    };
    QStringList lines{resultTitle(),
                      resultText(),
                      QString(),
                      QStringLiteral("Formula"),
                      formula(),
                      QString(),
                      QStringLiteral("Calculation steps")};
    lines.append(bullets(result_->stepTexts(units())));
    if (!result_->assumptions.empty()) {
        lines.append(QString());
        lines.append(QStringLiteral("Assumptions / limitations"));
        lines.append(bullets(result_->assumptions));
    }
    lines.append(QString());
    lines.append(QStringLiteral("Inputs"));
    lines.append(bullets(resultInputs_));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString CalculatorWorkbenchViewModel::exportResultPdf(const QUrl& file, int format) const {
    if (!result_) {
        return {};
    }
    // A URL that is not a local file, such as a plain path without a scheme, is used as its text.
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    const ReportBlock block{resultTitle(), {},      qTexts(resultInputs_), resultText(),
                            formula(),     steps(), assumptions()};
    const bool written = writePdfReport(
        path, qText(section()->title), {block},
        format == static_cast<int>(ExportFormat::pdfLetter) ? QPageSize::Letter : QPageSize::A4,
        QDateTime::currentDateTime());
    return written ? QStringLiteral("Result exported to %1.").arg(QFileInfo(path).fileName())
                   : QStringLiteral("Export failed: %1 could not be written.").arg(path);
}

bool CalculatorWorkbenchViewModel::copyResult() const {
    // Without a result this stops before the clipboard, which keeps its content.
    return result_ && copyToClipboard(resultPlainText());
}

// Only the controller's setting is written. The displayed texts follow through its decimalsChanged
// signal, watched since controllerAttached(). A position outside the list is ignored.
void CalculatorWorkbenchViewModel::chooseDecimals(int position) {
    const auto& precisions = storage::supportedPrecisions;
    if (controller() != nullptr && position >= 0 &&
        position < static_cast<int>(precisions.size())) {
        controller()->setDecimals(precisions[static_cast<std::size_t>(position)]);
    }
}

void CalculatorWorkbenchViewModel::writeSession(storage::SessionRecord& record) const {
    const auto* current = section();
    const auto* entry = chosen();
    if (current == nullptr || entry == nullptr) {
        return;
    }
    record.setCalculator(current->key, entry->key);
    // Pages of the section's other calculators are removed, so the record does not gather old
    // forms as the user moves between them.
    for (const auto& other : current->calculators) {
        if (other.key != entry->key) {
            record.erasePage(other.key);
        }
    }
    // Without a form only the choice of calculator is written; a page already stored under its key
    // is left alone.
    if (!entry->isForm()) {
        return;
    }
    storage::PageSession page;
    const std::vector<std::string> texts = fields_.texts();
    for (std::size_t i = 0; i < texts.size() && i < entry->inputs.size(); ++i) {
        page.fields.emplace_back(entry->inputs[i].key, texts[i]);
    }
    record.setPage(entry->key, std::move(page));
}

// Restores the calculator and texts that writeSession() stored. It needs the section set and
// visibleIndexes_ filled beforehand, since both decide whether the stored choice can be opened.
void CalculatorWorkbenchViewModel::readSession(const storage::SessionRecord& record) {
    const auto* current = section();
    if (current == nullptr) {
        return;
    }
    const auto key = record.calculator(current->key);
    if (!key) {
        return;
    }
    const auto& entries = current->calculators;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const auto& entry) { return entry.key == *key; });
    const int index = static_cast<int>(found - entries.begin());
    // A calculator that has left the section or is hidden is not reopened, and the current
    // selection stays. For a missing one the index equals the list size, but the first test
    // already ends the check.
    if (found == entries.end() || !visibleIndexes_.contains(index)) {
        return;
    }
    loadCalculator(index);
    const auto* page = record.page(*key);
    if (page == nullptr || !found->isForm()) {
        return;
    }
    // Looked up by key, so an input the page does not hold keeps the default from the load.
    for (std::size_t i = 0; i < found->inputs.size(); ++i) {
        if (const auto text = page->field(found->inputs[i].key)) {
            fields_.setText(static_cast<int>(i), QString::fromStdString(*text));
        }
    }
}

void CalculatorWorkbenchViewModel::controllerAttached() {
    job_.setModel(controller());
    watch(&LocalDataModel::hiddenCalculatorsChanged, [this] { visibilityPass(); });
    watch(&LocalDataModel::statusChanged, [this] { emit storageChanged(); });
    // Decimals affect only how the result is written, so the views are told to read it again and
    // nothing is recomputed.
    watch(&LocalDataModel::decimalsChanged, [this] {
        emit decimalsChanged();
        emit resultTextChanged();
    });
    watch(&LocalDataModel::unitSystemChanged, [this] { followUnits(); });
    // The watches report later changes only. These calls take over what the controller already
    // holds, which may differ from the defaults used until now.
    visibilityPass();
    followUnits();
    emit storageChanged();
    emit decimalsChanged();
    emit resultTextChanged();
}

// Moves the form to the current unit system without losing what was typed. The result is not
// recomputed; the signals at the end make the views read it again in the new units.
void CalculatorWorkbenchViewModel::followUnits() {
    const core::UnitSystem next = units();
    const auto* entry = chosen();
    if (next != fieldUnits_ && entry != nullptr) {
        // The texts and the old system are saved first, because the load below replaces the field
        // texts and the conversion needs both systems.
        const std::vector<std::string> typed = fields_.texts();
        const core::UnitSystem before = fieldUnits_;
        fieldUnits_ = next;
        fields_.load(entry->inputs, next);
        for (std::size_t i = 0; i < typed.size() && i < entry->inputs.size(); ++i) {
            fields_.setText(static_cast<int>(i), qText(calculators::textInUnits(
                                                     entry->inputs[i], typed[i], before, next)));
        }
        // The outcome survives a change of units, so its error is set again on the reloaded
        // fields.
        fields_.setError(error_ ? error_->field : QString(), error_ ? error_->message : QString());
    }
    // Also reached with no calculator chosen, so that the stored system still follows the setting.
    fieldUnits_ = next;
    emit unitsChanged();
    emit outcomeChanged();
    emit resultTextChanged();
}

// Rebuilds the list of visible calculators and moves the selection off a hidden one. Without a
// controller nothing counts as hidden.
void CalculatorWorkbenchViewModel::visibilityPass() {
    const auto* current = section();
    if (current == nullptr) {
        return;
    }
    const QStringList hidden = controller() ? controller()->hiddenCalculators() : QStringList();
    QList<int> visible;
    for (std::size_t i = 0; i < current->calculators.size(); ++i) {
        if (!hidden.contains(qText(calculators::calculatorId(*current, current->calculators[i])))) {
            visible.append(static_cast<int>(i));
        }
    }
    if (visible != visibleIndexes_) {
        visibleIndexes_ = visible;
        emit visibilityChanged();
        emit pickerChanged();
    }
    // The form is reloaded only if its calculator is hidden, so typed texts survive other
    // visibility changes. With calculator 0 selected and {1, 2} visible, calculator 1 is loaded.
    // When all are hidden there is nothing to move to, and the selection stays.
    if (!visibleIndexes_.isEmpty() && !visibleIndexes_.contains(selectedCalculator_)) {
        loadCalculator(visibleIndexes_.front());
    }
}

// Result and error are replaced together, so one never outlives the other: callers pass a result,
// an error or neither. Without an error, the empty strings clear the mark on the fields.
void CalculatorWorkbenchViewModel::setOutcome(std::optional<core::CalculationResult> result,
                                              std::optional<ScreenError> error) {
    result_ = std::move(result);
    error_ = std::move(error);
    fields_.setError(error_ ? error_->field : QString(), error_ ? error_->message : QString());
    emit outcomeChanged();
    emit resultTextChanged();
}

}  // namespace plotwright::ui
