#include "ui/irrigation_component_editor.h"

#include "calculators/number_entry.h"
#include "core/number_text.h"
#include "storage/irrigation_preset.h"
#include "storage/time_text.h"
#include "ui/screen_errors.h"

namespace plotwright::ui {

namespace {

const QStringList& kindKeys() {
    static const QStringList keys{QStringLiteral("joint"), QStringLiteral("valve"),
                                  QStringLiteral("riser"), QStringLiteral("outlet")};
    return keys;
}

QString numberText(const std::optional<double>& value) {
    return value ? QString::fromStdString(core::plainNumberText(*value)) : QString();
}

// A text that is not a number gives an absent value, which the preset's check then refuses; a
// measurement is converted to the field's unit ("25 mm" for a diameter in inches), and one of
// the wrong kind raises its own message naming the field.
std::optional<double> numberOf(const QString& text, const char* label, core::Unit unit) {
    return calculators::readNumberEntry(text.toStdString(), {label, unit});
}

}  // namespace

IrrigationComponentEditor::IrrigationComponentEditor(QObject* parent)
    : ScopedViewModel(parent),
      clock_([] { return storage::microsSinceEpoch(storage::systemNow()); }) {}

QString IrrigationComponentEditor::title() const {
    return isNew() ? QStringLiteral("Add irrigation component")
                   : QStringLiteral("Edit irrigation component");
}

int IrrigationComponentEditor::kindIndex() const {
    return static_cast<int>(kindKeys().indexOf(kind_));
}

QStringList IrrigationComponentEditor::kindLabels() {
    return {QStringLiteral("joint"), QStringLiteral("valve"), QStringLiteral("riser"),
            QStringLiteral("Sprinkler / emitter")};
}

void IrrigationComponentEditor::edit(const QString& key) {
    const storage::IrrigationPreset* preset =
        controller() != nullptr && !key.isEmpty()
            ? controller()->data().irrigationPresets().find(key.toStdString())
            : nullptr;
    key_ = preset != nullptr ? key : QString();
    name_ = preset != nullptr ? QString::fromStdString(preset->name) : QString();
    kind_ = preset != nullptr ? QString::fromStdString(preset->kind) : QStringLiteral("joint");
    diameterText_ = preset != nullptr ? numberText(preset->diameter) : QString();
    kText_ = preset != nullptr ? numberText(preset->k) : QString();
    pressureText_ = preset != nullptr ? numberText(preset->pressure) : QString();
    flowText_ = preset != nullptr ? numberText(preset->flow) : QString();
    setError(QString());
    emit opened();
    emit kindChanged();
}

void IrrigationComponentEditor::chooseKind(int index) {
    if (index >= 0 && index < kindKeys().size() && kindKeys()[index] != kind_) {
        kind_ = kindKeys()[index];
        emit kindChanged();
    }
}

bool IrrigationComponentEditor::save() {
    // The controller drops changes while storage is not ready; the dialog must say so rather
    // than close as if the component were kept.
    if (controller() == nullptr || !controller()->ready()) {
        setError(QString::fromUtf8(storageNotReadyMessage));
        return false;
    }
    storage::IrrigationPreset preset;
    preset.name = name_.trimmed().toStdString();
    preset.kind = kind_.toStdString();
    const auto failure = guarded("Saving an irrigation component", [&] {
        if (outlet()) {
            preset.pressure = numberOf(pressureText_, "Rated pressure", core::Unit::psi);
            preset.flow = numberOf(flowText_, "Rated flow", core::Unit::gallonPerMinute);
        } else {
            preset.diameter = numberOf(diameterText_, "Actual inside diameter", core::Unit::inch);
            preset.k = numberOf(kText_, "Loss coefficient K", core::Unit::one);
        }
        preset.validate();
        const std::string key = key_.isEmpty() ? std::to_string(clock_()) : key_.toStdString();
        controller()->controller().setIrrigationPreset(key, preset);
    });
    setError(failure ? failure->message : QString());
    return !failure;
}

void IrrigationComponentEditor::setError(const QString& text) {
    if (text != errorText_) {
        errorText_ = text;
        emit errorTextChanged();
    }
}

}  // namespace plotwright::ui
