#include "ui/dedicated_screen.h"

namespace plotwright::ui {

namespace {

const calculators::CalculatorDefinition* dedicatedEntry(calculators::DedicatedScreen screen) {
    for (const auto& section : calculators::sections()) {
        for (const auto& entry : section.calculators) {
            if (entry.screen == screen) {
                return &entry;
            }
        }
    }
    return nullptr;
}

}  // namespace

QString dedicatedScreenTitle(calculators::DedicatedScreen screen) {
    const auto* entry = dedicatedEntry(screen);
    return entry != nullptr ? QString::fromStdString(entry->title) : QString();
}

std::string dedicatedScreenKey(calculators::DedicatedScreen screen) {
    const auto* entry = dedicatedEntry(screen);
    return entry != nullptr ? entry->key : std::string();
}

}  // namespace plotwright::ui
