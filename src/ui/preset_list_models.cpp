#include "ui/preset_list_models.h"

#include <algorithm>
#include <iterator>

#include <QSet>

#include "calculators/material_estimate.h"
#include "core/number_text.h"
#include "storage/material_names.h"

namespace plotwright::ui {

namespace {

QVariant optionalNumber(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant();
}

}  // namespace

QString irrigationComponentSubtitle(const storage::IrrigationPreset& preset) {
    const auto number = [](const std::optional<double>& value) {
        return value ? QString::fromStdString(core::plainNumberText(*value)) : QString();
    };
    if (preset.kind == "outlet") {
        return QStringLiteral("%1 GPM at %2 psi").arg(number(preset.flow), number(preset.pressure));
    }
    return QStringLiteral("%1: %2 in, K %3")
        .arg(QString::fromStdString(preset.kind), number(preset.diameter), number(preset.k));
}

int KeyedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : size();
}

template <class Row>
void KeyedListModel::replaceRows(std::vector<Row>& rows, std::vector<Row> next) {
    // Keys are looked up in hash sets and neighbouring rows are announced as one range, so a
    // database of tens of thousands of rows is replaced in linear time with few notifications.
    QSet<QString> nextKeys;
    nextKeys.reserve(static_cast<qsizetype>(next.size()));
    for (const auto& row : next) {
        nextKeys.insert(row.key);
    }
    for (int last = static_cast<int>(rows.size()) - 1; last >= 0;) {
        if (nextKeys.contains(rows[static_cast<std::size_t>(last)].key)) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !nextKeys.contains(rows[static_cast<std::size_t>(first - 1)].key)) {
            --first;
        }
        beginRemoveRows(QModelIndex(), first, last);
        rows.erase(rows.begin() + first, rows.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }
    // What is left must come in the new order; a reordering is not worth row-level moves.
    QSet<QString> keptKeys;
    keptKeys.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& row : rows) {
        keptKeys.insert(row.key);
    }
    std::size_t kept = 0;
    for (const auto& row : next) {
        if (keptKeys.contains(row.key)) {
            if (rows[kept].key != row.key) {
                beginResetModel();
                rows = std::move(next);
                endResetModel();
                return;
            }
            ++kept;
        }
    }
    int changedFirst = -1;
    int changedLast = -1;
    const auto flushChanged = [&] {
        if (changedFirst >= 0) {
            emit dataChanged(index(changedFirst), index(changedLast));
            changedFirst = changedLast = -1;
        }
    };
    for (std::size_t i = 0; i < next.size();) {
        if (i >= rows.size() || rows[i].key != next[i].key) {
            flushChanged();
            std::size_t end = i + 1;
            while (end < next.size() && !keptKeys.contains(next[end].key)) {
                ++end;
            }
            beginInsertRows(QModelIndex(), static_cast<int>(i), static_cast<int>(end) - 1);
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(i),
                        std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(i)),
                        std::make_move_iterator(next.begin() + static_cast<std::ptrdiff_t>(end)));
            endInsertRows();
            i = end;
            continue;
        }
        if (!(rows[i] == next[i])) {
            rows[i] = std::move(next[i]);
            const int row = static_cast<int>(i);
            if (changedLast + 1 != row) {
                flushChanged();
                changedFirst = row;
            }
            changedLast = row;
        }
        ++i;
    }
    flushChanged();
}

MaterialPresetListModel::MaterialPresetListModel(QObject* parent) : KeyedListModel(parent) {
    update(storage::LocalData());
}

QVariant MaterialPresetListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= size()) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const auto value = [&](std::optional<double> storage::MaterialPreset::*member) {
        return row.preset ? optionalNumber((*row.preset).*member) : QVariant();
    };
    switch (role) {
        case KeyRole:
            return row.key;
        case Qt::DisplayRole:
        case NameRole:
            return row.name;
        case CustomRole:
            return row.custom;
        case HasPresetRole:
            return row.preset.has_value();
        case PricePerCubicYardRole:
            return value(&storage::MaterialPreset::pricePerCubicYard);
        case PoundsPerCubicYardRole:
            return value(&storage::MaterialPreset::poundsPerCubicYard);
        case PackageWeightRole:
            return value(&storage::MaterialPreset::packageWeight);
        case PackageVolumeRole:
            return value(&storage::MaterialPreset::packageVolume);
        case PackageCoverageRole:
            return value(&storage::MaterialPreset::packageCoverage);
        case PackagePriceRole:
            return value(&storage::MaterialPreset::packagePrice);
        default:
            return {};
    }
}

QHash<int, QByteArray> MaterialPresetListModel::roleNames() const {
    return {
        {KeyRole, "key"},
        {NameRole, "name"},
        {CustomRole, "custom"},
        {HasPresetRole, "hasPreset"},
        {PricePerCubicYardRole, "pricePerCubicYard"},
        {PoundsPerCubicYardRole, "poundsPerCubicYard"},
        {PackageWeightRole, "packageWeight"},
        {PackageVolumeRole, "packageVolume"},
        {PackageCoverageRole, "packageCoverage"},
        {PackagePriceRole, "packagePrice"},
    };
}

void MaterialPresetListModel::update(const storage::LocalData& data) {
    std::vector<Row> next;
    const auto builtIn = std::size(calculators::materialKinds);
    const auto names = storage::materialNames(data);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto& [key, name] = names[i];
        const auto* preset = data.materialPresets().find(key);
        next.push_back({QString::fromStdString(key), QString::fromStdString(name), i >= builtIn,
                        preset ? std::optional(*preset) : std::nullopt});
    }
    replaceRows(rows_, std::move(next));
}

IrrigationPresetListModel::IrrigationPresetListModel(QObject* parent) : KeyedListModel(parent) {}

QVariant IrrigationPresetListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= size()) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case KeyRole:
            return row.key;
        case Qt::DisplayRole:
        case NameRole:
            return QString::fromStdString(row.preset.name);
        case KindRole:
            return QString::fromStdString(row.preset.kind);
        case DiameterRole:
            return optionalNumber(row.preset.diameter);
        case KRole:
            return optionalNumber(row.preset.k);
        case PressureRole:
            return optionalNumber(row.preset.pressure);
        case FlowRole:
            return optionalNumber(row.preset.flow);
        case SubtitleRole:
            return irrigationComponentSubtitle(row.preset);
        default:
            return {};
    }
}

QHash<int, QByteArray> IrrigationPresetListModel::roleNames() const {
    return {{KeyRole, "key"},   {NameRole, "name"},
            {KindRole, "kind"}, {DiameterRole, "diameter"},
            {KRole, "k"},       {PressureRole, "pressure"},
            {FlowRole, "flow"}, {SubtitleRole, "subtitle"}};
}

void IrrigationPresetListModel::update(const storage::LocalData& data) {
    std::vector<Row> next;
    for (const auto& [key, preset] : data.irrigationPresets()) {
        next.push_back({QString::fromStdString(key), preset});
    }
    replaceRows(rows_, std::move(next));
}

}  // namespace plotwright::ui
