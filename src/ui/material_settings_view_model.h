#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

#include "core/unit_system.h"
#include "ui/local_data_model.h"
#include "ui/preset_list_models.h"

namespace plotwright::ui {

// The material database of the settings: every material the estimate screen offers, with its
// stored defaults; custom materials are added, renamed and deleted here. Writes only through the
// controller. An empty key stands for a material not yet stored. The document keeps US figures
// (per cubic yard, lb, ft³, ft²); in metric the dialog shows and takes them per cubic meter, in
// kg, litres and m².
class MaterialSettingsViewModel : public plotwright::ui::ScopedViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ready READ ready NOTIFY storageChanged)
    Q_PROPERTY(plotwright::ui::MaterialPresetListModel* materials READ materials CONSTANT)
    Q_PROPERTY(QStringList valueLabels READ shownValueLabels NOTIFY unitSystemChanged)
    Q_PROPERTY(bool metric READ metric NOTIFY unitSystemChanged)

public:
    explicit MaterialSettingsViewModel(QObject* parent = nullptr);

    bool ready() const;
    MaterialPresetListModel* materials() { return &materials_; }
    // The six preset values' labels under `units`, in the order the edit dialog shows them.
    static QStringList valueLabels(core::UnitSystem units = core::UnitSystem::usCustomary);
    QStringList shownValueLabels() const { return valueLabels(units()); }
    bool metric() const { return units() == core::UnitSystem::metric; }

    // What the edit dialog starts with for `key`.
    Q_INVOKABLE QString dialogTitle(const QString& key) const;
    Q_INVOKABLE QString nameOf(const QString& key) const;
    // False for a built-in material, whose name cannot change.
    Q_INVOKABLE bool nameEditable(const QString& key) const;
    // The stored values as the fields show them, empty where absent: plain number text, or in
    // metric converted with at most four decimals.
    Q_INVOKABLE QStringList valueTexts(const QString& key) const;

    // The edit dialog's save: the message to show, empty when stored. A text that is still what
    // valueTexts gives for the material keeps its stored value exactly, so opening and saving in
    // metric does not move a figure through two conversions.
    Q_INVOKABLE QString save(const QString& key, const QString& name, const QStringList& texts);
    // Deletes a custom material; the message to show, empty when done.
    Q_INVOKABLE QString remove(const QString& key);

signals:
    void storageChanged();
    void unitSystemChanged();

protected:
    void controllerAttached() override;

private:
    storage::LocalData currentData() const;
    core::UnitSystem units() const;

    MaterialPresetListModel materials_;
};

}  // namespace plotwright::ui
