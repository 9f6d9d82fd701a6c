/*
 * Presents the stored settings to QML as labels and list positions, and turns a chosen position
 * back into the stored value. Reads go straight to the controller, with defaults while there is
 * none. Writes are passed on only when ready() holds, and the controller's change signals, wired
 * up in controllerAttached, then tell QML to read again. Preset edits take a separate path through
 * changePresets, which returns a failure as text for the screen. The visibility groups and the
 * irrigation list are models of their own, so they are fed fresh data whenever it changes.
 */
#include "ui/settings_view_model.h"

#include <array>
#include <limits>
#include <utility>

#include "calculators/catalog.h"
#include "storage/local_data.h"
#include "ui/screen_errors.h"
#include "ui/theme/theme_seeds.h"

namespace plotwright::ui {

namespace {

// A number of a preset as QML hands it over: absent when missing, null or undefined. Anything
// else that is not a number reads as NaN, which the preset's own validation refuses.
std::optional<double> presetNumber(const QVariantMap& values, const char* name) {
    const QVariant value = values.value(QString::fromLatin1(name));
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    bool isNumber = false;
    // Text that parses counts as a number: "2.5" gives 2.5, while "abc" gives NaN. Returning NaN
    // rather than nothing keeps a mistyped value from passing as a field left out.
    const double number = value.toDouble(&isNumber);
    return isNumber ? number : std::numeric_limits<double>::quiet_NaN();
}

// The stored value of each colour scheme choice, in the order the settings offer them.
constexpr std::array<std::pair<const char*, const char*>, 3> colorSchemeChoices{{
    {"Light", storage::lightColorScheme},
    {"Dark", storage::darkColorScheme},
    {"Follow system", storage::systemColorScheme},
}};

// The order matters beyond the labels: unitSystemIndex() returns 0 or 1 outright, so Metric must
// stay second.
constexpr std::array<std::pair<const char*, const char*>, 2> unitSystemChoices{{
    {"US customary", storage::usCustomaryUnitSystem},
    {"Metric", storage::metricUnitSystem},
}};

}  // namespace

// Builds one visibility model per section except "basic". Each is given its index in the full
// catalog, not its place among the groups, so skipping a section does not shift the others.
SettingsViewModel::SettingsViewModel(QObject* parent)
    : ScopedViewModel(parent), irrigationComponents_(this) {
    const auto& sections = calculators::sections();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].key != "basic") {
            visibilityGroups_.push_back(
                std::make_unique<CalculatorVisibilityModel>(static_cast<int>(i)));
            // The list holds bare pointers for QML while visibilityGroups_ owns the models. Each
            // model is allocated separately, so its address stays valid as the vector grows.
            groupList_.append(visibilityGroups_.back().get());
        }
    }
}

// True also guarantees a controller, which is why the setters below use controller() without a
// null check of their own.
bool SettingsViewModel::ready() const {
    return controller() != nullptr && controller()->ready();
}

bool SettingsViewModel::statusVisible() const {
    return !statusText().isEmpty();
}

// A message from the controller wins even when storage is ready. The loading text covers both a
// missing controller and one that is not ready and has nothing to say.
QString SettingsViewModel::statusText() const {
    const QString message = controller() ? controller()->statusMessage() : QString();
    if (!message.isEmpty()) {
        return message;
    }
    return ready() ? QString() : QStringLiteral("Loading local storage...");
}

QStringList SettingsViewModel::themeNames() {
    QStringList names;
    for (const auto& entry : theme::themeSeeds) {
        // The length is passed explicitly, so the name need not end in a null character.
        names.append(
            QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
    }
    return names;
}

QString SettingsViewModel::storedThemeName() const {
    return controller() ? controller()->themeName()
                        : QString::fromLatin1(storage::defaultThemeName);
}

int SettingsViewModel::themeIndex() const {
    // The match is exact, including case; a name not in the list gives -1 and shows as the first
    // entry.
    const auto position = themeNames().indexOf(storedThemeName());
    return position < 0 ? 0 : static_cast<int>(position);
}

QStringList SettingsViewModel::colorSchemeLabels() {
    QStringList labels;
    // Reads the same array that chooseColorScheme() indexes, so a label's position is also the
    // position of its stored value.
    for (const auto& [label, stored] : colorSchemeChoices) {
        labels.append(QString::fromLatin1(label));
    }
    return labels;
}

int SettingsViewModel::colorSchemeIndex() const {
    const QString stored = controller() ? controller()->colorScheme() : QString();
    for (std::size_t i = 0; i < colorSchemeChoices.size(); ++i) {
        if (stored == QLatin1String(colorSchemeChoices[i].second)) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

QStringList SettingsViewModel::unitSystemLabels() {
    QStringList labels;
    for (const auto& [label, stored] : unitSystemChoices) {
        labels.append(QString::fromLatin1(label));
    }
    return labels;
}

int SettingsViewModel::unitSystemIndex() const {
    return metric() ? 1 : 0;
}

bool SettingsViewModel::metric() const {
    return controller() != nullptr && controller()->metric();
}

void SettingsViewModel::chooseUnitSystem(int position) {
    // Choosing the system already shown writes nothing. That includes picking US customary when
    // the document holds no metric choice, since position 0 is then already current.
    if (ready() && position >= 0 && position < static_cast<int>(unitSystemChoices.size()) &&
        position != unitSystemIndex()) {
        controller()->setUnitSystem(
            QString::fromLatin1(unitSystemChoices[static_cast<std::size_t>(position)].second));
    }
}

QStringList SettingsViewModel::decimalsLabels() {
    QStringList labels;
    // These follow the order of supportedPrecisions, which chooseDecimals() indexes with the
    // chosen position.
    for (int precision : storage::supportedPrecisions) {
        labels.append(QString::number(precision));
    }
    return labels;
}

int SettingsViewModel::decimalsIndex() const {
    // Without a controller, a default-constructed document supplies the number of decimals to
    // show.
    return storage::precisionIndex(controller() ? controller()->decimals()
                                                : storage::LocalData().decimals());
}

void SettingsViewModel::chooseTheme(int position) {
    const QStringList names = themeNames();
    // The lower bound also turns away -1, which a Qt Quick combo box reports when nothing is
    // selected.
    if (ready() && position >= 0 && position < names.size()) {
        controller()->setTheme(names[position]);
    }
}

void SettingsViewModel::chooseColorScheme(int position) {
    if (ready() && position >= 0 && position < static_cast<int>(colorSchemeChoices.size())) {
        controller()->setColorScheme(
            QString::fromLatin1(colorSchemeChoices[static_cast<std::size_t>(position)].second));
    }
}

void SettingsViewModel::chooseDecimals(int position) {
    const auto& precisions = storage::supportedPrecisions;
    if (ready() && position >= 0 && position < static_cast<int>(precisions.size())) {
        controller()->setDecimals(precisions[static_cast<std::size_t>(position)]);
    }
}

void SettingsViewModel::setCalculatorVisible(const QString& calculatorId, bool visible) {
    if (ready()) {
        controller()->setCalculatorVisible(calculatorId, visible);
    }
}

// The template body can stay in this source file because both callers are here too; an
// instantiation from another source file would not find it.
template <class Change>
QString SettingsViewModel::changePresets(const char* context, Change&& change) {
    if (!ready()) {
        return QString::fromUtf8(storageNotReadyMessage);
    }
    // The change runs inside guarded(), so a standard exception from the storage controller comes
    // back as a message instead of reaching QML. Only the message is passed on; the field name in
    // the error is dropped.
    const auto failure = guarded(context, [&] { change(controller()->controller()); });
    return failure ? failure->message : QString();
}

// A missing name or kind becomes empty text and a missing number stays absent. Nothing is judged
// here: the preset goes to the controller as given, and a refusal thrown there becomes the
// returned message.
QString SettingsViewModel::saveIrrigationPreset(const QString& key, const QVariantMap& values) {
    storage::IrrigationPreset preset;
    preset.name = values.value(QStringLiteral("name")).toString().toStdString();
    preset.kind = values.value(QStringLiteral("kind")).toString().toStdString();
    preset.diameter = presetNumber(values, "diameter");
    preset.k = presetNumber(values, "k");
    preset.pressure = presetNumber(values, "pressure");
    preset.flow = presetNumber(values, "flow");
    return changePresets("Saving an irrigation component",
                         [&](storage::LocalDataController& local) {
                             local.setIrrigationPreset(key.toStdString(), preset);
                         });
}

QString SettingsViewModel::deleteIrrigationPreset(const QString& key) {
    // Deleting uses the same controller call as saving, with no preset in place of a new one.
    return changePresets("Deleting an irrigation component",
                         [&](storage::LocalDataController& local) {
                             local.setIrrigationPreset(key.toStdString(), std::nullopt);
                         });
}

// Each group receives the whole hidden list, not just its own section's part. Without a controller
// the list is empty, so nothing is marked as hidden.
void SettingsViewModel::updateVisibility() {
    const QStringList hidden = controller() ? controller()->hiddenCalculators() : QStringList();
    for (const auto& group : visibilityGroups_) {
        group->setHidden(hidden);
    }
}

void SettingsViewModel::controllerAttached() {
    watch(&LocalDataModel::statusChanged, [this] { emit storageChanged(); });
    watch(&LocalDataModel::themeChanged, [this] { emit themeChanged(); });
    watch(&LocalDataModel::colorSchemeChanged, [this] { emit colorSchemeChanged(); });
    // The irrigation list is refreshed before the signal goes out, so QML code reacting to the
    // unit change finds rows already updated for it.
    watch(&LocalDataModel::unitSystemChanged, [this] {
        irrigationComponents_.update(controller()->data());
        emit unitSystemChanged();
    });
    watch(&LocalDataModel::decimalsChanged, [this] { emit decimalsChanged(); });
    watch(&LocalDataModel::hiddenCalculatorsChanged, [this] { updateVisibility(); });
    watch(&LocalDataModel::irrigationPresetsChanged,
          [this] { irrigationComponents_.update(controller()->data()); });
    // The watches report only later changes, so the current state is pushed once here. A default
    // document stands in when there is no controller.
    const storage::LocalData data = controller() ? controller()->data() : storage::LocalData();
    irrigationComponents_.update(data);
    updateVisibility();
    // Bindings may have read the defaults before this point, so every group of properties is
    // announced, whether or not its value differs.
    emit storageChanged();
    emit themeChanged();
    emit colorSchemeChanged();
    emit unitSystemChanged();
    emit decimalsChanged();
}

}  // namespace plotwright::ui
