/*
 * Backs the dialog that adds or edits one irrigation component. edit fills the text fields from a
 * stored preset, or with blanks for a new one, and save turns them back into a preset and hands it
 * to the controller. Presets hold US customary figures; shown and stored convert to and from
 * metric at the edges, both going by the unit system that edit captured. Call edit before save,
 * since save compares the texts with those edit left behind.
 */
#include "ui/irrigation_component_editor.h"

#include "calculators/number_entry.h"
#include "calculators/form_reading.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "core/quantity.h"
#include "storage/irrigation_preset.h"
#include "storage/time_text.h"
#include "ui/screen_errors.h"

namespace plotwright::ui {

namespace {

// The kinds as presets store them. Their order must match kindLabels, because kindIndex and
// chooseKind pass positions between the two lists.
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
std::optional<double> numberOf(const QString& text, const char* label, core::Unit unit,
                               core::UnitSystem system) {
    return calculators::readNumberEntry(text.toStdString(), {label, unit}, system);
}

}  // namespace

QString IrrigationComponentEditor::shown(const std::optional<double>& value, core::Unit stored,
                                         core::Unit metric) const {
    return QString::fromStdString(calculators::storedFigureText(
        value, stored, units_ == core::UnitSystem::metric ? metric : stored));
}

std::optional<double> IrrigationComponentEditor::stored(const QString& text, const char* label,
                                                        core::Unit stored, core::Unit metric) const {
    const bool inMetric = units_ == core::UnitSystem::metric;
    // The text is read in the unit the field displays, and converted afterwards. In metric, a
    // diameter typed as 25 is read as 25 mm and stored as 25 / 25.4, about 0.984 inch.
    const auto value = numberOf(text, label, inMetric ? metric : stored, units_);
    // An absent value has nothing to convert, and a US customary one is already in the stored
    // unit.
    if (!value || !inMetric) {
        return value;
    }
    try {
        return core::Quantity(*value, metric).to(stored).value();
    } catch (const core::ArgumentError&) {
        return std::nullopt;  // overflows: refused by the preset's own check
    }
}

IrrigationComponentEditor::IrrigationComponentEditor(QObject* parent)
    : ScopedViewModel(parent),
      clock_([] { return storage::microsSinceEpoch(storage::systemNow()); }) {}

QString IrrigationComponentEditor::title() const {
    return isNew() ? QStringLiteral("Add irrigation component")
                   : QStringLiteral("Edit irrigation component");
}

int IrrigationComponentEditor::kindIndex() const {
    // Gives -1 when the preset's kind is none of the four keys.
    return static_cast<int>(kindKeys().indexOf(kind_));
}

QStringList IrrigationComponentEditor::kindLabels() {
    return {QStringLiteral("joint"), QStringLiteral("valve"), QStringLiteral("riser"),
            QStringLiteral("Sprinkler / emitter")};
}

void IrrigationComponentEditor::edit(const QString& key) {
    // A key that is empty or no longer found leaves this null, and the dialog then opens as for a
    // new component, with key_ empty and the kind set to joint.
    const storage::IrrigationPreset* preset =
        controller() != nullptr && !key.isEmpty()
            ? controller()->data().irrigationPresets().find(key.toStdString())
            : nullptr;
    key_ = preset != nullptr ? key : QString();
    name_ = preset != nullptr ? QString::fromStdString(preset->name) : QString();
    kind_ = preset != nullptr ? QString::fromStdString(preset->kind) : QStringLiteral("joint");
    // Captured once per opening, so that save reads the texts in the same system they were written
    // in.
    units_ = controller() != nullptr ? controller()->units() : core::UnitSystem::usCustomary;
    opened_ = preset != nullptr ? *preset : storage::IrrigationPreset{};
    diameterText_ = shown(opened_.diameter, core::Unit::inch, core::Unit::millimeter);
    kText_ = numberText(opened_.k);
    pressureText_ = shown(opened_.pressure, core::Unit::psi, core::Unit::bar);
    flowText_ = shown(opened_.flow, core::Unit::gallonPerMinute, core::Unit::literPerMinute);
    // Remembered after formatting, so save can tell an untouched field by comparing strings. K
    // needs no such copy because it has no unit to convert.
    openedDiameter_ = diameterText_;
    openedPressure_ = pressureText_;
    openedFlow_ = flowText_;
    setError(QString());
    // Signalled only once every field is set, so a handler reads a complete state. The kind is
    // announced even if it is the same as before.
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
    // Starts from an empty preset rather than from opened_, so figures belonging to the branch not
    // taken below are dropped when the kind has changed.
    storage::IrrigationPreset preset;
    preset.name = name_.trimmed().toStdString();
    preset.kind = kind_.toStdString();
    // Errors raised while reading, checking or storing come back as a failure whose message the
    // dialog shows.
    const auto failure = guarded("Saving an irrigation component", [&] {
        // A field saved as it was opened keeps its stored value exactly, in either system.
        if (outlet()) {
            // The comparison is on text, so typing the same figure again also counts as untouched.
            // Without it, a converted and formatted metric figure could come back slightly
            // different on each save.
            preset.pressure = pressureText_ == openedPressure_
                                  ? opened_.pressure
                                  : stored(pressureText_, "Rated pressure", core::Unit::psi,
                                           core::Unit::bar);
            preset.flow = flowText_ == openedFlow_
                              ? opened_.flow
                              : stored(flowText_, "Rated flow", core::Unit::gallonPerMinute,
                                       core::Unit::literPerMinute);
        } else {
            preset.diameter = diameterText_ == openedDiameter_
                                  ? opened_.diameter
                                  : stored(diameterText_, "Actual inside diameter",
                                           core::Unit::inch, core::Unit::millimeter);
            preset.k = numberOf(kText_, "Loss coefficient K", core::Unit::one, units_);
        }
        // Must precede the controller call, so that a preset it refuses by raising an error is
        // never handed over.
        preset.validate();
        // A new component is keyed by the current time in microseconds since the epoch, as decimal
        // text; an edited one keeps its key and so stays the same entry.
        const std::string key = key_.isEmpty() ? std::to_string(clock_()) : key_.toStdString();
        controller()->controller().setIrrigationPreset(key, preset);
    });
    // Success clears any message left by an earlier attempt.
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
