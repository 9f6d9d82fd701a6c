#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <string>
#include <string_view>

namespace plotwright::ui {

// The text a SignButton leaves in its field: surrounding white space removed, then a leading
// "-" dropped, or else "-" put in front (in place of one leading "+").
std::string signChangedText(std::string_view text);

// signChangedText for the SignButton control in QML.
class SignChange : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SignChange(QObject* parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE QString apply(const QString& text) const;
};

}  // namespace plotwright::ui
