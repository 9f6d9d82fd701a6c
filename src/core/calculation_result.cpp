/*
 * Formats a calculator's answer and steps for a unit system, choosing units through the display
 * policy and leaving the stored values unchanged. resultOf keeps the lines beside their US
 * customary texts, so stepTexts can either return the recorded steps or make metric ones from the
 * lines.
 */
#include "core/calculation_result.h"

#include <utility>

#include "core/errors.h"
#include "core/number_text.h"

namespace plotwright::core {

std::string CalculationResult::formatted(int decimals) const {
    if (decimals < 0 || decimals > 12) {
        throw RangeError("decimals", 0, 12, decimals);
    }
    // A unit with an empty symbol leaves a trailing space, as in "3.50 ", which the trim removes.
    std::string text =
        fixedText(quantity.value(), decimals) + " " + std::string(symbolOf(quantity.unit()));
    return std::string(trimWhiteSpace(text));
}

std::string CalculationResult::formatted(int decimals, UnitSystem system) const {
    if (system == UnitSystem::usCustomary) {
        return formatted(decimals);
    }
    if (decimals < 0 || decimals > 12) {
        throw RangeError("decimals", 0, 12, decimals);
    }
    const Quantity shown = shownQuantity(system);
    std::string text =
        fixedText(shown.value(), decimals) + " " + std::string(symbolOf(shown.unit()));
    return std::string(trimWhiteSpace(text));
}

Quantity CalculationResult::shownQuantity(UnitSystem system) const {
    const Unit unit = shownUnit(quantity.unit(), system, metricChoice);
    return unit == quantity.unit() ? quantity : quantity.to(unit);
}

std::vector<std::string> CalculationResult::stepTexts(UnitSystem system) const {
    // Without lines there are no units to convert from, so metric also gets the recorded texts.
    if (system == UnitSystem::usCustomary || lines.empty()) {
        return steps;
    }
    return lineTexts(lines, system);
}

CalculationResult resultOf(std::string title, Quantity quantity, std::string formula,
                           std::vector<Line> lines, std::vector<std::string> assumptions,
                           std::optional<Unit> metricChoice) {
    // Made before the return, which moves `lines` away.
    std::vector<std::string> steps = lineTexts(lines, UnitSystem::usCustomary);
    return {std::move(title),       quantity,         std::move(formula), std::move(steps),
            std::move(assumptions), std::move(lines), metricChoice};
}

}  // namespace plotwright::core
