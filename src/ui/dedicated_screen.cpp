/*
 * Ties each dedicated screen to a catalog entry by key. The title is looked up through that key,
 * so its wording lives in the catalog alone; without such an entry it is empty.
 */
#include "ui/dedicated_screen.h"

namespace plotwright::ui {

std::string dedicatedScreenKey(calculators::DedicatedScreen screen) {
    switch (screen) {
        case calculators::DedicatedScreen::irrigationRun:
            return "irrigation.run";
        case calculators::DedicatedScreen::materialEstimate:
            return "landscape.material-estimate";
    }
    return {};
}

QString dedicatedScreenTitle(calculators::DedicatedScreen screen) {
    const auto entry = calculators::findCalculatorByKey(dedicatedScreenKey(screen));
    return entry ? QString::fromStdString(entry->calculator->title) : QString();
}

}  // namespace plotwright::ui
