#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include "calculators/catalog.h"

namespace plotwright::ui {

// The Material Icons name of a section's navigation icon.
QString iconName(calculators::SectionIcon icon);

// The catalog's sections for the home's navigation, in catalog order:
// { key, title, shortTitle, icon, description, isBasic }. Pages and navigation go by `key`
// ("irrigation", "landscape", "fertilizer", "basic"); the titles are for display.
class Catalog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)

public:
    explicit Catalog(QObject* parent = nullptr) : QObject(parent) {}
    static QVariantList sections();
};

}  // namespace plotwright::ui
