/*
 * Keeps a form's fields as rows of a flat list model and tells attached views about each change.
 * Rows come from load, which replaces them all, or from append and remove; views then read them by
 * role and write typed text back through setData, which ends in setText. Texts stay as typed,
 * since nothing here parses them. Row numbers out of range are ignored or give an empty value, and
 * the setters signal only real changes.
 */
#include "ui/form_fields_model.h"

#include "calculators/form_reading.h"

namespace plotwright::ui {

FormFieldsModel::FormFieldsModel(QObject* parent) : QAbstractListModel(parent) {}

int FormFieldsModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : count();
}

QVariant FormFieldsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !validRow(index.row())) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case KeyRole:
            return QString::fromStdString(row.field.key);
        case LabelRole:
            return QString::fromStdString(row.field.label);
        case UnitRole:
            return QString::fromStdString(row.field.unit);
        case SignedRole:
            return row.field.signButton;
        case Qt::DisplayRole:
        case TextRole:
            return QString::fromStdString(row.field.text);
        case ErrorRole:
            return row.error;
        case RowIdRole:
            return row.id;
        default:
            return {};
    }
}

bool FormFieldsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Views may write through the text role or Qt's standard edit role; the other roles are
    // read-only here.
    if (!index.isValid() || !validRow(index.row()) || (role != TextRole && role != Qt::EditRole)) {
        return false;
    }
    setText(index.row(), value.toString());
    return true;
}

Qt::ItemFlags FormFieldsModel::flags(const QModelIndex& index) const {
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

QHash<int, QByteArray> FormFieldsModel::roleNames() const {
    return {
        {KeyRole, "key"},   {LabelRole, "label"}, {UnitRole, "unit"},   {SignedRole, "signed"},
        {TextRole, "text"}, {ErrorRole, "error"}, {RowIdRole, "rowId"},
    };
}

void FormFieldsModel::load(const std::vector<calculators::NumberInput>& inputs,
                           core::UnitSystem units) {
    beginResetModel();
    rows_.clear();
    for (const auto& input : inputs) {
        // The id counter is not reset: if a first load gives ids 0, 1 and 2, the next starts at 3,
        // so a reloaded row is never taken for an old one.
        rows_.push_back({{input.key, input.label, calculators::shownUnitLabel(input, units),
                          input.signButton, calculators::shownDefaultText(input, units)},
                         QString(),
                         nextId_++});
    }
    endResetModel();
    emit countChanged();
}

void FormFieldsModel::append(Field field) {
    const int row = count();
    // Qt requires this call before the vector changes. The new row's position equals the old
    // count, which is one past the last row.
    beginInsertRows(QModelIndex(), row, row);
    rows_.push_back({std::move(field), QString(), nextId_++});
    endInsertRows();
    emit countChanged();
}

void FormFieldsModel::remove(int row) {
    if (!validRow(row)) {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
    emit countChanged();
}

QString FormFieldsModel::text(int row) const {
    return validRow(row) ? QString::fromStdString(rows_[static_cast<std::size_t>(row)].field.text)
                         : QString();
}

void FormFieldsModel::setText(int row, const QString& text) {
    if (!validRow(row)) {
        return;
    }
    std::string& stored = rows_[static_cast<std::size_t>(row)].field.text;
    std::string next = text.toStdString();
    // A view that writes back the text it was just given stops here, so a two-way binding cannot
    // keep triggering itself.
    if (stored == next) {
        return;
    }
    stored = std::move(next);
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {TextRole, Qt::DisplayRole});
}

void FormFieldsModel::setLabelAndUnit(int row, const std::string& label, const std::string& unit) {
    if (!validRow(row)) {
        return;
    }
    Field& field = rows_[static_cast<std::size_t>(row)].field;
    if (field.label == label && field.unit == unit) {
        return;
    }
    field.label = label;
    field.unit = unit;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {LabelRole, UnitRole});
}

std::vector<std::string> FormFieldsModel::texts() const {
    std::vector<std::string> all;
    all.reserve(rows_.size());
    for (const auto& row : rows_) {
        all.push_back(row.field.text);
    }
    return all;
}

void FormFieldsModel::setError(const QString& key, const QString& message) {
    for (int i = 0; i < count(); ++i) {
        Row& row = rows_[static_cast<std::size_t>(i)];
        // An empty key must match nothing, even a row whose own key is empty, because it means
        // that all errors are to be cleared. Every row is visited, so the previous field's mark
        // goes in the same pass.
        const QString next =
            !key.isEmpty() && QString::fromStdString(row.field.key) == key ? message : QString();
        if (row.error != next) {
            row.error = next;
            emit dataChanged(index(i), index(i), {ErrorRole});
        }
    }
}

}  // namespace plotwright::ui
