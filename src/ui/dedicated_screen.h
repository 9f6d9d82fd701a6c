#pragma once

#include <QString>

#include "calculators/catalog.h"

namespace plotwright::ui {

// The title of the catalog entry that opens this dedicated screen.
QString dedicatedScreenTitle(calculators::DedicatedScreen screen);

}  // namespace plotwright::ui
