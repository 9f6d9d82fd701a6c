/*
 * Turns the calculators' section table into a list of string-keyed maps that QML can read. Every
 * call builds the list afresh in the table's order, converting each std::string and taking the
 * icon's name from iconName.
 */
#include "ui/catalog_model.h"

#include <QVariantMap>

namespace plotwright::ui {

QString iconName(calculators::SectionIcon icon) {
    switch (icon) {
        case calculators::SectionIcon::waterDrop:
            return QStringLiteral("water_drop");
        case calculators::SectionIcon::landscape:
            return QStringLiteral("landscape");
        case calculators::SectionIcon::flask:
            return QStringLiteral("science");
        case calculators::SectionIcon::calculator:
            return QStringLiteral("calculate");
    }
    // Reached only by a value outside the cases above. With no default case, a compiler can warn
    // when a new icon has no name here.
    return QString();
}

QVariantList Catalog::sections() {
    QVariantList list;
    for (const auto& section : calculators::sections()) {
        list.append(QVariantMap{
            {QStringLiteral("key"), QString::fromStdString(section.key)},
            {QStringLiteral("title"), QString::fromStdString(section.title)},
            {QStringLiteral("shortTitle"), QString::fromStdString(section.shortTitle)},
            {QStringLiteral("icon"), iconName(section.icon)},
            {QStringLiteral("description"), QString::fromStdString(section.description)},
            {QStringLiteral("isBasic"), section.key == "basic"},
        });
    }
    return list;
}

}  // namespace plotwright::ui
