/*
 * Backs the settings form for material presets: it turns stored US customary figures into editable
 * texts and typed texts back into stored figures, in whichever unit system the shared data is set
 * to. One table of value specs drives the labels, the texts and the reading, so a text's position
 * in the list decides which figure it belongs to. Opening a material reads a copy of the data.
 * Saving checks the name and every figure before it stores anything, then writes through the
 * attached controller. The material list is refreshed from the controller's change signals, not by
 * the save itself.
 */
#include "ui/material_settings_view_model.h"

#include <array>
#include <cmath>

#include "calculators/form_reading.h"
#include "calculators/material_estimate.h"
#include "calculators/number_entry.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "core/quantity.h"
#include "storage/material_names.h"
#include "ui/screen_errors.h"

namespace plotwright::ui {

using storage::MaterialPreset;

namespace {

// Both units are template arguments so that each instance is a plain function from double to
// double, which the table's function pointers can hold.
template <core::Unit from, core::Unit to>
double converted(double value) {
    return core::Quantity(value, from).to(to).value();
}

// The identity conversion, for a figure whose unit is the same in both systems.
double same(double value) {
    return value;
}

// One form field: the preset member it edits, its label and reading unit per system, and the
// conversions between them. The stored figure stays in the US customary unit whatever the user
// types in.
struct ValueSpec {
    // A pointer to member, so one loop can read or write any of the figures as
    // preset.*spec.member.
    std::optional<double> MaterialPreset::*member;
    const char* label;
    const char* metricLabel;
    bool positive;          // zero is no package size
    core::Unit unit;        // what a typed number is read in
    core::Unit metricUnit;  // the same in metric
    // From the stored figure to the metric one and back, by the units' exact definitions.
    double (*toMetric)(double);
    double (*fromMetric)(double);
};

using core::Unit;

// The order is a contract: valueLabels() and valueTexts() list their entries in it, and save()
// matches texts to specs by index, so a moved row moves in all three. A price per volume converts
// the opposite way to a volume: 10 USD/yd³ is about 13.08 USD/m³, because a cubic metre is the
// larger measure.
const std::array<ValueSpec, 6> valueSpecs = {{
    // A price's currency never changes: it takes sums but no units.
    {&MaterialPreset::pricePerCubicYard, "Bulk price (USD/yd³)", "Bulk price (USD/m³)", false,
     Unit::one, Unit::one, calculators::pricePerCubicMeter, calculators::pricePerCubicYard},
    {&MaterialPreset::poundsPerCubicYard, "Bulk density (lb/yd³)", "Bulk density (kg/m³)", false,
     Unit::poundPerCubicYard, Unit::kilogramPerCubicMeter,
     converted<Unit::poundPerCubicYard, Unit::kilogramPerCubicMeter>,
     converted<Unit::kilogramPerCubicMeter, Unit::poundPerCubicYard>},
    {&MaterialPreset::packageWeight, "Package weight (lb)", "Package weight (kg)", false,
     Unit::pound, Unit::kilogram, converted<Unit::pound, Unit::kilogram>,
     converted<Unit::kilogram, Unit::pound>},
    // Cubic feet are no unit of the calculators, so in US customary this field takes sums but no
    // units; bags outside the US are labelled in litres, which it takes with any volume.
    {&MaterialPreset::packageVolume, "Package volume (ft³)", "Package volume (L)", true, Unit::one,
     Unit::liter, calculators::litersFromCubicFeet, calculators::cubicFeetFromLiters},
    {&MaterialPreset::packageCoverage, "Package coverage (ft²)", "Package coverage (m²)", true,
     Unit::squareFoot, Unit::squareMeter, converted<Unit::squareFoot, Unit::squareMeter>,
     converted<Unit::squareMeter, Unit::squareFoot>},
    {&MaterialPreset::packagePrice, "Package price (USD)", "Package price (USD)", false, Unit::one,
     Unit::one, same, same},
}};

bool isMetric(core::UnitSystem units) {
    return units == core::UnitSystem::metric;
}

// Also the name used in save()'s messages, so an error quotes the label in the user's current
// units.
const char* labelOf(const ValueSpec& spec, core::UnitSystem units) {
    return isMetric(units) ? spec.metricLabel : spec.label;
}

// A stored figure as its field shows it.
std::string shownText(const ValueSpec& spec, double stored, core::UnitSystem units) {
    if (!isMetric(units)) {
        return core::plainNumberText(stored);
    }
    // Past the largest number once converted, a figure is shown as stored (and kept if unchanged).
    try {
        const double shown = spec.toMetric(stored);
        if (std::isfinite(shown)) {
            return calculators::convertedFieldText(shown);
        }
    } catch (const core::ArgumentError&) {
    }
    return core::plainNumberText(stored);
}

// A typed text as the stored figure; none when it is no number or no finite figure.
std::optional<double> storedValue(const ValueSpec& spec, const std::string& text,
                                  core::UnitSystem units) {
    const bool metric = isMetric(units);
    const auto typed = calculators::readNumberEntry(
        text, {labelOf(spec, units), metric ? spec.metricUnit : spec.unit}, units);
    // In US customary the typed number already is the stored figure, and a missing number passes
    // through as none.
    if (!typed || !metric) {
        return typed;
    }
    // Only the conversion is guarded here. An ArgumentError from readNumberEntry above passes on
    // to save(), which shows its message.
    try {
        const double value = spec.fromMetric(*typed);
        return std::isfinite(value) ? std::optional(value) : std::nullopt;
    } catch (const core::ArgumentError&) {
        return std::nullopt;
    }
}

// A key is built in when it names a material kind of the calculator. Such materials keep their key
// and name and cannot be removed; only their figures can be edited.
bool builtIn(const QString& key) {
    return calculators::materialKindFromName(key.toStdString()).has_value();
}

}  // namespace

MaterialSettingsViewModel::MaterialSettingsViewModel(QObject* parent)
    : ScopedViewModel(parent), materials_(this) {}

bool MaterialSettingsViewModel::ready() const {
    return controller() != nullptr && controller()->ready();
}

QStringList MaterialSettingsViewModel::valueLabels(core::UnitSystem units) {
    QStringList labels;
    for (const auto& spec : valueSpecs) {
        labels.append(QString::fromUtf8(labelOf(spec, units)));
    }
    return labels;
}

// Without a controller this yields empty data, so the callers below need no null check of their
// own.
storage::LocalData MaterialSettingsViewModel::currentData() const {
    return controller() != nullptr ? controller()->data() : storage::LocalData();
}

core::UnitSystem MaterialSettingsViewModel::units() const {
    return controller() != nullptr ? controller()->units() : core::UnitSystem::usCustomary;
}

QString MaterialSettingsViewModel::dialogTitle(const QString& key) const {
    return key.isEmpty() ? QStringLiteral("Add material") : QStringLiteral("Edit material");
}

QString MaterialSettingsViewModel::nameOf(const QString& key) const {
    const auto name =
        storage::materialName(storage::materialNames(currentData()), key.toStdString());
    return name ? QString::fromStdString(*name) : QString();
}

bool MaterialSettingsViewModel::nameEditable(const QString& key) const {
    return !builtIn(key);
}

// Gives one text per spec even when the material has no preset, with an empty text for each figure
// that is not set.
QStringList MaterialSettingsViewModel::valueTexts(const QString& key) const {
    const storage::LocalData data = currentData();
    const auto* preset = data.materialPresets().find(key.toStdString());
    QStringList texts;
    for (const auto& spec : valueSpecs) {
        const auto value = preset ? (*preset).*spec.member : std::nullopt;
        texts.append(value ? QString::fromStdString(shownText(spec, *value, data.units()))
                           : QString());
    }
    return texts;
}

// Returns the message to show, or an empty string on success. An empty key adds a material;
// otherwise the key names the one being edited. Every refusal returns before the first write, so a
// bad figure leaves the stored presets as they were.
QString MaterialSettingsViewModel::save(const QString& key, const QString& name,
                                        const QStringList& texts) {
    if (!ready()) {
        return QString::fromUtf8(storageNotReadyMessage);
    }
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return QStringLiteral("Enter a material name.");
    }
    // A custom material's key is the prefix plus its name, so renaming it changes the key. For a
    // built-in material the typed name is ignored once it is found not to be blank.
    const QString target = !key.isEmpty() && builtIn(key)
                               ? key
                               : QString::fromLatin1(storage::customMaterialPrefix) + trimmed;
    // Reached when adding or renaming. Names are compared without case, so "pea gravel" is refused
    // while "Pea Gravel" exists. The edited material's own key is skipped, which lets a rename
    // change nothing but the case.
    if (target != key) {
        const QString wanted = trimmed.toLower();
        for (const auto& [otherKey, otherName] : storage::materialNames(currentData())) {
            if (QString::fromStdString(otherKey) != key &&
                QString::fromStdString(otherName).toLower() == wanted) {
                return QStringLiteral("Material name already exists.");
            }
        }
    }
    const storage::LocalData data = currentData();
    const core::UnitSystem system = data.units();
    const auto* opened = key.isEmpty() ? nullptr : data.materialPresets().find(key.toStdString());
    // Starts empty rather than from the opened preset, so a field left blank clears its figure.
    // Texts missing from the end of the list count as blank.
    MaterialPreset preset;
    for (std::size_t i = 0; i < valueSpecs.size(); ++i) {
        const auto& spec = valueSpecs[i];
        const std::string text = i < static_cast<std::size_t>(texts.size())
                                     ? texts[static_cast<qsizetype>(i)].toStdString()
                                     : std::string();
        const std::string_view trimmed = core::trimWhiteSpace(text);
        if (trimmed.empty()) {
            continue;
        }
        const auto before = opened != nullptr ? (*opened).*spec.member : std::nullopt;
        std::optional<double> value;
        // An untouched field keeps the exact stored figure instead of being converted there and
        // back. A stored 50 lb is 22.6796185 kg in metric; if the field still shows the text made
        // from it, 50 is stored again, whatever digits that text left out. It also covers a figure
        // shown unconverted because its metric value is not finite, which would otherwise be read
        // as metric.
        if (before && trimmed == shownText(spec, *before, system)) {
            value = before;
        } else {
            try {
                value = storedValue(spec, text, system);
            } catch (const core::ArgumentError& error) {
                return QString::fromStdString(error.message());
            }
        }
        // Zero is accepted for prices, density and package weight but not for package volume or
        // coverage: "0" passes as a bulk price and is refused as "Invalid Package volume (ft³)".
        if (!value || *value < 0 || (spec.positive && *value == 0)) {
            return QStringLiteral("Invalid ") + QString::fromUtf8(labelOf(spec, system));
        }
        preset.*spec.member = value;
    }
    const auto failure = guarded("Saving a material", [&] {
        auto& local = controller()->controller();
        // The new key is stored before the old one is cleared, so if storing throws, the material
        // is still there under its old key.
        local.setMaterialPreset(target.toStdString(), preset);
        if (!key.isEmpty() && target != key) {
            // Passing no preset removes the entry; without this a rename would leave the material
            // listed under both names.
            local.setMaterialPreset(key.toStdString(), std::nullopt);
        }
    });
    return failure ? failure->message : QString();
}

QString MaterialSettingsViewModel::remove(const QString& key) {
    if (!ready()) {
        return QString::fromUtf8(storageNotReadyMessage);
    }
    if (builtIn(key)) {
        return {};  // built-in materials always exist
    }
    const auto failure = guarded("Deleting a material", [&] {
        controller()->controller().setMaterialPreset(key.toStdString(), std::nullopt);
    });
    return failure ? failure->message : QString();
}

void MaterialSettingsViewModel::controllerAttached() {
    watch(&LocalDataModel::statusChanged, [this] { emit storageChanged(); });
    watch(&LocalDataModel::unitSystemChanged, [this] { emit unitSystemChanged(); });
    watch(&LocalDataModel::materialPresetsChanged,
          [this] { materials_.update(controller()->data()); });
    // The watches report only later changes, so the list is filled and both signals are sent once
    // here for data the controller already holds.
    materials_.update(currentData());
    emit storageChanged();
    emit unitSystemChanged();
}

}  // namespace plotwright::ui
