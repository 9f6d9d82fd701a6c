#include "core/calculation_result.h"

#include "core/errors.h"
#include "core/number_text.h"

namespace plotwright::core {

std::string CalculationResult::formatted(int decimals) const {
    if (decimals < 0 || decimals > 12) {
        throw RangeError("decimals", 0, 12, decimals);
    }
    std::string text =
        fixedText(quantity.value(), decimals) + " " + std::string(symbolOf(quantity.unit()));
    return std::string(trimWhiteSpace(text));
}

}  // namespace plotwright::core
