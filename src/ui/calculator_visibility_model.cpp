/*
 * Serves the calculators of one catalog section as list rows with an id, a title and a shown flag,
 * readable by role from QML. The constructor copies the rows out of the catalog once, and their
 * number and order then stay fixed. Later updates go through setHidden(), which only flips the
 * flags.
 */
#include "ui/calculator_visibility_model.h"

#include "calculators/catalog.h"

namespace plotwright::ui {

CalculatorVisibilityModel::CalculatorVisibilityModel(int sectionIndex, QObject* parent)
    : QAbstractListModel(parent) {
    // at() throws std::out_of_range for a position past the catalog; a negative one becomes a huge
    // index in the cast and throws too.
    const auto& section = calculators::sections().at(static_cast<std::size_t>(sectionIndex));
    title_ = QString::fromStdString(section.title);
    for (const auto& calculator : section.calculators) {
        rows_.push_back({QString::fromStdString(calculators::calculatorId(section, calculator)),
                         QString::fromStdString(calculator.title), true});
    }
}

int CalculatorVisibilityModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant CalculatorVisibilityModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case CalculatorIdRole:
            return row.id;
        case Qt::DisplayRole:
        case TitleRole:
            return row.title;
        case ShownRole:
            return row.shown;
        default:
            return {};
    }
}

QHash<int, QByteArray> CalculatorVisibilityModel::roleNames() const {
    return {{CalculatorIdRole, "calculatorId"}, {TitleRole, "title"}, {ShownRole, "shown"}};
}

void CalculatorVisibilityModel::setHidden(const QStringList& hiddenIds) {
    for (int i = 0; i < rowCount(); ++i) {
        Row& row = rows_[static_cast<std::size_t>(i)];
        const bool shown = !hiddenIds.contains(row.id);
        // Rows already in the wanted state stay silent, so a view refreshes only the switches that
        // moved. Ids that match no row have no effect.
        if (row.shown != shown) {
            row.shown = shown;
            emit dataChanged(index(i), index(i), {ShownRole});
        }
    }
}

}  // namespace plotwright::ui
