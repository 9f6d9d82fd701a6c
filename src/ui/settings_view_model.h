#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlListProperty>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <vector>

#include "ui/calculator_visibility_model.h"
#include "ui/local_data_model.h"
#include "ui/preset_list_models.h"

namespace plotwright::ui {

// The settings screen: theme, light or dark, units, decimal places, calculator visibility and the
// two preset lists, all read from and written to the controller; no state of its own.
class SettingsViewModel : public plotwright::ui::ScopedViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ready READ ready NOTIFY storageChanged)
    Q_PROPERTY(bool statusVisible READ statusVisible NOTIFY storageChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY storageChanged)
    Q_PROPERTY(QStringList themeNames READ themeNames CONSTANT)
    Q_PROPERTY(int themeIndex READ themeIndex NOTIFY themeChanged)
    Q_PROPERTY(QString storedThemeName READ storedThemeName NOTIFY themeChanged)
    Q_PROPERTY(QStringList colorSchemeLabels READ colorSchemeLabels CONSTANT)
    Q_PROPERTY(int colorSchemeIndex READ colorSchemeIndex NOTIFY colorSchemeChanged)
    Q_PROPERTY(QStringList unitSystemLabels READ unitSystemLabels CONSTANT)
    Q_PROPERTY(int unitSystemIndex READ unitSystemIndex NOTIFY unitSystemChanged)
    Q_PROPERTY(bool metric READ metric NOTIFY unitSystemChanged)
    Q_PROPERTY(QStringList decimalsLabels READ decimalsLabels CONSTANT)
    Q_PROPERTY(int decimalsIndex READ decimalsIndex NOTIFY decimalsChanged)
    Q_PROPERTY(QQmlListProperty<plotwright::ui::CalculatorVisibilityModel> visibilityGroups READ
                   visibilityGroupList CONSTANT)
    Q_PROPERTY(plotwright::ui::IrrigationPresetListModel* irrigationComponents READ
                   irrigationComponents CONSTANT)

public:
    explicit SettingsViewModel(QObject* parent = nullptr);

    bool ready() const;
    // Shown unless the controller is ready and has no status message.
    bool statusVisible() const;
    QString statusText() const;
    static QStringList themeNames();
    // The stored theme when it is one of the names, otherwise Green's position.
    int themeIndex() const;
    QString storedThemeName() const;
    // "Light", "Dark", "Follow system".
    static QStringList colorSchemeLabels();
    // The stored choice's position; none or an unknown text shows as Light, as it is drawn.
    int colorSchemeIndex() const;
    // "US customary", "Metric".
    static QStringList unitSystemLabels();
    // Metric's position when the document says metric, otherwise US customary's.
    int unitSystemIndex() const;
    bool metric() const;
    static QStringList decimalsLabels();
    int decimalsIndex() const;
    // One CalculatorVisibilityModel per catalog section but Basic, in catalog order.
    const QList<CalculatorVisibilityModel*>& visibilityGroups() const { return groupList_; }
    QQmlListProperty<CalculatorVisibilityModel> visibilityGroupList() {
        return QQmlListProperty<CalculatorVisibilityModel>(this, &groupList_);
    }
    IrrigationPresetListModel* irrigationComponents() { return &irrigationComponents_; }

    Q_INVOKABLE void chooseTheme(int position);
    Q_INVOKABLE void chooseColorScheme(int position);
    Q_INVOKABLE void chooseUnitSystem(int position);
    Q_INVOKABLE void chooseDecimals(int position);
    Q_INVOKABLE void setCalculatorVisible(const QString& calculatorId, bool visible);

    // The preset setters answer with the message to show, empty when the change was made.
    // Values: name, kind, and diameter/k/pressure/flow as numbers.
    Q_INVOKABLE QString saveIrrigationPreset(const QString& key, const QVariantMap& values);
    Q_INVOKABLE QString deleteIrrigationPreset(const QString& key);

signals:
    void storageChanged();
    void themeChanged();
    void colorSchemeChanged();
    void unitSystemChanged();
    void decimalsChanged();

protected:
    void controllerAttached() override;

private:
    void updateVisibility();
    // Runs a preset change; the failure's message, or storageNotReadyMessage while storage is not
    // ready.
    template <class Change>
    QString changePresets(const char* context, Change&& change);

    std::vector<std::unique_ptr<CalculatorVisibilityModel>> visibilityGroups_;
    QList<CalculatorVisibilityModel*> groupList_;
    IrrigationPresetListModel irrigationComponents_;
};

}  // namespace plotwright::ui
