#include "calculators/catalog.h"

namespace plotwright::calculators {

// Titles only until the irrigation family is bound.
std::vector<CalculatorDefinition> irrigationEntries() {
    return {
        {"Pressure and elevation", {}, {}, {}},
        {"Pipe water velocity", {}, {}, {}},
        {"Hazen–Williams friction loss", {}, {}, {}},
        {"Multi-part pipe, joint & riser run", {}, {}, DedicatedScreen::irrigationRun},
        {"Water usage", {}, {}, {}},
        {"Average precipitation", {}, {}, {}},
    };
}

}  // namespace plotwright::calculators
