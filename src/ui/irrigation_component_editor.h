#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <functional>

#include "storage/irrigation_preset.h"
#include "ui/local_data_model.h"

namespace plotwright::ui {

// The add/edit dialog of the irrigation component database: the texts the user is typing while
// the dialog is open, and saving them as a component through the controller.
class IrrigationComponentEditor : public plotwright::ui::ScopedViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isNew READ isNew NOTIFY opened)
    Q_PROPERTY(QString title READ title NOTIFY opened)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY opened)
    Q_PROPERTY(QString kind READ kind NOTIFY kindChanged)
    Q_PROPERTY(int kindIndex READ kindIndex NOTIFY kindChanged)
    Q_PROPERTY(bool outlet READ outlet NOTIFY kindChanged)
    Q_PROPERTY(QStringList kindLabels READ kindLabels CONSTANT)
    Q_PROPERTY(QString diameterText READ diameterText WRITE setDiameterText NOTIFY opened)
    Q_PROPERTY(QString kText READ kText WRITE setKText NOTIFY opened)
    Q_PROPERTY(QString pressureText READ pressureText WRITE setPressureText NOTIFY opened)
    Q_PROPERTY(QString flowText READ flowText WRITE setFlowText NOTIFY opened)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // The values are typed in mm, bar and L/min (kept in inches, psi and GPM).
    Q_PROPERTY(bool metric READ metric NOTIFY opened)

public:
    explicit IrrigationComponentEditor(QObject* parent = nullptr);

    bool isNew() const { return key_.isEmpty(); }
    QString title() const;
    QString name() const { return name_; }
    void setName(const QString& text) { name_ = text; }
    QString kind() const { return kind_; }
    int kindIndex() const;
    bool outlet() const { return kind_ == QLatin1String("outlet"); }
    // "joint", "valve", "riser" and "Sprinkler / emitter" (the kind "outlet").
    static QStringList kindLabels();
    QString diameterText() const { return diameterText_; }
    void setDiameterText(const QString& text) { diameterText_ = text; }
    QString kText() const { return kText_; }
    void setKText(const QString& text) { kText_ = text; }
    QString pressureText() const { return pressureText_; }
    void setPressureText(const QString& text) { pressureText_ = text; }
    QString flowText() const { return flowText_; }
    void setFlowText(const QString& text) { flowText_ = text; }
    QString errorText() const { return errorText_; }
    bool metric() const { return units_ == core::UnitSystem::metric; }
    // The key the next save stores under; empty for a new component.
    QString key() const { return key_; }

    // Starts editing the component stored under `key`, or a new one when it is empty (or gone).
    Q_INVOKABLE void edit(const QString& key);
    Q_INVOKABLE void chooseKind(int index);
    // Stores the component; false (with errorText set) when it was refused.
    Q_INVOKABLE bool save();

    // For tests: the clock a new component's key is taken from, in microseconds since the epoch.
    void setClock(std::function<long long()> micros) { clock_ = std::move(micros); }

signals:
    void opened();
    void kindChanged();
    void errorTextChanged();

protected:
    void controllerAttached() override {}

private:
    void setError(const QString& text);
    // A stored value as the field shows it, and a typed text as it is stored.
    QString shown(const std::optional<double>& value, core::Unit stored, core::Unit metric) const;
    std::optional<double> stored(const QString& text, const char* label, core::Unit stored,
                                 core::Unit metric) const;

    QString key_;
    QString name_;
    QString kind_ = QStringLiteral("joint");
    QString diameterText_;
    QString kText_;
    QString pressureText_;
    core::UnitSystem units_ = core::UnitSystem::usCustomary;
    // The stored values and the texts edit() showed for them, so an unchanged field keeps its
    // value exactly rather than going through two conversions.
    storage::IrrigationPreset opened_;
    QString openedDiameter_;
    QString openedPressure_;
    QString openedFlow_;
    QString flowText_;
    QString errorText_;
    std::function<long long()> clock_;
};

}  // namespace plotwright::ui
