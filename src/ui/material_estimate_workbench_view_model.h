#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include "ui/dedicated_screen.h"

namespace plotwright::ui {

// The material estimate: volume, weight, cost or whole packages of one material.
class MaterialEstimateWorkbenchViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    explicit MaterialEstimateWorkbenchViewModel(QObject* parent = nullptr) : QObject(parent) {}

    static QString title() {
        return dedicatedScreenTitle(calculators::DedicatedScreen::materialEstimate);
    }
};

}  // namespace plotwright::ui
