#pragma once

#include "core/unit_system.h"

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "storage/local_data.h"

namespace plotwright::ui {

// A list whose rows are identified by a text key. replaceRows turns the old rows into the new
// ones with row-level notifications: removals, insertions and changed rows, so views keep their
// delegates (and what the user is doing in them) for every row that stays.
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    virtual int size() const = 0;

    template <class Row>
    void replaceRows(std::vector<Row>& rows, std::vector<Row> next);
};

// Every material the pickers offer (built-in kinds, then custom materials) with its stored
// preset values; an absent value reads as undefined. It keeps the (immutable, shared) document
// and one pointer per custom material into it: a row's texts are made only when a view asks for
// them, so a database of tens of thousands of materials costs a pointer a row until shown.
class MaterialPresetListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's view model")

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        NameRole,
        CustomRole,
        HasPresetRole,
        PricePerCubicYardRole,
        PoundsPerCubicYardRole,
        PackageWeightRole,
        PackageVolumeRole,
        PackageCoverageRole,
        PackagePriceRole,
    };

    explicit MaterialPresetListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Row-level notifications for what changed: removed and inserted materials, changed presets.
    void update(const storage::LocalData& data);

private:
    using Entry = storage::LocalData::MaterialPresets::Entry;
    // nullptr for a built-in row (its preset is looked up by its kind's name).
    const Entry* customEntry(int row) const;

    storage::LocalData data_;
    std::vector<const Entry*> custom_;  // into data_'s material map, which never changes
};

// "{flow} GPM at {pressure} psi" for an outlet, "{diameter} in, K {k}" for the others; in
// metric the run's units: "{flow} L/min at {pressure} bar" and "{diameter} mm, K {k}".
QString irrigationComponentFigures(const storage::IrrigationPreset& preset,
                                   core::UnitSystem units = core::UnitSystem::usCustomary);

// The figures, after "{kind}: " for a component that is not an outlet.
QString irrigationComponentSubtitle(const storage::IrrigationPreset& preset,
                                    core::UnitSystem units = core::UnitSystem::usCustomary);

// The saved irrigation components in the document's order.
class IrrigationPresetListModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's view model")

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        NameRole,
        KindRole,
        DiameterRole,
        KRole,
        PressureRole,
        FlowRole,
        SubtitleRole,
    };

    struct Row {
        QString key;
        storage::IrrigationPreset preset;
        bool operator==(const Row&) const = default;
    };

    explicit IrrigationPresetListModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void update(const storage::LocalData& data);
    const std::vector<Row>& rows() const { return rows_; }

protected:
    int size() const override { return static_cast<int>(rows_.size()); }

private:
    std::vector<Row> rows_;
    core::UnitSystem units_ = core::UnitSystem::usCustomary;
};

}  // namespace plotwright::ui
