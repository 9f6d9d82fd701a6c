#pragma once

#include <QString>
#include <string>

#include "calculators/catalog.h"

namespace plotwright::ui {

// The catalog key of the entry that opens this dedicated screen.
std::string dedicatedScreenKey(calculators::DedicatedScreen screen);

// The title of the catalog entry that opens this dedicated screen.
QString dedicatedScreenTitle(calculators::DedicatedScreen screen);

}  // namespace plotwright::ui
