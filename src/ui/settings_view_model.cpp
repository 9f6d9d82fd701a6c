#include "ui/settings_view_model.h"

#include <QVariantMap>
#include <algorithm>

#include "calculators/catalog.h"
#include "storage/local_data.h"
#include "ui/theme/theme_seeds.h"

namespace plotwright::ui {

SettingsViewModel::SettingsViewModel(QObject* parent) : ScopedViewModel(parent) {}

bool SettingsViewModel::ready() const {
    return controller() != nullptr && controller()->ready();
}

bool SettingsViewModel::statusVisible() const {
    return !statusText().isEmpty();
}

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
    const auto position = themeNames().indexOf(storedThemeName());
    return position < 0 ? 0 : static_cast<int>(position);
}

QStringList SettingsViewModel::decimalsLabels() {
    QStringList labels;
    for (int precision : storage::supportedPrecisions) {
        labels.append(QString::number(precision));
    }
    return labels;
}

int SettingsViewModel::decimalsIndex() const {
    const int decimals = controller() ? controller()->decimals() : storage::LocalData().decimals();
    const auto& precisions = storage::supportedPrecisions;
    const auto found = std::find(precisions.begin(), precisions.end(), decimals);
    return found == precisions.end() ? -1 : static_cast<int>(found - precisions.begin());
}

QVariantList SettingsViewModel::groups() {
    QVariantList list;
    for (const auto& section : calculators::sections()) {
        if (section.shortTitle == "Basic") {
            continue;
        }
        QVariantList entries;
        for (const auto& calculator : section.calculators) {
            entries.append(QVariantMap{
                {QStringLiteral("title"), QString::fromStdString(calculator.title)},
                {QStringLiteral("id"),
                 QString::fromStdString(calculators::calculatorId(section, calculator))},
            });
        }
        list.append(QVariantMap{
            {QStringLiteral("title"), QString::fromStdString(section.title)},
            {QStringLiteral("calculators"), entries},
        });
    }
    return list;
}

void SettingsViewModel::chooseTheme(int position) {
    const QStringList names = themeNames();
    if (ready() && position >= 0 && position < names.size()) {
        controller()->setTheme(names[position]);
    }
}

void SettingsViewModel::chooseDecimals(int position) {
    const auto& precisions = storage::supportedPrecisions;
    if (ready() && position >= 0 && position < static_cast<int>(precisions.size())) {
        controller()->setDecimals(precisions[static_cast<std::size_t>(position)]);
    }
}

bool SettingsViewModel::isCalculatorVisible(const QString& calculatorId) const {
    return controller() == nullptr || !controller()->hiddenCalculators().contains(calculatorId);
}

void SettingsViewModel::setCalculatorVisible(const QString& calculatorId, bool visible) {
    if (ready()) {
        controller()->setCalculatorVisible(calculatorId, visible);
    }
}

void SettingsViewModel::controllerUpdated() {
    ++revision_;
    emit storageChanged();
    const QString theme = storedThemeName();
    if (theme != lastTheme_) {
        lastTheme_ = theme;
        emit themeChanged();
    }
    const int decimals = controller() ? controller()->decimals() : -1;
    if (decimals != lastDecimals_) {
        lastDecimals_ = decimals;
        emit decimalsChanged();
    }
}

}  // namespace plotwright::ui
