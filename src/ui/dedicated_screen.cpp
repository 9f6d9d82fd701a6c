#include "ui/dedicated_screen.h"

namespace plotwright::ui {

QString dedicatedScreenTitle(calculators::DedicatedScreen screen) {
    for (const auto& section : calculators::sections()) {
        for (const auto& entry : section.calculators) {
            if (entry.screen == screen) {
                return QString::fromStdString(entry.title);
            }
        }
    }
    return QString();
}

}  // namespace plotwright::ui
