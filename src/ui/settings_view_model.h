#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "ui/local_data_model.h"

namespace plotwright::ui {

// The settings screen: theme, decimal places and calculator visibility, all read from and written
// to the controller; no state of its own.
class SettingsViewModel : public plotwright::ui::ScopedViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ready READ ready NOTIFY storageChanged)
    Q_PROPERTY(bool statusVisible READ statusVisible NOTIFY storageChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY storageChanged)
    Q_PROPERTY(QStringList themeNames READ themeNames CONSTANT)
    Q_PROPERTY(int themeIndex READ themeIndex NOTIFY themeChanged)
    Q_PROPERTY(QString storedThemeName READ storedThemeName NOTIFY themeChanged)
    Q_PROPERTY(QStringList decimalsLabels READ decimalsLabels CONSTANT)
    Q_PROPERTY(int decimalsIndex READ decimalsIndex NOTIFY decimalsChanged)
    Q_PROPERTY(QVariantList groups READ groups CONSTANT)
    Q_PROPERTY(int revision READ revision NOTIFY storageChanged)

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
    static QStringList decimalsLabels();
    int decimalsIndex() const;
    // One group per catalog section but Basic: { title, calculators: [{ title, id }] }.
    static QVariantList groups();
    int revision() const { return revision_; }

    Q_INVOKABLE void chooseTheme(int position);
    Q_INVOKABLE void chooseDecimals(int position);
    Q_INVOKABLE bool isCalculatorVisible(const QString& calculatorId) const;
    Q_INVOKABLE void setCalculatorVisible(const QString& calculatorId, bool visible);

signals:
    void storageChanged();
    // Emitted when the stored value changes, so the drop-down is created afresh.
    void themeChanged();
    void decimalsChanged();

protected:
    void controllerUpdated() override;

private:
    int revision_ = 0;
    QString lastTheme_;
    int lastDecimals_ = -1;
};

}  // namespace plotwright::ui
