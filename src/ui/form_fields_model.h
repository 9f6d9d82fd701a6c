#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QString>
#include <string>
#include <vector>

#include "calculators/catalog.h"
#include "core/unit_system.h"

namespace plotwright::ui {

// The editable fields of a form, one row per field. Each row keeps its identity (`rowId`) while
// rows are added and removed around it, so a view never hands one field's text to another. The
// text role is writable: a view writes what the user types with setData.
class FormFieldsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen's view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        LabelRole,
        UnitRole,
        SignedRole,
        TextRole,
        ErrorRole,
        RowIdRole,
    };

    struct Field {
        std::string key;
        std::string label;
        std::string unit;
        bool signButton = false;
        std::string text;
    };

    explicit FormFieldsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return static_cast<int>(rows_.size()); }

    // Replaces every row: one per input, holding its default text, with the units `units`
    // shows.
    void load(const std::vector<calculators::NumberInput>& inputs,
              core::UnitSystem units = core::UnitSystem::usCustomary);
    void append(Field field);
    void remove(int row);

    QString text(int row) const;
    void setText(int row, const QString& text);
    // A row's label and unit, as a change of unit system shows them; its text stays.
    void setLabelAndUnit(int row, const std::string& label, const std::string& unit);
    // The texts in row order, as typed.
    std::vector<std::string> texts() const;
    // Marks the row whose key is `key` (none when empty) and clears every other row's error.
    void setError(const QString& key, const QString& message);

signals:
    void countChanged();

private:
    struct Row {
        Field field;
        QString error;
        int id;
    };
    bool validRow(int row) const { return row >= 0 && row < count(); }

    std::vector<Row> rows_;
    int nextId_ = 0;
};

}  // namespace plotwright::ui
