#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include "ui/dedicated_screen.h"

namespace plotwright::ui {

// The irrigation run worksheet: an initial pressure and flow walked through a chain of parts.
class IrrigationRunWorkbenchViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    explicit IrrigationRunWorkbenchViewModel(QObject* parent = nullptr) : QObject(parent) {}

    static QString title() {
        return dedicatedScreenTitle(calculators::DedicatedScreen::irrigationRun);
    }
};

}  // namespace plotwright::ui
