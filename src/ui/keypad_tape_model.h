#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QString>
#include <string>
#include <vector>

namespace plotwright::ui {

// This session's keypad results, newest first: each line an evaluated expression and its result,
// kept in the keypad's own text (to be put back) and shown in display form. Lives as long as the
// keypad's view model; never stored.
class KeypadTapeModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the keypad's view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ExpressionRole = Qt::UserRole + 1,  // display form, "12×4"
        ResultRole,                         // display form, "48"
        AccessibleNameRole,                 // "12×4 = 48"
    };

    struct Line {
        std::string expression;  // the keypad's own text, "12*4"
        std::string result;
    };

    // The oldest lines go beyond this many, so a long session stays light.
    static constexpr int maxLines = 1000;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(lines_.size()); }
    // The line at `row` (0 is the newest); nullptr outside the tape.
    const Line* line(int row) const;

    void prepend(Line line);
    void clear();

signals:
    void countChanged();

private:
    std::vector<Line> lines_;  // oldest first, so a new line is an append
};

}  // namespace plotwright::ui
