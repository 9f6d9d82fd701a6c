/*
 * Turns the texts of a landscape material form into a volume, weight, cost and package count, and
 * holds the resulting card, error and job line for the screen. Choosing a material fills price and
 * weight from its stored preset; calculate() then reads the fields, builds the card with a record
 * of its inputs, and keeps both until an input changes. Figures are kept per cubic yard whatever
 * the display units, so a unit switch rewrites the texts without moving the estimate. Saved job
 * lines, recorded calculations and sessions are restored material first, because that step
 * overwrites price and weight, and their texts are converted to the current units.
 */
#include "ui/material_estimate_workbench_view_model.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calculators/form_reading.h"
#include "calculators/material_estimate_text.h"
#include "calculators/number_entry.h"
#include "core/display_policy.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "storage/recorded_calculation.h"
#include "ui/clipboard.h"
#include "ui/screen_errors.h"

namespace plotwright::ui {

using calculators::MaterialEstimate;
using core::ArgumentError;
using core::fixedText;
using core::Quantity;
using core::Unit;
namespace M = calculators::MaterialEstimateCalculators;

namespace {

// One row per form field, with the US customary texts as the base and metric ones as overrides. A
// null override means the US text serves both systems.
struct FieldSpec {
    const char* key;
    const char* label;
    const char* unit;
    const char* text;
    // What a typed number is read in; a price has no unit a field can convert.
    Unit typedUnit;
    // The name in "Enter a valid number for {name}.".
    const char* name;
    // Metric label, unit and name where they differ from the US customary ones.
    const char* metricLabel = nullptr;
    const char* metricUnit = nullptr;
    const char* metricName = nullptr;
};

// The row's position is also its index in fields_ and switchedFrom_, so reordering rows moves all
// three together. The fourth column is the starting text: 20 ft × 10 ft at 3 in is 50 ft³, about
// 1.85 yd³, and the area field starts at the matching 200 ft². Price, weight and waste start
// blank, which reads as not entered.
constexpr std::array<FieldSpec, 8> fieldSpecs = {{
    {"length", "Length", "ft", "20", Unit::foot, "length", nullptr, "m"},
    {"width", "Width", "ft", "10", Unit::foot, "width", nullptr, "m"},
    {"area", "Area", "ft²", "200", Unit::squareFoot, "area", nullptr, "m²"},
    {"depth", "Material depth", "in", "3", Unit::inch, "depth", nullptr, "mm"},
    {"volume", "Material volume", "yd³", "2", Unit::cubicYard, "volume", nullptr, "m³"},
    {"price", "Price per cubic yard", "$/yd³", "", Unit::one, "price per cubic yard",
     "Price per cubic meter", "$/m³", "price per cubic meter"},
    {"weight", "Est. weight per cubic yard", "lb/yd³", "", Unit::poundPerCubicYard,
     "estimated pounds per cubic yard", "Est. weight per cubic meter", "kg/m³",
     "estimated kilograms per cubic meter"},
    {"waste", "Waste allowance", "%", "", Unit::percent, "waste allowance"},
}};

// The key must be one from the table: the search result is dereferenced directly.
const FieldSpec& specOf(std::string_view key) {
    return *std::find_if(fieldSpecs.begin(), fieldSpecs.end(),
                         [&](const FieldSpec& spec) { return key == spec.key; });
}

bool isMetric(core::UnitSystem system) {
    return system == core::UnitSystem::metric;
}

// "Length" has no metric label and stays as it is, while "Price per cubic yard" becomes "Price per
// cubic meter".
const char* labelOf(const FieldSpec& spec, core::UnitSystem system) {
    return isMetric(system) && spec.metricLabel != nullptr ? spec.metricLabel : spec.label;
}

const char* unitTextOf(const FieldSpec& spec, core::UnitSystem system) {
    return isMetric(system) && spec.metricUnit != nullptr ? spec.metricUnit : spec.unit;
}

const char* nameOf(const FieldSpec& spec, core::UnitSystem system) {
    return isMetric(system) && spec.metricName != nullptr ? spec.metricName : spec.name;
}

// The unit a bare number in the field is read in under `system`.
Unit shownUnitOf(const FieldSpec& spec, core::UnitSystem system) {
    return core::shownUnit(spec.typedUnit, system);
}

// A price per cubic yard and per cubic meter in the currency of the price.
double pricePerYardFrom(double shown, core::UnitSystem system) {
    // A cubic yard is about 0.7646 m³, so 100 per cubic meter is about 76.46 per cubic yard. A US
    // customary price is per cubic yard already and passes through.
    return isMetric(system) ? calculators::pricePerCubicYard(shown) : shown;
}

// The inverse of pricePerYardFrom(); convertedText() chains the two to carry a typed price from
// one system to the other.
double priceShownFrom(double perYard, core::UnitSystem system) {
    return isMetric(system) ? calculators::pricePerCubicMeter(perYard) : perYard;
}

// The number a field text is when it is a plain number under `system`: a decimal, in metric
// with a decimal comma, in US customary with thousands commas. Units and sums are not.
std::optional<double> plainNumber(const std::string& text, core::UnitSystem system) {
    const std::string_view trimmed = core::trimWhiteSpace(text);
    // One leading sign is set aside for the character check, while the reader below still gets the
    // text with its sign. "-5" passes; "--5" leaves a second sign behind and is refused.
    const std::string_view digits =
        !trimmed.empty() && (trimmed[0] == '-' || trimmed[0] == '+') ? trimmed.substr(1) : trimmed;
    // Letters, spaces, slashes and operators end the attempt here, so "15 cm" is not a plain
    // number. A blank text or a lone sign leaves no digits and is refused too.
    if (digits.empty() || digits.find_first_not_of("0123456789.,") != std::string_view::npos) {
        return std::nullopt;
    }
    try {
        // Digits, points and commas can still be put together wrongly. A refusal by the reader
        // becomes "not a plain number", so callers can pass the text on instead of failing.
        return calculators::readNumberEntry(trimmed, {std::string(), Unit::one}, system);
    } catch (const ArgumentError&) {
        return std::nullopt;
    }
}

// The material used when a job line names none, and when the selected one disappears from the
// names.
constexpr const char* defaultMaterial = "gravel";

// The method's stored names, in MeasureMode order.
const QStringList storedModeNames = {QStringLiteral("rectangle"), QStringLiteral("areaDepth"),
                                QStringLiteral("volume")};

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QStringList qsList(const std::vector<std::string>& lines) {
    QStringList texts;
    for (const auto& line : lines) {
        texts.append(qs(line));
    }
    return texts;
}


}  // namespace

// Rows are appended in table order with the US customary labels, before the edit handler is
// connected. relabelFields() replaces the labels when the units change.
MaterialEstimateWorkbenchViewModel::MaterialEstimateWorkbenchViewModel(QObject* parent)
    : ScopedViewModel(parent), job_(this) {
    setNames(storage::materialNames(namesFrom_));
    for (const auto& spec : fieldSpecs) {
        fields_.append({spec.key, spec.label, spec.unit, false, spec.text});
    }
    // A field the user edits hides the card and the error; a refill from a preset does not.
    connect(&fields_, &FormFieldsModel::dataChanged, this, [this] {
        // The flag is raised by applyPreset() and followUnits(), whose callers or own code settle
        // what happens to the card and the error. Texts set while restoring a job line, a recorded
        // calculation or a session do not raise it and count as edits.
        if (!fillingFields_) {
            clearShown();
            setError(std::nullopt);
        }
    });
}

QStringList MaterialEstimateWorkbenchViewModel::materialNames() const {
    return nameTexts_;
}

// nameTexts_ mirrors names_ in the same order, so a row in the list is also an index into names_.
// materialIndex() and chooseMaterial() rely on that.
void MaterialEstimateWorkbenchViewModel::setNames(storage::MaterialNames names) {
    names_ = std::move(names);
    nameTexts_.clear();
    nameTexts_.reserve(static_cast<qsizetype>(names_.size()));
    for (const auto& entry : names_) {
        nameTexts_.append(qs(entry.second));
    }
}

// The selection is held by key, not by position, so it survives a change in the order of names.
// The result is -1 when the key is not among them.
int MaterialEstimateWorkbenchViewModel::materialIndex() const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i].first == selectedKey_) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The order must follow MeasureMode, because chooseMode() casts the chosen position to that type.
QStringList MaterialEstimateWorkbenchViewModel::modeNames() const {
    return {QStringLiteral("Length × width × depth"), QStringLiteral("Area × depth"),
            metric() ? QStringLiteral("Already know cubic meters")
                     : QStringLiteral("Already know cubic yards")};
}

// These are the fields estimate() reads in the current mode, so a bad text in a hidden field
// cannot fail the estimate. Hidden fields keep their texts, and switching back brings them into
// use again.
QStringList MaterialEstimateWorkbenchViewModel::shownFields() const {
    QStringList keys;
    switch (mode_) {
        case MeasureMode::rectangle:
            keys = {"length", "width", "depth"};
            break;
        case MeasureMode::areaDepth:
            keys = {"area", "depth"};
            break;
        case MeasureMode::volume:
            keys = {"volume"};
            break;
    }
    keys << "price"
         << "weight"
         << "waste";
    return keys;
}

QString MaterialEstimateWorkbenchViewModel::fieldText(const QString& key) const {
    return qs(text(key.toUtf8().constData()));
}

// A key that is not in the table has no effect.
void MaterialEstimateWorkbenchViewModel::setFieldText(const QString& key, const QString& text) {
    for (std::size_t i = 0; i < fieldSpecs.size(); ++i) {
        if (key == QLatin1String(fieldSpecs[i].key)) {
            fields_.setText(static_cast<int>(i), text);
        }
    }
}

// An unknown key gives the same empty text as a blank field.
std::string MaterialEstimateWorkbenchViewModel::text(const char* key) const {
    for (std::size_t i = 0; i < fieldSpecs.size(); ++i) {
        if (std::string_view(fieldSpecs[i].key) == key) {
            return fields_.text(static_cast<int>(i)).toStdString();
        }
    }
    return {};
}

// Saving a preset and taking over stored presets wait for this; calculating does not.
bool MaterialEstimateWorkbenchViewModel::ready() const {
    return controller() != nullptr && controller()->ready();
}

// Setting the same value again leaves the card alone. On a change the error is tried again,
// because a failed package count no longer matters once packages are turned off.
void MaterialEstimateWorkbenchViewModel::setWholePackages(bool on) {
    if (wholePackages_ != on) {
        wholePackages_ = on;
        emit packagesChanged();
        clearShown();
        recheckError();
    }
}

// A change clears the card even while whole packages is off, since this choice is among the fields
// kept with the card's job line.
void MaterialEstimateWorkbenchViewModel::setUseCoverage(bool on) {
    if (useCoverage_ != on) {
        useCoverage_ = on;
        emit packagesChanged();
        clearShown();
        recheckError();
    }
}

QString MaterialEstimateWorkbenchViewModel::estimateTitle() const {
    return shown_ ? shown_->title : QString();
}

// Empty without a card and also when the estimate has no area; estimateText() then leaves the line
// out.
QString MaterialEstimateWorkbenchViewModel::areaLine() const {
    return shown_ && shown_->card.area ? qs(*shown_->card.area) : QString();
}

QString MaterialEstimateWorkbenchViewModel::volumeLine() const {
    return shown_ ? qs(shown_->card.volume) : QString();
}

QString MaterialEstimateWorkbenchViewModel::wasteLine() const {
    return shown_ && shown_->wasteLine ? qs(*shown_->wasteLine) : QString();
}

QStringList MaterialEstimateWorkbenchViewModel::figureLines() const {
    return shown_ ? qsList(shown_->card.figures) : QStringList();
}

QStringList MaterialEstimateWorkbenchViewModel::steps() const {
    return shown_ ? qsList(shown_->card.steps) : QStringList();
}

// A string view need not end in a null character, so its length is passed along.
QString MaterialEstimateWorkbenchViewModel::assumptions() const {
    const std::string_view text = calculators::materialAssumptionsText(units_);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Builds the card as plain text, ending in a newline, for copying. Optional lines are dropped
// rather than left blank, and the empty strings put a blank line before each heading. In package
// mode the text stops after the figures.
QString MaterialEstimateWorkbenchViewModel::estimateText() const {
    if (!shown_) {
        return {};
    }
    QStringList lines{shown_->title};
    if (!areaLine().isEmpty()) {
        lines << areaLine();
    }
    lines << volumeLine();
    if (!wasteLine().isEmpty()) {
        lines << wasteLine();
    }
    lines << figureLines();
    if (!packageMode()) {
        lines << QString() << QStringLiteral("Formula and steps");
        lines << steps();
        lines << QString() << QStringLiteral("Assumptions / limitations") << assumptions();
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Without a controller this is a default LocalData, which spares the callers a null check.
storage::LocalData MaterialEstimateWorkbenchViewModel::currentData() const {
    return controller() != nullptr ? controller()->data() : storage::LocalData();
}

// Falls back to the key itself when the names have no entry for it.
std::string MaterialEstimateWorkbenchViewModel::label() const {
    return storage::materialName(names_, selectedKey_).value_or(selectedKey_);
}

// Blank or white space means "not entered". Anything else has to be readable, so "abc" in an
// optional field is an error and not a missing figure.
std::optional<double> MaterialEstimateWorkbenchViewModel::readOptional(const char* key) const {
    const std::string typed = text(key);
    if (core::trimWhiteSpace(typed).empty()) {
        return std::nullopt;
    }
    return readRequired(key);
}

// The result is in the unit the field shows under the current system: "3" in the depth field is 3
// inches or 3 millimeters. When the reader yields no value, the exception carries the field's key,
// which ends up in errorField_ beside the message. A blank text is not filtered out here; that is
// readOptional()'s part.
double MaterialEstimateWorkbenchViewModel::readRequired(const char* key) const {
    const std::string typed = text(key);
    const FieldSpec& spec = specOf(key);
    const auto value = calculators::readNumberEntry(
        typed, {labelOf(spec, units_), shownUnitOf(spec, units_), key}, units_);
    if (!value) {
        throw ArgumentError(std::string("Enter a valid number for ") + nameOf(spec, units_) + ".",
                            key, typed);
    }
    return *value;
}

// Writes the card's texts anew from the figures held in yards, so followUnits() can change the
// units on the card without reading the fields again. The summary has to be made before the card,
// which takes it in. The optional texts are reset first, so that one which no longer applies
// cannot linger.
void MaterialEstimateWorkbenchViewModel::Shown::write(core::UnitSystem system) {
    units = system;
    packageSummary.reset();
    // Filled by estimate() for whole-package estimates alone; for loose material the summary stays
    // empty.
    if (packages) {
        packageSummary = M::packageCount(estimate, *packages, useCoverage, system).summary;
    }
    wasteLine.reset();
    if (waste) {
        wasteLine = calculators::materialWasteLine(
            *waste, Quantity(orderVolume, Unit::cubicYard), orderPackages, system);
    }
    card = calculators::materialEstimateCard(estimate, packageSummary, system);
}

// Gives price or weight per cubic yard, the basis the calculators and presets share; any key other
// than "price" is handled as weight. A typed 1000 kg/m³ comes out as about 1685.55 lb/yd³.
std::optional<double> MaterialEstimateWorkbenchViewModel::perCubicYard(const char* key) const {
    // A figure shown as the preset filled it is the preset's own: a metric text is rounded and
    // must move neither the estimate nor the stored figure.
    const std::string_view which(key);
    // The preset counts only while it belongs to the material selected now.
    if (appliedKey_ == selectedKey_ && appliedPreset_) {
        const auto& figure = which == "price" ? appliedPreset_->pricePerCubicYard
                                              : appliedPreset_->poundsPerCubicYard;
        // The field is compared with the very text the preset would produce. A preset price of 45
        // per yd³ is about 58.8578 per m³, and reading that rounded text back would give about
        // 45.00002; the match returns 45 itself.
        if (figure && fieldText(QString::fromUtf8(key)) == presetText(figure, which, units_)) {
            return figure;
        }
    }
    const auto shown = readOptional(key);
    if (!shown || !metric()) {
        return shown;
    }
    return which == "price" ? pricePerYardFrom(*shown, units_)
                            : Quantity(*shown, Unit::kilogramPerCubicMeter)
                                  .to(Unit::poundPerCubicYard)
                                  .value();
}

// Returns the figures and fills the record on the way. It changes no member, which lets
// recheckError() run it as a trial. The order of reading decides which error is reported first:
// price and weight, the measurements of the mode, waste, then the package count. A throw may leave
// the record partly filled, so it is usable only after a normal return.
MaterialEstimateWorkbenchViewModel::Shown MaterialEstimateWorkbenchViewModel::estimate(
    storage::RecordedCalculation& record) const {
    // Price and weight as typed (per cubic meter in metric), then per cubic yard for the
    // calculator.
    const auto priceShown = readOptional("price");
    const auto weightShown = readOptional("weight");
    const auto price = perCubicYard("price");
    const auto pounds = perCubicYard("weight");
    const std::string name = label();
    record.inputs = {"Material: " + name};
    // Pairs the bare number with the unit it was read in, so the calculators can convert it
    // themselves.
    const auto measured = [&](const char* key) {
        return Quantity(readRequired(key), shownUnitOf(specOf(key), units_));
    };
    // "Length: 20 ft" exactly as typed in US customary; in metric the text as typed with the
    // field's unit unless it carries its own ("150 mm", never "150 mm mm").
    const auto inputLine = [&](const char* prefix, const char* key) {
        const FieldSpec& spec = specOf(key);
        if (!metric()) {
            return prefix + text(key) + " " + spec.unit;
        }
        return prefix + calculators::recordedText(text(key), spec.metricUnit, units_);
    };
    // Each case reads its measurements before adding lines to the record. The prefixes and the
    // method names written here are what reuse() looks for, so the two have to change together.
    MaterialEstimate estimate = [&] {
        switch (mode_) {
            case MeasureMode::rectangle: {
                const Quantity length = measured("length");
                const Quantity width = measured("width");
                const Quantity depth = measured("depth");
                record.inputs.push_back("Method: rectangle");
                record.inputs.push_back(inputLine("Length: ", "length"));
                record.inputs.push_back(inputLine("Width: ", "width"));
                record.inputs.push_back(inputLine("Depth: ", "depth"));
                return M::fromRectangle(length, width, depth, price, pounds);
            }
            case MeasureMode::areaDepth: {
                const Quantity area = measured("area");
                const Quantity depth = measured("depth");
                record.inputs.push_back("Method: areaDepth");
                record.inputs.push_back(inputLine("Area: ", "area"));
                record.inputs.push_back(inputLine("Depth: ", "depth"));
                return M::fromArea(area, depth, price, pounds);
            }
            // Sharing the label with default gives the lambda a value on each path through the
            // switch.
            case MeasureMode::volume:
            default: {
                const Quantity volume = measured("volume");
                record.inputs.push_back("Method: volume");
                record.inputs.push_back(inputLine("Volume: ", "volume"));
                return M::fromVolume(volume, price, pounds);
            }
        }
    }();
    // reuse() tells the systems apart by these endings. The US customary lines record the figure
    // the calculator used, so a preset figure shortened in its field is still written in full; the
    // metric lines record the number as read from the field.
    if (metric()) {
        record.inputs.push_back("User price: " +
                                (priceShown ? core::ecmaNumberText(*priceShown) : "not entered") +
                                " USD/m³");
        record.inputs.push_back(
            "User weight estimate: " +
            (weightShown ? core::ecmaNumberText(*weightShown) : "not entered") + " kg/m³");
    } else {
        record.inputs.push_back(
            "User price: " + (price ? core::plainNumberText(*price) : "not entered") + " USD/yd³");
        record.inputs.push_back("User weight estimate: " +
                                (pounds ? core::plainNumberText(*pounds) : "not entered") +
                                " lb/yd³");
    }

    // The waste allowance is read after the fields the estimate itself needs, so their messages
    // come first.
    const auto waste = readOptional("waste");
    // Zero is accepted and leaves the amounts unchanged, and there is no upper limit.
    if (waste && *waste < 0) {
        throw ArgumentError("Waste allowance cannot be negative.", "waste");
    }

    Shown shown{.title = qs(name + " estimate"), .estimate = estimate};
    shown.waste = waste;
    shown.useCoverage = useCoverage_;
    std::optional<calculators::PackageFigures> figures;
    if (wholePackages_) {
        // The copy is held in a local so that it outlives the preset pointer taken from it.
        const storage::LocalData data = currentData();
        if (const auto* preset = data.materialPresets().find(selectedKey_)) {
            figures = storage::packageFigures(*preset);
        }
        // Counted here so a refused count fails the estimate.
        M::packageCount(estimate, figures, useCoverage_);
        shown.packages = figures;
    }
    // The same bed with the allowance on top: every amount grows by the same factor.
    const double factor = waste ? 1 + *waste / 100 : 1;
    // A waste allowance of 10 gives a factor of 1.1, so a bed of 1.85 yd³ is ordered as about 2.04
    // yd³. Only the copy grows: the card and the record keep the estimate without the allowance.
    // Its weight and cost are left as they were and are scaled separately below.
    MaterialEstimate grown = estimate;
    grown.volume = Quantity(estimate.volume.value() * factor, Unit::cubicYard);
    if (estimate.area) {
        grown.area = Quantity(estimate.area->value() * factor, Unit::squareFoot);
    }
    // What is ordered: the allowance included.
    shown.orderVolume = grown.volume.value();
    // The count is made again for the grown bed instead of scaling the first one: 5 packages times
    // 1.1 would be 5.5, which is not a whole number of packages.
    if (wholePackages_) {
        const double packages = M::packageCount(grown, figures, useCoverage_).packages;
        shown.orderPackages = packages;
        // A preset without a package weight or price leaves that total empty instead of zero.
        if (figures && figures->packageWeight) {
            shown.orderWeight = packages * *figures->packageWeight;
        }
        if (figures && figures->packagePrice) {
            shown.orderCost = packages * *figures->packagePrice;
        }
    } else {
        // Loose material scales directly: 5000 lb with a 10 % allowance is ordered as 5500 lb.
        // Without a weight or price the total stays empty.
        if (estimate.weight) {
            shown.orderWeight = estimate.weight->value() * factor;
        }
        if (estimate.cost) {
            shown.orderCost = *estimate.cost * factor;
        }
    }
    // This has to follow the order figures, which the waste line uses, and precede the record
    // below, which takes the package summary.
    shown.write(units_);

    record.section = "Landscape Design";
    record.calculator = "Material quantity, weight & cost";
    record.formula = calculators::materialRecordFormula(shown.packageSummary.has_value(), units_);
    // The recorded result and steps describe the estimate without the allowance; jobLine() adds
    // the waste line to its own copy of the steps.
    record.result = calculators::materialRecordResult(estimate, shown.packageSummary, units_);
    record.steps = calculators::materialRecordSteps(estimate, shown.packageSummary, units_);
    return shown;
}

// Runs estimate() and hands back its failure, or nothing when it succeeded. The output parameter
// is assigned only when estimate() returns, so on failure it keeps what it held.
std::optional<ScreenError> MaterialEstimateWorkbenchViewModel::tryEstimate(
    storage::RecordedCalculation& record, std::optional<Shown>& shown) const {
    return guarded("Estimating material", [&] {
        try {
            shown = estimate(record);
        } catch (const ArgumentError& error) {
            // An exception without a message would show as a blank error, so it is replaced by a
            // general one, which names no field. One that has a message goes on unchanged with its
            // field.
            if (error.message().empty()) {
                throw ArgumentError("Invalid inputs");
            }
            throw;
        }
    });
}

// Only errors that came from an estimate are tried again; one from saving a preset stays as it is.
// The trial's card and record are dropped, so a success removes the error without showing a card.
// A different failure replaces the message, for instance when the first field was corrected and
// the next is bad.
void MaterialEstimateWorkbenchViewModel::recheckError() {
    if (!error_ || !errorFromEstimate_) {
        return;
    }
    storage::RecordedCalculation unused;
    std::optional<Shown> unshown;
    if (const auto failure = tryEstimate(unused, unshown)) {
        setError(failure->message, failure->field, true);
    } else {
        setError(std::nullopt);
    }
}

void MaterialEstimateWorkbenchViewModel::calculate() {
    storage::RecordedCalculation record;
    std::optional<Shown> next;
    // The members are set directly rather than through clearShown() and setError(), so the lost
    // card and the new error are announced by a single signal.
    if (const auto failure = tryEstimate(record, next)) {
        shown_.reset();
        error_ = failure->message;
        errorField_ = failure->field;
        errorFromEstimate_ = true;
        emit outcomeChanged();
        return;
    }
    // The members set from here on are a snapshot of the form, and jobLine() reads them, so they
    // all have to be in place before it is called.
    shown_ = std::move(next);
    error_.reset();
    shownRecord_ = record;
    shownMaterial_ = label();
    // These keys are the ones openJobLine() looks up. The loop below adds the text of each field,
    // including those the mode hides, so a reopened line has them too.
    shownFields_ = {{"material", selectedKey_},
                    {"method", storedModeNames[static_cast<int>(mode_)].toStdString()},
                    {"wholePackages", wholePackages_ ? "true" : "false"},
                    {"useCoverage", useCoverage_ ? "true" : "false"}};
    for (const auto& spec : fieldSpecs) {
        shownFields_.emplace_back(spec.key, text(spec.key));
    }
    // Notes which system the texts were typed in; without it openJobLine() could not tell 3 inches
    // from 3 millimeters.
    noteTypedUnits(shownFields_, units_);
    // Made before the signal, so a listener that asks for the job line gets the one belonging to
    // the new card.
    shownLine_ = jobLine();
    emit outcomeChanged();
    if (controller() != nullptr) {
        // The estimate stands even if it cannot be recorded; the log says why.
        loggingFailures("Recording a material estimate",
                        [&] { controller()->controller().record(record); });
    }
    // The job receives the line even when there is no controller to record the calculation.
    job_.record(*shownLine_);
}

// clearShown() leaves shownLine_ behind, so the presence of a card decides whether the line is
// still current.
std::optional<storage::JobLine> MaterialEstimateWorkbenchViewModel::shownJobLine() const {
    return shown_ ? shownLine_ : std::nullopt;
}

// Needs a card and the snapshot taken by calculate(), since shown_ is dereferenced without a
// check. Fields and texts are in the units typed, while the figures are in cubic yards and pounds.
storage::JobLine MaterialEstimateWorkbenchViewModel::jobLine() const {
    storage::JobLine line;
    line.calculatorKey = "landscape.material-estimate";
    line.fields = shownFields_;
    storage::JobLineSummary& s = line.summary;
    // The texts of the units the line was typed in; the sheet converts the figures.
    QStringList result{qs(shown_->card.volume)};
    if (shown_->wasteLine) {
        result << qs(*shown_->wasteLine);
    }
    if (shown_->packageSummary) {
        result << qs(*shown_->packageSummary);
    }
    s.result = result.join(QStringLiteral(" · ")).toStdString();
    // The allowance is included here, whereas the volume text in the result is without it and is
    // followed by the waste line when there is one.
    s.quantity = shown_->orderVolume;
    s.unit = "yd³";
    s.material = shownMaterial_;
    s.packages = shown_->orderPackages;
    s.weightLb = shown_->orderWeight;
    s.costUsd = shown_->orderCost;
    s.inputs = shownRecord_.inputs;
    // The record's inputs do not mention waste, so it is added from the saved text. A blank field
    // adds nothing; a typed "0" is still listed.
    if (const auto waste = keyedText(shownFields_, "waste");
        waste && !core::trimWhiteSpace(*waste).empty()) {
        s.inputs.push_back("Waste allowance: " + *waste + " %");
    }
    if (shown_->packageSummary) {
        // Taken from the saved fields, not from the live choice, so the line describes the card it
        // belongs to.
        s.inputs.push_back(std::string("Whole packages: by ") +
                           (keyedText(shownFields_, "useCoverage") == "true" ? "coverage"
                                                                             : "volume"));
    }
    s.formula = shownRecord_.formula;
    s.steps = shownRecord_.steps;
    if (shown_->wasteLine) {
        s.steps.push_back(*shown_->wasteLine);
    }
    return line;
}

// Fills the form from a stored line and binds the form to that line at the end. The result is
// empty when all went in as stored, otherwise a message for the user. If the line cannot be found,
// the form stays untouched.
QString MaterialEstimateWorkbenchViewModel::openJobLine(const QString& jobId,
                                                        const QString& lineId) {
    const storage::JobLine* found = job_.findLine(jobId.toStdString(), lineId.toStdString());
    if (found == nullptr) {
        return QStringLiteral("That line is no longer in the job.");
    }
    // Working on a copy keeps the steps below independent of what happens to the line inside job_.
    const storage::JobLine line = *found;
    QStringList notes;
    // The material first: choosing it fills price and weight from its preset, which the line's
    // own texts then replace.
    const std::string key = keyedText(line.fields, "material").value_or(defaultMaterial);
    const auto at = std::find_if(names_.begin(), names_.end(),
                                 [&](const auto& name) { return name.first == key; });
    if (at == names_.end()) {
        // The seven characters of "custom:" are cut off, so "custom:bark" is reported as "bark".
        // The current material stays selected, and the rest of the line is still filled in.
        notes << QStringLiteral("the material %1 is no longer in Settings")
                     .arg(qs(key.rfind("custom:", 0) == 0 ? key.substr(7) : key));
    } else {
        chooseMaterial(static_cast<int>(at - names_.begin()));
    }
    // A missing or unknown method gives -1 and falls back to the first mode, the rectangle.
    const auto method = storedModeNames.indexOf(qs(keyedText(line.fields, "method").value_or("")));
    chooseMode(method < 0 ? 0 : static_cast<int>(method));
    // A missing entry does not equal "true", so a line without these keys turns both choices off.
    setWholePackages(keyedText(line.fields, "wholePackages") == "true");
    setUseCoverage(keyedText(line.fields, "useCoverage") == "true");
    const core::UnitSystem typedIn = typedUnits(line.fields);
    for (const auto& spec : fieldSpecs) {
        // A key the line does not have leaves its field as it is. The conversion goes from the
        // units the line was typed in to those shown now.
        if (const auto typed = keyedText(line.fields, spec.key)) {
            setFieldText(QString::fromUtf8(spec.key), qs(convertedText(spec.key, *typed, typedIn)));
        }
    }
    // Opening a line does not calculate: the form ends up filled, without a card or an error.
    clearShown();
    setError(std::nullopt);
    job_.bind(jobId.toStdString(), lineId.toStdString());
    if (notes.isEmpty()) {
        return {};
    }
    return QStringLiteral("Opened with changes: %1.").arg(notes.join(QStringLiteral("; ")));
}

// Stores the price and weight on the form as the selected material's preset. Unreadable text is
// reported as an error on its field and nothing is stored. Afterwards refresh(true) applies the
// stored preset again, so the fields and the figures behind them agree.
void MaterialEstimateWorkbenchViewModel::savePreset() {
    if (!ready()) {
        setError(QString::fromUtf8(storageNotReadyMessage));
        return;
    }
    const std::string name = label();
    auto failure = guarded("Saving a material preset", [&] {
        storage::MaterialPreset preset;
        // A figure shown as the preset filled it is stored as it was: a metric text is rounded
        // and must not move the stored per-yard figure.
        preset.pricePerCubicYard = perCubicYard("price");
        preset.poundsPerCubicYard = perCubicYard("weight");
        // Package figures have no field on this form, so they are carried over from the stored
        // preset; otherwise the preset handed to the store would lack them.
        if (const auto* stored = controller()->data().materialPresets().find(selectedKey_)) {
            preset.packageWeight = stored->packageWeight;
            preset.packageVolume = stored->packageVolume;
            preset.packageCoverage = stored->packageCoverage;
            preset.packagePrice = stored->packagePrice;
        }
        controller()->controller().setMaterialPreset(selectedKey_, preset);
    });
    if (failure) {
        setError(failure->message, failure->field);
        return;
    }
    // Stored anew: the fields show what was stored, even when it reads the same.
    refresh(true);
    setError(std::nullopt);
    emit notice(qs("Saved " + name + " material preset locally."));
}

// Reads the input lines of a recorded calculation back into the form and returns those it could
// not use. "Depth: 3 in" gives the key depth, the text 3 and the US customary system. The recorded
// lines hold neither the waste allowance nor the package choices, so those stay as they are on the
// form.
QString MaterialEstimateWorkbenchViewModel::reuse(const QStringList& inputs) {
    // The lines estimate() records in either system, each with the field it fills. A metric
    // line whose text carries its own unit ("Depth: 15 cm") has no suffix and is read as it is.
    struct Line {
        const char* key;
        const char* prefix;
        const char* suffix;
        core::UnitSystem system;
    };
    using core::UnitSystem;
    // The space at the start of a suffix matters: "Length: 500 mm" does not end in " m", so it is
    // not taken for 500 meters but goes on to the search by prefix alone.
    static constexpr std::array<Line, 14> fieldLines = {{
        {"length", "Length: ", " ft", UnitSystem::usCustomary},
        {"width", "Width: ", " ft", UnitSystem::usCustomary},
        {"area", "Area: ", " ft²", UnitSystem::usCustomary},
        {"depth", "Depth: ", " in", UnitSystem::usCustomary},
        {"volume", "Volume: ", " yd³", UnitSystem::usCustomary},
        {"price", "User price: ", " USD/yd³", UnitSystem::usCustomary},
        {"weight", "User weight estimate: ", " lb/yd³", UnitSystem::usCustomary},
        {"length", "Length: ", " m", UnitSystem::metric},
        {"width", "Width: ", " m", UnitSystem::metric},
        {"area", "Area: ", " m²", UnitSystem::metric},
        {"depth", "Depth: ", " mm", UnitSystem::metric},
        {"volume", "Volume: ", " m³", UnitSystem::metric},
        {"price", "User price: ", " USD/m³", UnitSystem::metric},
        {"weight", "User weight estimate: ", " kg/m³", UnitSystem::metric},
    }};
    static const QStringList modes = {QStringLiteral("rectangle"), QStringLiteral("areaDepth"),
                                      QStringLiteral("volume")};
    QStringList unused;
    // The material first: choosing it fills price and weight from its preset, which the
    // recorded figures then replace.
    for (const QString& line : inputs) {
        if (!line.startsWith(QStringLiteral("Material: "))) {
            continue;
        }
        // The record holds the display name, not the key, so the search goes by name. The ten
        // characters cut off are "Material: ".
        const std::string label = line.mid(10).toStdString();
        const auto found = std::find_if(names_.begin(), names_.end(),
                                        [&](const auto& name) { return name.second == label; });
        if (found == names_.end()) {
            unused.append(line);
        } else {
            chooseMaterial(static_cast<int>(found - names_.begin()));
        }
    }
    for (const QString& line : inputs) {
        if (line.startsWith(QStringLiteral("Material: "))) {
            continue;
        }
        if (line.startsWith(QStringLiteral("Method: "))) {
            // Eight is the length of "Method: ". An unknown method leaves the mode as it is and is
            // reported.
            const auto mode = modes.indexOf(line.mid(8));
            if (mode < 0) {
                unused.append(line);
            } else {
                chooseMode(static_cast<int>(mode));
            }
            continue;
        }
        // First a full match on prefix and suffix, which also tells the system the number was
        // recorded in.
        auto spec = std::find_if(fieldLines.begin(), fieldLines.end(), [&](const Line& l) {
            return line.startsWith(QString::fromUtf8(l.prefix)) &&
                   line.endsWith(QString::fromUtf8(l.suffix));
        });
        bool ownUnit = false;
        if (spec == fieldLines.end()) {
            // Then by prefix alone, for texts that carry another unit. Price and weight are
            // recorded with a fixed ending, so without it they are reported as unused. This search
            // stops at the US customary row, whose system is therefore not used further down.
            spec = std::find_if(fieldLines.begin(), fieldLines.end(), [&](const Line& l) {
                return std::string_view(l.key) != "price" && std::string_view(l.key) != "weight" &&
                       line.startsWith(QString::fromUtf8(l.prefix));
            });
            ownUnit = true;
        }
        if (spec == fieldLines.end()) {
            unused.append(line);
            continue;
        }
        const QString prefix = QString::fromUtf8(spec->prefix);
        const QString suffix = ownUnit ? QString() : QString::fromUtf8(spec->suffix);
        // Cuts the typed text out of the middle: "Width: 10 ft" has 12 characters, and without the
        // prefix of 7 and the suffix of 3 the "10" remains.
        QString value = line.mid(prefix.size(), line.size() - prefix.size() - suffix.size());
        // A blank field is what readOptional() takes as not entered; the words themselves would
        // fail as a number.
        if (value == QStringLiteral("not entered")) {
            value.clear();
        }
        // Only metric lines leave out the field's unit (the text carries its own).
        const core::UnitSystem recordedIn = ownUnit ? UnitSystem::metric : spec->system;
        setFieldText(QString::fromUtf8(spec->key),
                     qs(convertedText(spec->key, value.toStdString(), recordedIn)));
    }
    clearShown();
    setError(std::nullopt);
    if (unused.isEmpty()) {
        return {};
    }
    return QStringLiteral("Not used from the saved calculation: %1")
        .arg(unused.join(QStringLiteral("; ")));
}

void MaterialEstimateWorkbenchViewModel::copyEstimate() {
    if (!shown_) {
        return;
    }
    // The notice appears only when the copy to the clipboard succeeded.
    if (copyToClipboard(estimateText())) {
        emit notice(QStringLiteral("Estimate copied."));
    }
}

// A position outside the list is ignored. Choosing the material already selected still fills price
// and weight from its preset again, replacing what was typed there.
void MaterialEstimateWorkbenchViewModel::chooseMaterial(int position) {
    if (position < 0 || position >= static_cast<int>(names_.size())) {
        return;
    }
    const std::string key = names_[static_cast<std::size_t>(position)].first;
    if (key != selectedKey_) {
        selectedKey_ = key;
        emit materialChanged();
    }
    // The error is tried again after the refill, because the preset's figures may replace the text
    // that caused it.
    clearShown();
    applyPreset();
    recheckError();
}

void MaterialEstimateWorkbenchViewModel::chooseMode(int position) {
    // The bound treats volume as the last mode, so a mode added after it would be refused here
    // until the bound moves.
    if (position < 0 || position > static_cast<int>(MeasureMode::volume)) {
        return;
    }
    const auto next = static_cast<MeasureMode>(position);
    if (next != mode_) {
        mode_ = next;
        emit modeChanged();
    }
    clearShown();
    recheckError();
}

// Fills price and weight from the selected material's preset, or blanks them when it has none. The
// preset and key remembered here let perCubicYard() and convertedText() recognize a text the user
// has not touched, and let refresh() see whether anything changed.
void MaterialEstimateWorkbenchViewModel::applyPreset() {
    const storage::LocalData data = currentData();
    const auto* stored = data.materialPresets().find(selectedKey_);
    appliedPreset_.reset();
    if (stored) {
        appliedPreset_ = *stored;
    }
    const auto textOf = [&](std::optional<double> storage::MaterialPreset::*member,
                            std::string_view key) {
        return stored ? presetText(*stored.*member, key, units_) : QString();
    };
    // With the flag raised the refill does not drop the error, so recheckError() in the callers
    // can still judge it.
    fillingFields_ = true;
    setFieldText(QStringLiteral("price"),
                 textOf(&storage::MaterialPreset::pricePerCubicYard, "price"));
    setFieldText(QStringLiteral("weight"),
                 textOf(&storage::MaterialPreset::poundsPerCubicYard, "weight"));
    fillingFields_ = false;
    // Set even when there is no preset, so refresh() knows that this material has been dealt with.
    appliedKey_ = selectedKey_;
}

// The same figure, key and system have to give the same text each time, because an untouched field
// is recognized by comparing it with this result. A missing figure gives a blank text.
QString MaterialEstimateWorkbenchViewModel::presetText(const std::optional<double>& perCubicYard,
                                                      std::string_view key,
                                                      core::UnitSystem system) {
    if (!perCubicYard) {
        return {};
    }
    if (!isMetric(system)) {
        // A figure stored from metric has many digits: the field shows four decimals at most,
        // and the estimate still uses the stored figure while the text is left as filled.
        const std::string plain = core::plainNumberText(*perCubicYard);
        const auto point = plain.find('.');
        // 58.85777786 has eight digits after the point and is shortened; 45.5 is shown as it is. A
        // text with an exponent is left alone, since the characters after its point are not all
        // decimals.
        const bool longTail = point != std::string::npos && plain.find('e') == std::string::npos &&
                              plain.size() - point - 1 > 4;
        return qs(longTail ? calculators::convertedFieldText(*perCubicYard) : plain);
    }
    const double shown =
        key == "price" ? priceShownFrom(*perCubicYard, system)
                       : core::shownValue(*perCubicYard, Unit::poundPerCubicYard, system);
    return qs(calculators::convertedFieldText(shown));
}

// Rewrites a field text for the current system, trying the most exact way first: unchanged if the
// system is the same, the preset's own text if the field was not touched, a conversion if it is a
// plain number, and otherwise a change of commas at most.
std::string MaterialEstimateWorkbenchViewModel::convertedText(std::string_view key,
                                                             const std::string& text,
                                                             core::UnitSystem from) const {
    if (from == units_) {
        return text;
    }
    const FieldSpec& spec = specOf(key);
    // A figure the preset filled in goes back to the preset's own text, not a rounded one.
    if ((key == "price" || key == "weight") && appliedKey_ == selectedKey_ && appliedPreset_) {
        const auto& figure = key == "price" ? appliedPreset_->pricePerCubicYard
                                            : appliedPreset_->poundsPerCubicYard;
        if (figure && qs(text) == presetText(figure, key, from)) {
            return presetText(figure, key, units_).toStdString();
        }
    }
    const auto value = plainNumber(text, from);
    if (!value) {
        return withSystemsCommas(key, text, from);
    }
    try {
        // A price has no unit that Quantity could convert, so it goes by way of the price per
        // cubic yard. The two systems differ at this point, so one of the two steps leaves the
        // number as it is.
        if (key == "price") {
            return calculators::convertedFieldText(
                priceShownFrom(pricePerYardFrom(*value, from), units_));
        }
        const Unit was = shownUnitOf(spec, from);
        const Unit now = shownUnitOf(spec, units_);
        if (was == now) {
            // Only the way of writing decimals may differ ("1,5" is not a US number).
            return core::readNumber(core::trimWhiteSpace(text))
                       ? text
                       : calculators::convertedFieldText(*value);
        }
        // A length of 20 ft becomes 6.096 m, and a depth of 3 in becomes 76.2 mm.
        return calculators::convertedFieldText(Quantity(*value, was).to(now).value());
    } catch (const ArgumentError&) {
        return text;  // overflows in the other unit: left for the reader to report
    }
}

// Handles texts that are no plain number, such as those with a unit. From metric "7,5 cm" becomes
// "7.5 cm"; from US customary "1,200 in" becomes "1200 in". In doubt the text is returned as
// typed.
std::string MaterialEstimateWorkbenchViewModel::withSystemsCommas(std::string_view key,
                                                                 const std::string& text,
                                                                 core::UnitSystem from) const {
    // A measurement keeps its own unit ("7,5 cm"), but its commas mean another thing under the
    // other system: written anew only when it then reads as the same amount.
    std::string candidate = text;
    if (isMetric(from)) {
        // With a point already present, turning commas into points could produce a second one, so
        // the text stays.
        if (candidate.find('.') != std::string::npos) {
            return text;
        }
        std::replace(candidate.begin(), candidate.end(), ',', '.');
    } else {
        std::erase(candidate, ',');
    }
    // Nothing to replace, so the two readings below can be skipped.
    if (candidate == text) {
        return text;
    }
    const FieldSpec& spec = specOf(key);
    const Unit was = shownUnitOf(spec, from);
    const Unit now = shownUnitOf(spec, units_);
    try {
        // The old text is read under the old system and the new one under the current system, each
        // with that system's default unit. A text without a unit of its own would then name a
        // different amount, and the comparison below refuses it.
        const auto before = calculators::readNumberEntry(text, {spec.label, was}, from);
        const auto after = calculators::readNumberEntry(candidate, {spec.label, now}, units_);
        if (before && after) {
            const double expected = Quantity(*before, was).to(now).value();
            // The tolerance is relative, because converting between units can change the last
            // digits of a double. An expected zero has to be matched exactly.
            if (std::abs(expected - *after) <= 1e-12 * std::abs(expected)) {
                return candidate;
            }
        }
    } catch (const ArgumentError&) {
        // Not a reading the other system shares.
    }
    return text;
}

void MaterialEstimateWorkbenchViewModel::relabelFields() {
    for (std::size_t i = 0; i < fieldSpecs.size(); ++i) {
        fields_.setLabelAndUnit(static_cast<int>(i), labelOf(fieldSpecs[i], units_),
                                unitTextOf(fieldSpecs[i], units_));
    }
}

// Takes over the controller's unit system, or US customary without a controller. The stored
// figures do not change, only the texts that show them.
void MaterialEstimateWorkbenchViewModel::followUnits() {
    const core::UnitSystem next =
        controller() != nullptr ? controller()->units() : core::UnitSystem::usCustomary;
    if (next == units_) {
        return;
    }
    const core::UnitSystem before = units_;
    // All texts are collected before units_ changes: they belong to the old system, and
    // convertedText() takes units_ as its target.
    std::vector<std::string> typed;
    for (const auto& spec : fieldSpecs) {
        typed.push_back(text(spec.key));
    }
    units_ = next;
    // The same amounts in the other units: the card and the error stay as they were. A text
    // left as the last switch wrote it goes back to what was typed, so switching back and forth
    // never rounds a figure away.
    fillingFields_ = true;
    relabelFields();
    for (std::size_t i = 0; i < fieldSpecs.size(); ++i) {
        std::string next = switchedFrom_[i] && switchedFrom_[i]->second == typed[i]
                               ? switchedFrom_[i]->first
                               : convertedText(fieldSpecs[i].key, typed[i], before);
        // Remembers the text before the switch and the one written. A depth of "5" inches becomes
        // "127" millimeters; if the field still reads "127" at the next switch, "5" comes back. An
        // edited text no longer matches and is converted.
        switchedFrom_[i] = std::pair(typed[i], next);
        fields_.setText(static_cast<int>(i), qs(next));
    }
    fillingFields_ = false;
    // The card is rewritten from its own figures, so it stays valid without another calculation.
    if (shown_) {
        shown_->write(units_);
    }
    emit unitsChanged();
    emit outcomeChanged();
    // Messages can name a unit, as in "price per cubic yard", so an error from the estimate is
    // worded again for the new system.
    recheckError();
}

// Brings names, selection and preset fields in line with the stored data. With force the preset is
// applied even when it equals the one applied last, as savePreset() needs.
void MaterialEstimateWorkbenchViewModel::refresh(bool force) {
    const storage::LocalData data = currentData();
    // The names follow the preset map's keys alone: a changed status, history or preset value
    // leaves them as they are, and tens of thousands of names are made once per change of keys.
    const auto& presets = data.materialPresets();
    const auto& before = namesFrom_.materialPresets();
    // The same address means the same map, which settles the common case without comparing keys.
    if (&presets != &before) {
        // The sizes are compared first: std::equal with three iterators needs the second range to
        // be at least as long as the first.
        const bool sameKeys =
            presets.size() == before.size() &&
            std::equal(presets.begin(), presets.end(), before.begin(),
                       [](const auto& a, const auto& b) { return a.first == b.first; });
        // Assigned only after the comparison, because the reference named before looks into
        // namesFrom_.
        namesFrom_ = data;
        if (!sameKeys) {
            if (auto names = storage::materialNames(data); names != names_) {
                setNames(std::move(names));
                emit materialsChanged();
                emit materialChanged();  // the index may have moved
            }
        }
    }
    // A selected material that was removed gives way to the default, and its preset is applied
    // below because the key now differs from the one applied last.
    if (!storage::materialName(names_, selectedKey_)) {
        selectedKey_ = defaultMaterial;
        emit materialChanged();
    }
    // Until the storage is ready the price and weight fields are left alone; the next status
    // change leads here again.
    if (!ready()) {
        return;
    }
    const auto* stored = data.materialPresets().find(selectedKey_);
    // A missing preset equals a missing one, too. When nothing differs the method ends here, so an
    // unrelated change in storage does not overwrite a price or weight the user is typing.
    const bool same = stored ? appliedPreset_ && *appliedPreset_ == *stored : !appliedPreset_;
    if (!force && appliedKey_ == selectedKey_ && same) {
        return;
    }
    applyPreset();
    clearShown();
    recheckError();
}

// Signals only when there was a card, so repeated calls while the form is being filled cause no
// extra updates.
void MaterialEstimateWorkbenchViewModel::clearShown() {
    if (shown_) {
        shown_.reset();
        emit outcomeChanged();
    }
}

// The origin is noted even when message and field are the same as before, since recheckError()
// depends on it. The signal is sent only for a visible change, and an empty error clears the
// origin as well.
void MaterialEstimateWorkbenchViewModel::setError(std::optional<QString> error, QString field,
                                                  bool fromEstimate) {
    errorFromEstimate_ = error && fromEstimate;
    if (error_ != error || errorField_ != field) {
        error_ = std::move(error);
        errorField_ = std::move(field);
        emit outcomeChanged();
    }
}

namespace {

// In MeasureMode order, because writeSession() indexes it by mode and readSession() turns the
// index back into one. The texts are kept in sessions, so a renamed one would no longer be
// recognized there.
const std::array<std::string_view, 3> modeKeys = {"rectangle", "areaDepth", "volume"};

// Reading and writing go through the same key, so the page written is the one found again.
std::string sessionPage() {
    return dedicatedScreenKey(calculators::DedicatedScreen::materialEstimate);
}

}  // namespace

// Saves the form as it stands, whether or not it was calculated, with the system its texts are in.
// The card is not part of the session.
void MaterialEstimateWorkbenchViewModel::writeSession(storage::SessionRecord& record) const {
    storage::PageSession page;
    page.fields = {{"material", selectedKey_},
                   {"method", std::string(modeKeys[static_cast<std::size_t>(mode_)])},
                   {"wholePackages", wholePackages_ ? "true" : "false"},
                   {"useCoverage", useCoverage_ ? "true" : "false"}};
    for (const auto& spec : fieldSpecs) {
        page.fields.emplace_back(spec.key, text(spec.key));
    }
    noteTypedUnits(page.fields, units_);
    record.setPage(sessionPage(), std::move(page));
}

// Restores what writeSession() saved. Unlike openJobLine(), a missing or unknown entry leaves the
// present choice in place and is not reported.
void MaterialEstimateWorkbenchViewModel::readSession(const storage::SessionRecord& record) {
    const auto* page = record.page(sessionPage());
    if (page == nullptr) {
        return;
    }
    // The material first: choosing it fills price and weight from its preset.
    if (const auto key = page->field("material")) {
        const auto found = std::find_if(names_.begin(), names_.end(),
                                        [&](const auto& name) { return name.first == *key; });
        if (found != names_.end()) {
            chooseMaterial(static_cast<int>(found - names_.begin()));
        }
    }
    if (const auto method = page->field("method")) {
        const auto found = std::find(modeKeys.begin(), modeKeys.end(), *method);
        if (found != modeKeys.end()) {
            chooseMode(static_cast<int>(found - modeKeys.begin()));
        }
    }
    if (const auto on = page->field("wholePackages")) {
        setWholePackages(*on == "true");
    }
    if (const auto on = page->field("useCoverage")) {
        setUseCoverage(*on == "true");
    }
    const core::UnitSystem typedIn = typedUnits(page->fields);
    for (const auto& spec : fieldSpecs) {
        if (const auto typed = page->field(spec.key)) {
            // The units may have changed since the session was written, so the texts are converted
            // on the way in.
            setFieldText(QString::fromUtf8(spec.key),
                         qs(convertedText(spec.key, std::string(*typed), typedIn)));
        }
    }
    clearShown();
    setError(std::nullopt);
}

// Connects the form to its data: the watches cover later changes, and the calls at the end take
// over the present state.
void MaterialEstimateWorkbenchViewModel::controllerAttached() {
    job_.setModel(controller());
    watch(&LocalDataModel::statusChanged, [this] {
        // ready() may have changed with the status. The refresh that follows applies the preset
        // once the storage has become ready, which the earlier calls left undone.
        emit storageChanged();
        refresh(false);
    });
    watch(&LocalDataModel::materialPresetsChanged, [this] { refresh(false); });
    watch(&LocalDataModel::unitSystemChanged, [this] { followUnits(); });
    // Units come before refresh(), so preset figures are written in the controller's units from
    // the start.
    followUnits();
    emit storageChanged();
    refresh(false);
}

}  // namespace plotwright::ui
