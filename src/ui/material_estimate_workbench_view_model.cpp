#include "ui/material_estimate_workbench_view_model.h"

#include <algorithm>
#include <array>

#include "calculators/material_estimate_text.h"
#include "calculators/number_entry.h"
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

struct FieldSpec {
    const char* key;
    const char* label;
    const char* unit;
    const char* text;
    // What a typed number is read in; a price has no unit a field can convert.
    Unit typedUnit;
};

constexpr std::array<FieldSpec, 8> fieldSpecs = {{
    {"length", "Length", "ft", "20", Unit::foot},
    {"width", "Width", "ft", "10", Unit::foot},
    {"area", "Area", "ft²", "200", Unit::squareFoot},
    {"depth", "Material depth", "in", "3", Unit::inch},
    {"volume", "Material volume", "yd³", "2", Unit::cubicYard},
    {"price", "Price per cubic yard", "$/yd³", "", Unit::one},
    {"weight", "Est. weight per cubic yard", "lb/yd³", "", Unit::poundPerCubicYard},
    {"waste", "Waste allowance", "%", "", Unit::percent},
}};

const FieldSpec& specOf(std::string_view key) {
    return *std::find_if(fieldSpecs.begin(), fieldSpecs.end(),
                         [&](const FieldSpec& spec) { return key == spec.key; });
}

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

std::string orText(const std::optional<double>& value, int digits, const char* absent) {
    return value ? fixedText(*value, digits) : absent;
}

}  // namespace

MaterialEstimateWorkbenchViewModel::MaterialEstimateWorkbenchViewModel(QObject* parent)
    : ScopedViewModel(parent), job_(this) {
    setNames(storage::materialNames(namesFrom_));
    for (const auto& spec : fieldSpecs) {
        fields_.append({spec.key, spec.label, spec.unit, false, spec.text});
    }
    // A field the user edits hides the card and the error; a refill from a preset does not.
    connect(&fields_, &FormFieldsModel::dataChanged, this, [this] {
        if (!fillingFields_) {
            clearShown();
            setError(std::nullopt);
        }
    });
}

QStringList MaterialEstimateWorkbenchViewModel::materialNames() const {
    return nameTexts_;
}

void MaterialEstimateWorkbenchViewModel::setNames(storage::MaterialNames names) {
    names_ = std::move(names);
    nameTexts_.clear();
    nameTexts_.reserve(static_cast<qsizetype>(names_.size()));
    for (const auto& entry : names_) {
        nameTexts_.append(qs(entry.second));
    }
}

int MaterialEstimateWorkbenchViewModel::materialIndex() const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i].first == selectedKey_) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QStringList MaterialEstimateWorkbenchViewModel::modeNames() {
    return {QStringLiteral("Length × width × depth"), QStringLiteral("Area × depth"),
            QStringLiteral("Already know cubic yards")};
}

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

void MaterialEstimateWorkbenchViewModel::setFieldText(const QString& key, const QString& text) {
    for (std::size_t i = 0; i < fieldSpecs.size(); ++i) {
        if (key == QLatin1String(fieldSpecs[i].key)) {
            fields_.setText(static_cast<int>(i), text);
        }
    }
}

std::string MaterialEstimateWorkbenchViewModel::text(const char* key) const {
    for (std::size_t i = 0; i < fieldSpecs.size(); ++i) {
        if (std::string_view(fieldSpecs[i].key) == key) {
            return fields_.text(static_cast<int>(i)).toStdString();
        }
    }
    return {};
}

bool MaterialEstimateWorkbenchViewModel::ready() const {
    return controller() != nullptr && controller()->ready();
}

void MaterialEstimateWorkbenchViewModel::setWholePackages(bool on) {
    if (wholePackages_ != on) {
        wholePackages_ = on;
        emit packagesChanged();
        clearShown();
        recheckError();
    }
}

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

QString MaterialEstimateWorkbenchViewModel::assumptions() {
    return QString::fromUtf8(calculators::materialAssumptions.data(),
                             static_cast<qsizetype>(calculators::materialAssumptions.size()));
}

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

storage::LocalData MaterialEstimateWorkbenchViewModel::currentData() const {
    return controller() != nullptr ? controller()->data() : storage::LocalData();
}

std::string MaterialEstimateWorkbenchViewModel::label() const {
    return storage::materialName(names_, selectedKey_).value_or(selectedKey_);
}

std::optional<double> MaterialEstimateWorkbenchViewModel::readOptional(const char* key,
                                                                       const char* name) const {
    const std::string typed = text(key);
    if (core::trimWhiteSpace(typed).empty()) {
        return std::nullopt;
    }
    return readRequired(key, name);
}

double MaterialEstimateWorkbenchViewModel::readRequired(const char* key, const char* name) const {
    const std::string typed = text(key);
    const FieldSpec& spec = specOf(key);
    const auto value = calculators::readNumberEntry(typed, {spec.label, spec.typedUnit, key});
    if (!value) {
        throw ArgumentError(std::string("Enter a valid number for ") + name + ".", key, typed);
    }
    return *value;
}

MaterialEstimateWorkbenchViewModel::Shown MaterialEstimateWorkbenchViewModel::estimate(
    storage::RecordedCalculation& record) const {
    const auto price = readOptional("price", "price per cubic yard");
    const auto pounds = readOptional("weight", "estimated pounds per cubic yard");
    const std::string name = label();
    record.inputs = {"Material: " + name};
    MaterialEstimate estimate = [&] {
        switch (mode_) {
            case MeasureMode::rectangle: {
                const double length = readRequired("length", "length");
                const double width = readRequired("width", "width");
                const double depth = readRequired("depth", "depth");
                record.inputs.push_back("Method: rectangle");
                record.inputs.push_back("Length: " + text("length") + " ft");
                record.inputs.push_back("Width: " + text("width") + " ft");
                record.inputs.push_back("Depth: " + text("depth") + " in");
                return M::fromRectangle(Quantity(length, Unit::foot), Quantity(width, Unit::foot),
                                        Quantity(depth, Unit::inch), price, pounds);
            }
            case MeasureMode::areaDepth: {
                const double area = readRequired("area", "area");
                const double depth = readRequired("depth", "depth");
                record.inputs.push_back("Method: areaDepth");
                record.inputs.push_back("Area: " + text("area") + " ft²");
                record.inputs.push_back("Depth: " + text("depth") + " in");
                return M::fromArea(Quantity(area, Unit::squareFoot), Quantity(depth, Unit::inch),
                                   price, pounds);
            }
            case MeasureMode::volume:
            default: {
                const double volume = readRequired("volume", "volume");
                record.inputs.push_back("Method: volume");
                record.inputs.push_back("Volume: " + text("volume") + " yd³");
                return M::fromVolume(Quantity(volume, Unit::cubicYard), price, pounds);
            }
        }
    }();
    record.inputs.push_back(
        "User price: " + (price ? core::plainNumberText(*price) : "not entered") + " USD/yd³");
    record.inputs.push_back("User weight estimate: " +
                            (pounds ? core::plainNumberText(*pounds) : "not entered") + " lb/yd³");

    // The waste allowance is read after the fields the estimate itself needs, so their messages
    // come first.
    const auto waste = readOptional("waste", "waste allowance");
    if (waste && *waste < 0) {
        throw ArgumentError("Waste allowance cannot be negative.", "waste");
    }

    Shown shown{qs(name + " estimate"), estimate, std::nullopt, std::nullopt, {}, 0, {}, {}, {}};
    std::optional<calculators::PackageFigures> figures;
    if (wholePackages_) {
        const storage::LocalData data = currentData();
        if (const auto* preset = data.materialPresets().find(selectedKey_)) {
            figures = storage::packageFigures(*preset);
        }
        shown.packageSummary = M::packageCount(estimate, figures, useCoverage_).summary;
    }
    // The same bed with the allowance on top: every amount grows by the same factor.
    const double factor = waste ? 1 + *waste / 100 : 1;
    MaterialEstimate grown = estimate;
    grown.volume = Quantity(estimate.volume.value() * factor, Unit::cubicYard);
    if (estimate.area) {
        grown.area = Quantity(estimate.area->value() * factor, Unit::squareFoot);
    }
    // What is ordered: the allowance included.
    shown.orderVolume = grown.volume.value();
    if (wholePackages_) {
        const double packages = M::packageCount(grown, figures, useCoverage_).packages;
        shown.orderPackages = packages;
        if (figures && figures->packageWeight) {
            shown.orderWeight = packages * *figures->packageWeight;
        }
        if (figures && figures->packagePrice) {
            shown.orderCost = packages * *figures->packagePrice;
        }
    } else {
        if (estimate.weight) {
            shown.orderWeight = estimate.weight->value() * factor;
        }
        if (estimate.cost) {
            shown.orderCost = *estimate.cost * factor;
        }
    }
    if (waste) {
        std::string line = "With " + core::ecmaNumberText(*waste) +
                           "% waste: " + fixedText(grown.volume.value(), 3) + " yd³";
        if (shown.orderPackages) {
            line += "; " + core::ecmaNumberText(*shown.orderPackages) + " packages";
        }
        shown.wasteLine = line;
    }

    shown.card = calculators::materialEstimateCard(estimate, shown.packageSummary);
    const std::string volume = fixedText(estimate.volume.value(), 3);
    std::optional<double> weight;
    if (estimate.weight) {
        weight = estimate.weight->value();
    }
    record.section = "Landscape Design";
    record.calculator = "Material quantity, weight & cost";
    record.formula =
        shown.packageSummary
            ? "Packages = round up(required area or volume / package yield); weight and cost = "
              "packages × package values."
            : "Area × depth ÷ 27 = cubic yards; cubic yards × user estimate per yard = "
              "weight/cost.";
    record.result = shown.packageSummary ? *shown.packageSummary
                                         : volume + " yd³; " + orText(weight, 1, "unknown") +
                                               " lb; $" + orText(estimate.cost, 2, "unknown");
    record.steps.clear();
    if (shown.packageSummary) {
        record.steps.push_back(*shown.packageSummary);
    }
    record.steps.push_back("Volume: " + volume + " yd³");
    record.steps.push_back("Weight: " + orText(weight, 1, "not entered") + " lb");
    record.steps.push_back("Cost: " + orText(estimate.cost, 2, "not entered") + " USD");
    return shown;
}

std::optional<ScreenError> MaterialEstimateWorkbenchViewModel::tryEstimate(
    storage::RecordedCalculation& record, std::optional<Shown>& shown) const {
    return guarded("Estimating material", [&] {
        try {
            shown = estimate(record);
        } catch (const ArgumentError& error) {
            if (error.message().empty()) {
                throw ArgumentError("Invalid inputs");
            }
            throw;
        }
    });
}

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
    if (const auto failure = tryEstimate(record, next)) {
        shown_.reset();
        error_ = failure->message;
        errorField_ = failure->field;
        errorFromEstimate_ = true;
        emit outcomeChanged();
        return;
    }
    shown_ = std::move(next);
    error_.reset();
    shownRecord_ = record;
    shownMaterial_ = label();
    shownFields_ = {{"material", selectedKey_},
                    {"method", storedModeNames[static_cast<int>(mode_)].toStdString()},
                    {"wholePackages", wholePackages_ ? "true" : "false"},
                    {"useCoverage", useCoverage_ ? "true" : "false"}};
    for (const auto& spec : fieldSpecs) {
        shownFields_.emplace_back(spec.key, text(spec.key));
    }
    emit outcomeChanged();
    if (controller() != nullptr) {
        // The estimate stands even if it cannot be recorded; the log says why.
        loggingFailures("Recording a material estimate",
                        [&] { controller()->controller().record(record); });
    }
    if (auto line = shownJobLine()) {
        job_.record(std::move(*line));
    }
}

std::optional<storage::JobLine> MaterialEstimateWorkbenchViewModel::shownJobLine() const {
    if (!shown_) {
        return std::nullopt;
    }
    storage::JobLine line;
    line.calculatorKey = "landscape.material-estimate";
    line.fields = shownFields_;
    storage::JobLineSummary& s = line.summary;
    QStringList result{volumeLine()};
    if (!wasteLine().isEmpty()) {
        result << wasteLine();
    }
    if (shown_->packageSummary) {
        result << qs(*shown_->packageSummary);
    }
    s.result = result.join(QStringLiteral(" · ")).toStdString();
    s.quantity = shown_->orderVolume;
    s.unit = "yd³";
    s.material = shownMaterial_;
    s.packages = shown_->orderPackages;
    s.weightLb = shown_->orderWeight;
    s.costUsd = shown_->orderCost;
    s.inputs = shownRecord_.inputs;
    if (const auto waste = keyedText(shownFields_, "waste");
        waste && !core::trimWhiteSpace(*waste).empty()) {
        s.inputs.push_back("Waste allowance: " + *waste + " %");
    }
    if (shown_->packageSummary) {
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

QString MaterialEstimateWorkbenchViewModel::openJobLine(const QString& jobId,
                                                        const QString& lineId) {
    const storage::JobLine* found = job_.findLine(jobId.toStdString(), lineId.toStdString());
    if (found == nullptr) {
        return QStringLiteral("That line is no longer in the job.");
    }
    const storage::JobLine line = *found;
    QStringList notes;
    // The material first: choosing it fills price and weight from its preset, which the line's
    // own texts then replace.
    const std::string key = keyedText(line.fields, "material").value_or(defaultMaterial);
    const auto at = std::find_if(names_.begin(), names_.end(),
                                 [&](const auto& name) { return name.first == key; });
    if (at == names_.end()) {
        notes << QStringLiteral("the material %1 is no longer in Settings")
                     .arg(qs(key.rfind("custom:", 0) == 0 ? key.substr(7) : key));
    } else {
        chooseMaterial(static_cast<int>(at - names_.begin()));
    }
    const auto method = storedModeNames.indexOf(qs(keyedText(line.fields, "method").value_or("")));
    chooseMode(method < 0 ? 0 : static_cast<int>(method));
    setWholePackages(keyedText(line.fields, "wholePackages") == "true");
    setUseCoverage(keyedText(line.fields, "useCoverage") == "true");
    for (const auto& spec : fieldSpecs) {
        if (const auto typed = keyedText(line.fields, spec.key)) {
            setFieldText(QString::fromUtf8(spec.key), qs(*typed));
        }
    }
    clearShown();
    setError(std::nullopt);
    job_.bind(jobId.toStdString(), lineId.toStdString());
    if (notes.isEmpty()) {
        return {};
    }
    return QStringLiteral("Opened with changes: %1.").arg(notes.join(QStringLiteral("; ")));
}

void MaterialEstimateWorkbenchViewModel::savePreset() {
    if (!ready()) {
        setError(QString::fromUtf8(storageNotReadyMessage));
        return;
    }
    const std::string name = label();
    auto failure = guarded("Saving a material preset", [&] {
        storage::MaterialPreset preset;
        preset.pricePerCubicYard = readOptional("price", "price per cubic yard");
        preset.poundsPerCubicYard = readOptional("weight", "estimated pounds per cubic yard");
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

QString MaterialEstimateWorkbenchViewModel::reuse(const QStringList& inputs) {
    // The lines estimate() records, each with the field it fills.
    struct Line {
        const char* key;
        const char* prefix;
        const char* suffix;
    };
    static constexpr std::array<Line, 7> fieldLines = {{
        {"length", "Length: ", " ft"},
        {"width", "Width: ", " ft"},
        {"area", "Area: ", " ft²"},
        {"depth", "Depth: ", " in"},
        {"volume", "Volume: ", " yd³"},
        {"price", "User price: ", " USD/yd³"},
        {"weight", "User weight estimate: ", " lb/yd³"},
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
            const auto mode = modes.indexOf(line.mid(8));
            if (mode < 0) {
                unused.append(line);
            } else {
                chooseMode(static_cast<int>(mode));
            }
            continue;
        }
        const auto spec = std::find_if(fieldLines.begin(), fieldLines.end(), [&](const Line& l) {
            return line.startsWith(QString::fromUtf8(l.prefix)) &&
                   line.endsWith(QString::fromUtf8(l.suffix));
        });
        if (spec == fieldLines.end()) {
            unused.append(line);
            continue;
        }
        const QString prefix = QString::fromUtf8(spec->prefix);
        const QString suffix = QString::fromUtf8(spec->suffix);
        QString value = line.mid(prefix.size(), line.size() - prefix.size() - suffix.size());
        if (value == QStringLiteral("not entered")) {
            value.clear();
        }
        setFieldText(QString::fromUtf8(spec->key), value);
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
    if (copyToClipboard(estimateText())) {
        emit notice(QStringLiteral("Estimate copied."));
    }
}

void MaterialEstimateWorkbenchViewModel::chooseMaterial(int position) {
    if (position < 0 || position >= static_cast<int>(names_.size())) {
        return;
    }
    const std::string key = names_[static_cast<std::size_t>(position)].first;
    if (key != selectedKey_) {
        selectedKey_ = key;
        emit materialChanged();
    }
    clearShown();
    applyPreset();
    recheckError();
}

void MaterialEstimateWorkbenchViewModel::chooseMode(int position) {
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

void MaterialEstimateWorkbenchViewModel::applyPreset() {
    const storage::LocalData data = currentData();
    const auto* stored = data.materialPresets().find(selectedKey_);
    appliedPreset_.reset();
    if (stored) {
        appliedPreset_ = *stored;
    }
    const auto textOf = [&](std::optional<double> storage::MaterialPreset::*member) {
        return stored && (*stored.*member) ? qs(core::plainNumberText(*(*stored.*member)))
                                           : QString();
    };
    fillingFields_ = true;
    setFieldText(QStringLiteral("price"), textOf(&storage::MaterialPreset::pricePerCubicYard));
    setFieldText(QStringLiteral("weight"), textOf(&storage::MaterialPreset::poundsPerCubicYard));
    fillingFields_ = false;
    appliedKey_ = selectedKey_;
}

void MaterialEstimateWorkbenchViewModel::refresh(bool force) {
    const storage::LocalData data = currentData();
    // The names follow the preset map's keys alone: a changed status, history or preset value
    // leaves them as they are, and tens of thousands of names are made once per change of keys.
    const auto& presets = data.materialPresets();
    const auto& before = namesFrom_.materialPresets();
    if (&presets != &before) {
        const bool sameKeys =
            presets.size() == before.size() &&
            std::equal(presets.begin(), presets.end(), before.begin(),
                       [](const auto& a, const auto& b) { return a.first == b.first; });
        namesFrom_ = data;
        if (!sameKeys) {
            if (auto names = storage::materialNames(data); names != names_) {
                setNames(std::move(names));
                emit materialsChanged();
                emit materialChanged();  // the index may have moved
            }
        }
    }
    if (!storage::materialName(names_, selectedKey_)) {
        selectedKey_ = defaultMaterial;
        emit materialChanged();
    }
    if (!ready()) {
        return;
    }
    const auto* stored = data.materialPresets().find(selectedKey_);
    const bool same = stored ? appliedPreset_ && *appliedPreset_ == *stored : !appliedPreset_;
    if (!force && appliedKey_ == selectedKey_ && same) {
        return;
    }
    applyPreset();
    clearShown();
    recheckError();
}

void MaterialEstimateWorkbenchViewModel::clearShown() {
    if (shown_) {
        shown_.reset();
        emit outcomeChanged();
    }
}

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

const std::array<std::string_view, 3> modeKeys = {"rectangle", "areaDepth", "volume"};

std::string sessionPage() {
    return dedicatedScreenKey(calculators::DedicatedScreen::materialEstimate);
}

}  // namespace

void MaterialEstimateWorkbenchViewModel::writeSession(storage::SessionRecord& record) const {
    storage::PageSession page;
    page.fields = {{"material", selectedKey_},
                   {"method", std::string(modeKeys[static_cast<std::size_t>(mode_)])},
                   {"wholePackages", wholePackages_ ? "true" : "false"},
                   {"useCoverage", useCoverage_ ? "true" : "false"}};
    for (const auto& spec : fieldSpecs) {
        page.fields.emplace_back(spec.key, text(spec.key));
    }
    record.setPage(sessionPage(), std::move(page));
}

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
    for (const auto& spec : fieldSpecs) {
        if (const auto typed = page->field(spec.key)) {
            setFieldText(QString::fromUtf8(spec.key), QString::fromStdString(*typed));
        }
    }
    clearShown();
    setError(std::nullopt);
}

void MaterialEstimateWorkbenchViewModel::controllerAttached() {
    job_.setModel(controller());
    watch(&LocalDataModel::statusChanged, [this] {
        emit storageChanged();
        refresh(false);
    });
    watch(&LocalDataModel::materialPresetsChanged, [this] { refresh(false); });
    emit storageChanged();
    refresh(false);
}

}  // namespace plotwright::ui
