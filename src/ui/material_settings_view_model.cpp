#include "ui/material_settings_view_model.h"

#include <array>
#include <cmath>

#include "calculators/material_estimate.h"
#include "calculators/number_entry.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "storage/material_names.h"
#include "ui/screen_errors.h"

namespace plotwright::ui {

using storage::MaterialPreset;

namespace {

struct ValueSpec {
    std::optional<double> MaterialPreset::*member;
    const char* label;
    bool positive;    // zero is no package size
    core::Unit unit;  // what a typed number is read in
};

const std::array<ValueSpec, 6> valueSpecs = {{
    {&MaterialPreset::pricePerCubicYard, "Bulk price (USD/yd³)", false, core::Unit::one},
    {&MaterialPreset::poundsPerCubicYard, "Bulk density (lb/yd³)", false,
     core::Unit::poundPerCubicYard},
    {&MaterialPreset::packageWeight, "Package weight (lb)", false, core::Unit::pound},
    // Cubic feet are no unit of the calculators, so this field takes sums but no units.
    {&MaterialPreset::packageVolume, "Package volume (ft³)", true, core::Unit::one},
    {&MaterialPreset::packageCoverage, "Package coverage (ft²)", true, core::Unit::squareFoot},
    {&MaterialPreset::packagePrice, "Package price (USD)", false, core::Unit::one},
}};

bool builtIn(const QString& key) {
    return calculators::materialKindFromName(key.toStdString()).has_value();
}

}  // namespace

MaterialSettingsViewModel::MaterialSettingsViewModel(QObject* parent)
    : ScopedViewModel(parent), materials_(this) {}

bool MaterialSettingsViewModel::ready() const {
    return controller() != nullptr && controller()->ready();
}

QStringList MaterialSettingsViewModel::valueLabels() {
    QStringList labels;
    for (const auto& spec : valueSpecs) {
        labels.append(QString::fromUtf8(spec.label));
    }
    return labels;
}

storage::LocalData MaterialSettingsViewModel::currentData() const {
    return controller() != nullptr ? controller()->data() : storage::LocalData();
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

QStringList MaterialSettingsViewModel::valueTexts(const QString& key) const {
    const storage::LocalData data = currentData();
    const auto* preset = data.materialPresets().find(key.toStdString());
    QStringList texts;
    for (const auto& spec : valueSpecs) {
        const auto value = preset ? (*preset).*spec.member : std::nullopt;
        texts.append(value ? QString::fromStdString(core::plainNumberText(*value)) : QString());
    }
    return texts;
}

QString MaterialSettingsViewModel::save(const QString& key, const QString& name,
                                        const QStringList& texts) {
    if (!ready()) {
        return QString::fromUtf8(storageNotReadyMessage);
    }
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return QStringLiteral("Enter a material name.");
    }
    const QString target = !key.isEmpty() && builtIn(key)
                               ? key
                               : QString::fromLatin1(storage::customMaterialPrefix) + trimmed;
    if (target != key) {
        const QString wanted = trimmed.toLower();
        for (const auto& [otherKey, otherName] : storage::materialNames(currentData())) {
            if (QString::fromStdString(otherKey) != key &&
                QString::fromStdString(otherName).toLower() == wanted) {
                return QStringLiteral("Material name already exists.");
            }
        }
    }
    MaterialPreset preset;
    for (std::size_t i = 0; i < valueSpecs.size(); ++i) {
        const auto& spec = valueSpecs[i];
        const std::string text = i < static_cast<std::size_t>(texts.size())
                                     ? texts[static_cast<qsizetype>(i)].toStdString()
                                     : std::string();
        if (core::trimWhiteSpace(text).empty()) {
            continue;
        }
        std::optional<double> value;
        try {
            value = calculators::readNumberEntry(text, {spec.label, spec.unit});
        } catch (const core::ArgumentError& error) {
            return QString::fromStdString(error.message());
        }
        if (!value || *value < 0 || (spec.positive && *value == 0)) {
            return QStringLiteral("Invalid ") + QString::fromUtf8(spec.label);
        }
        preset.*spec.member = value;
    }
    const auto failure = guarded("Saving a material", [&] {
        auto& local = controller()->controller();
        local.setMaterialPreset(target.toStdString(), preset);
        if (!key.isEmpty() && target != key) {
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
    watch(&LocalDataModel::materialPresetsChanged,
          [this] { materials_.update(controller()->data()); });
    materials_.update(currentData());
    emit storageChanged();
}

}  // namespace plotwright::ui
