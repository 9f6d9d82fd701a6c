/*
 * Presents the keypad's results to QML as list rows, newest at the top. The lines are stored the
 * other way round, so line() turns a row into a vector index, and data() and prepend() both depend
 * on that reversal. Changes are announced to attached views as row insertions, row removals or a
 * reset.
 */
#include "ui/keypad_tape_model.h"

#include <utility>

#include "calculators/keypad_text.h"

namespace plotwright::ui {

namespace {

QString shown(const std::string& text) {
    return QString::fromStdString(calculators::KeypadText::pretty(text));
}

}  // namespace

int KeypadTapeModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

const KeypadTapeModel::Line* KeypadTapeModel::line(int row) const {
    if (row < 0 || row >= count()) {
        return nullptr;
    }
    // With three lines, row 0 reads index 2 and row 2 reads index 0. The bounds check above keeps
    // the subtraction from wrapping below zero.
    return &lines_[lines_.size() - 1 - static_cast<std::size_t>(row)];
}

QVariant KeypadTapeModel::data(const QModelIndex& index, int role) const {
    const Line* entry = index.isValid() ? line(index.row()) : nullptr;
    if (entry == nullptr) {
        return {};
    }
    switch (role) {
        case ExpressionRole:
            return shown(entry->expression);
        case ResultRole:
            return shown(entry->result);
        case AccessibleNameRole:
        case Qt::DisplayRole:
            return shown(entry->expression) + QStringLiteral(" = ") + shown(entry->result);
        default:
            return {};
    }
}

QHash<int, QByteArray> KeypadTapeModel::roleNames() const {
    return {{ExpressionRole, "expression"},
            {ResultRole, "result"},
            {AccessibleNameRole, "accessibleName"}};
}

void KeypadTapeModel::prepend(Line line) {
    // The oldest line is the last row but the first vector element, so the row announced is
    // count() - 1 while the element erased is begin(). Making room first keeps the tape from ever
    // passing maxLines.
    if (count() >= maxLines) {
        beginRemoveRows(QModelIndex(), count() - 1, count() - 1);
        lines_.erase(lines_.begin());
        endRemoveRows();
    }
    beginInsertRows(QModelIndex(), 0, 0);
    lines_.push_back(std::move(line));
    endInsertRows();
    emit countChanged();
}

void KeypadTapeModel::clear() {
    if (lines_.empty()) {
        return;
    }
    beginResetModel();
    lines_.clear();
    endResetModel();
    emit countChanged();
}

}  // namespace plotwright::ui
