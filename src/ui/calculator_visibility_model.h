#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <vector>

namespace plotwright::ui {

// The calculators of one catalog section with whether each is shown, for the settings switches.
// A change of the hidden list notifies only the rows whose state moved.
class CalculatorVisibilityModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the settings view model")
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    enum Role { CalculatorIdRole = Qt::UserRole + 1, TitleRole, ShownRole };

    // The section at this catalog position.
    explicit CalculatorVisibilityModel(int sectionIndex, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString title() const { return title_; }
    void setHidden(const QStringList& hiddenIds);

private:
    struct Row {
        QString id;
        QString title;
        bool shown = true;
    };
    QString title_;
    std::vector<Row> rows_;
};

}  // namespace plotwright::ui
