#pragma once

#include <QString>
#include <string>

#include "calculators/catalog.h"

namespace plotwright::ui {

// The title of the catalog entry that opens this dedicated screen.
QString dedicatedScreenTitle(calculators::DedicatedScreen screen);
// The key of that catalog entry.
std::string dedicatedScreenKey(calculators::DedicatedScreen screen);

}  // namespace plotwright::ui
