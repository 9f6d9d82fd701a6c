/*
 * Feeds the material and irrigation presets of the stored document to list views, and words the
 * figures of an irrigation component. Both models take a whole new document through update,
 * compare it with the rows they hold by key, and announce removals first, then insertions; a
 * changed order of the surviving rows ends in a model reset instead. The irrigation model owns
 * copies of its rows and shares the comparison in KeyedListModel. The material model holds
 * pointers into the document, so its own update also has to control which document is alive at
 * each step.
 */
#include "ui/preset_list_models.h"

#include "calculators/form_reading.h"
#include "calculators/irrigation_run.h"
#include "core/quantity.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include <QSet>

#include "calculators/material_estimate.h"
#include "core/number_text.h"
#include "storage/material_names.h"

namespace plotwright::ui {

namespace {

// An absent number becomes an invalid QVariant, so a stored zero stays distinguishable from no
// value.
QVariant optionalNumber(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant();
}

}  // namespace

QString irrigationComponentFigures(const storage::IrrigationPreset& preset,
                                   core::UnitSystem units) {
    // Stored in inches, psi and GPM; shown in the run's units.
    const auto shown = calculators::irrigationRunUnits(units);
    const auto text = [](const std::optional<double>& value, core::Unit stored, core::Unit unit) {
        return QString::fromStdString(calculators::storedFigureText(value, stored, unit));
    };
    // The symbol is a string view, which need not end in a null character, so its length is passed
    // along.
    const auto symbol = [](core::Unit unit) {
        const std::string_view text = core::symbolOf(unit);
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    };
    // An outlet is described by flow and pressure, every other kind by diameter and K.
    if (preset.kind == "outlet") {
        return QStringLiteral("%1 %2 at %3 %4")
            .arg(text(preset.flow, core::Unit::gallonPerMinute, shown.flow),
                 symbol(shown.flow),
                 text(preset.pressure, core::Unit::psi, shown.pressure), symbol(shown.pressure));
    }
    // K has no unit: stored and shown unit are the same, so it reads alike in both unit systems.
    return QStringLiteral("%1 %2, K %3")
        .arg(text(preset.diameter, core::Unit::inch, shown.diameter), symbol(shown.diameter),
             text(preset.k, core::Unit::one, core::Unit::one));
}

QString irrigationComponentSubtitle(const storage::IrrigationPreset& preset,
                                    core::UnitSystem units) {
    const QString figures = irrigationComponentFigures(preset, units);
    return preset.kind == "outlet" ? figures
                                   : QString::fromStdString(preset.kind) + QStringLiteral(": ") + figures;
}

// A valid parent is itself a row, and rows of a flat list have no children.
int KeyedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : size();
}

// Row needs a key member and an equality operator, and the keys in next must be unique, since the
// order check below counts each one against a single old row. The template is defined here rather
// than in the header, so the calls that instantiate it belong in this file.
template <class Row>
void KeyedListModel::replaceRows(std::vector<Row>& rows, std::vector<Row> next) {
    // Keys are looked up in hash sets and neighbouring rows are announced as one range, so a
    // database of tens of thousands of rows is replaced in linear time with few notifications.
    QSet<QString> nextKeys;
    nextKeys.reserve(static_cast<qsizetype>(next.size()));
    for (const auto& row : next) {
        nextKeys.insert(row.key);
    }
    // Walks from the end so that a removal does not shift the rows still to be visited. From A B C
    // D to A X D, D stays, then B and C go as one range, rows 1 to 2, and the walk goes on at row
    // 0.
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
    // Counts through the surviving rows in the order next gives them. With A B left and B A
    // wanted, the first comparison already differs and the model is reset.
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
        // Since the survivors are in the right order, a differing key here means next[i] is new.
        // With A D left and A X Y D wanted, the run X Y goes in as rows 1 to 2, and D then matches
        // at index 3. The run's elements are moved out of next, which is fine because the loop
        // continues behind them.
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

namespace {

// Rows below this number are the built-in kinds in the order of materialKinds; the custom
// materials follow. With 12 kinds, custom_[3] would be row 15.
constexpr int builtInRows = static_cast<int>(std::size(calculators::materialKinds));

// Asked once per material of the document when it changes: the names are made once.
bool isBuiltIn(std::string_view key) {
    static const auto names = [] {
        std::array<std::string, builtInRows> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i] = calculators::materialKindName(calculators::materialKinds[i]);
        }
        return made;
    }();
    return std::find(names.begin(), names.end(), key) != names.end();
}

}  // namespace

MaterialPresetListModel::MaterialPresetListModel(QObject* parent) : QAbstractListModel(parent) {}

int MaterialPresetListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : builtInRows + static_cast<int>(custom_.size());
}

// Expects a row below rowCount(); data() checks this before calling.
const MaterialPresetListModel::Entry* MaterialPresetListModel::customEntry(int row) const {
    return row >= builtInRows ? custom_[static_cast<std::size_t>(row - builtInRows)] : nullptr;
}

QVariant MaterialPresetListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) {
        return {};
    }
    const Entry* entry = customEntry(index.row());
    // The kind is computed for custom rows too, so the index is clamped to stay inside the array.
    // The clamped result is not used for them, because entry is then set.
    const auto kind = calculators::materialKinds[static_cast<std::size_t>(std::min(index.row(), builtInRows - 1))];
    const auto key = [&] {
        return entry != nullptr ? entry->first : calculators::materialKindName(kind);
    };
    // A custom row always has a preset; a built-in row has one only if the document stores an
    // entry under its name.
    const auto preset = [&]() -> const storage::MaterialPreset* {
        return entry != nullptr ? &entry->second : data_.materialPresets().find(key());
    };
    // A missing preset and a preset lacking this one number both read as an invalid QVariant;
    // HasPresetRole tells the two cases apart.
    const auto value = [&](std::optional<double> storage::MaterialPreset::*member) {
        const auto* stored = preset();
        return stored != nullptr ? optionalNumber(stored->*member) : QVariant();
    };
    switch (role) {
        case KeyRole:
            return QString::fromStdString(key());
        case Qt::DisplayRole:
        case NameRole: {
            if (entry == nullptr) {
                return QString::fromStdString(calculators::materialKindLabel(kind));
            }
            const std::string_view prefix = storage::customMaterialPrefix;
            const std::string_view name = entry->first;
            // A key without the custom prefix is shown whole instead of losing its first
            // characters.
            return QString::fromUtf8(name.starts_with(prefix) ? name.substr(prefix.size()) : name);
        }
        case CustomRole:
            return entry != nullptr;
        case HasPresetRole:
            return preset() != nullptr;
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

// QML delegates bind to these names, so renaming one breaks them. Qt::DisplayRole is answered by
// data() but has no name here.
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

// Keeps custom_ equal to the entries of data_'s map that are not built in, in map order. It takes
// the same steps as replaceRows, but on pointers, and every announced row is offset by the
// built-in rows.
void MaterialPresetListModel::update(const storage::LocalData& data) {
    const auto& before = data_.materialPresets();
    const auto& after = data.materialPresets();
    // The same map object means that the pointers in custom_ remain valid and no row differs; only
    // the rest of the document is taken over.
    if (&before == &after) {
        data_ = data;
        return;
    }
    // The rows point into the old map until the new one has taken their place.
    const storage::LocalData previous = data_;
    std::vector<const Entry*> next;
    next.reserve(after.size());
    for (const auto& entry : after) {
        if (!isBuiltIn(entry.first)) {
            next.push_back(&entry);
        }
    }
    // Keys are looked up in the maps' own hash indexes and neighbouring rows are announced as one
    // range, so replacing a database of tens of thousands of materials takes linear time, makes
    // no text, and sends few notifications.
    const auto at = [](std::size_t i) { return builtInRows + static_cast<int>(i); };
    // The index is signed so that the loop can end at -1, which is also where it starts when there
    // are no custom rows.
    for (auto last = static_cast<std::ptrdiff_t>(custom_.size()) - 1; last >= 0;) {
        if (after.contains(custom_[static_cast<std::size_t>(last)]->first)) {
            --last;
            continue;
        }
        auto first = last;
        while (first > 0 && !after.contains(custom_[static_cast<std::size_t>(first - 1)]->first)) {
            --first;
        }
        beginRemoveRows(QModelIndex(), at(static_cast<std::size_t>(first)),
                        at(static_cast<std::size_t>(last)));
        custom_.erase(custom_.begin() + first, custom_.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }
    // What is left must come in the new order; a reordering is not worth row-level moves.
    std::size_t kept = 0;
    // An entry found in both maps must be the next surviving pointer in custom_. In the reset,
    // document and pointers are swapped together, so views never read a mix afterwards.
    for (const Entry* entry : next) {
        if (before.contains(entry->first)) {
            if (kept >= custom_.size() || custom_[kept]->first != entry->first) {
                beginResetModel();
                data_ = data;
                custom_ = std::move(next);
                endResetModel();
                return;
            }
            ++kept;
        }
    }
    for (std::size_t i = 0; i < next.size();) {
        if (i < custom_.size() && custom_[i]->first == next[i]->first) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < next.size() && !before.contains(next[end]->first)) {
            ++end;
        }
        // The inserted pointers lead into the new document, which the caller's data keeps alive
        // until data_ takes it over below.
        beginInsertRows(QModelIndex(), at(i), at(end - 1));
        custom_.insert(custom_.begin() + static_cast<std::ptrdiff_t>(i),
                       next.begin() + static_cast<std::ptrdiff_t>(i),
                       next.begin() + static_cast<std::ptrdiff_t>(end));
        endInsertRows();
        i = end;
    }
    // Same keys in the same order now: rows whose preset differs are announced as changed.
    std::vector<int> changed;
    // Changes are collected first and announced after the swap, because built-in rows read their
    // presets through data_, which is still the old document here.
    for (int row = 0; row < builtInRows; ++row) {
        const auto name = calculators::materialKindName(calculators::materialKinds[static_cast<std::size_t>(row)]);
        const auto* old = before.find(name);
        const auto* now = after.find(name);
        // A preset that appeared or vanished counts as a change, as does one whose values differ;
        // absent on both sides does not.
        if ((old == nullptr) != (now == nullptr) || (old != nullptr && !(*old == *now))) {
            changed.push_back(row);
        }
    }
    for (std::size_t i = 0; i < next.size(); ++i) {
        // Rows inserted above already hold the new pointer and are skipped; surviving rows still
        // point into the old map and are compared by value.
        if (custom_[i] != next[i] && !(custom_[i]->second == next[i]->second)) {
            changed.push_back(at(i));
        }
    }
    data_ = data;
    custom_ = std::move(next);
    // The numbers are ascending, built-in rows before custom ones, so neighbours can be joined: 2,
    // 3, 4, 9 gives one signal for 2 to 4 and one for 9.
    for (std::size_t i = 0; i < changed.size();) {
        std::size_t end = i + 1;
        while (end < changed.size() && changed[end] == changed[end - 1] + 1) {
            ++end;
        }
        emit dataChanged(index(changed[i]), index(changed[end - 1]));
        i = end;
    }
}

IrrigationPresetListModel::IrrigationPresetListModel(QObject* parent) : KeyedListModel(parent) {}

// The number roles return the figures as stored; only the subtitle depends on units_.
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
            return irrigationComponentSubtitle(row.preset, units_);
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
    // A unit change alters no stored preset, so replaceRows cannot notice it, and the subtitles of
    // all rows are announced separately. An empty list has no last row to name and is left out.
    if (units_ != data.units()) {
        units_ = data.units();
        if (size() > 0) {
            emit dataChanged(index(0), index(size() - 1), {SubtitleRole});
        }
    }
}

}  // namespace plotwright::ui
