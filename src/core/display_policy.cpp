/*
 * Turns numbers kept with their units into text for US customary or metric display. A Line
 * collects literals and Figures and puts off formatting until text() is given a system, so one
 * stored line serves both. Each Figure finds its unit through shownUnit, which falls back on
 * metricCounterpart, and its metric decimals mostly through shownDigits. shownValue and
 * valueFromShown use the same unit choice in opposite directions, so they must be given the same
 * system and metricChoice to undo each other.
 */
#include "core/display_policy.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/number_text.h"

namespace plotwright::core {

// Units without a case are returned unchanged, so a new US unit needs a case here or metric texts
// will show it unconverted.
Unit metricCounterpart(Unit unit) {
    switch (unit) {
        case Unit::foot:
            return Unit::meter;
        case Unit::inch:
            return Unit::millimeter;
        case Unit::squareFoot:
            return Unit::squareMeter;
        case Unit::cubicYard:
            return Unit::cubicMeter;
        case Unit::usGallon:
            return Unit::liter;
        case Unit::pound:
            return Unit::kilogram;
        case Unit::psi:
            return Unit::kilopascal;
        case Unit::gallonPerMinute:
            return Unit::literPerMinute;
        case Unit::footPerSecond:
            return Unit::meterPerSecond;
        case Unit::inchPerHour:
            return Unit::millimeterPerHour;
        case Unit::poundPerCubicYard:
            return Unit::kilogramPerCubicMeter;
        case Unit::poundPerThousandSquareFeet:
            return Unit::kilogramPerHundredSquareMeters;
        default:
            return unit;
    }
}

Unit shownUnit(Unit unit, UnitSystem system, std::optional<Unit> metricChoice) {
    if (system == UnitSystem::usCustomary) {
        return unit;
    }
    // A choice of another dimension is ignored: a pressure unit chosen for an inch figure still
    // gives millimeters.
    if (metricChoice && dimensionOf(*metricChoice) == dimensionOf(unit)) {
        return *metricChoice;
    }
    return metricCounterpart(unit);
}

int shownDigits(Unit usUnit, Unit shown, int digits) {
    // Negative digits mean plain number text and pass through as they are.
    if (usUnit == shown || digits < 0) {
        return digits;
    }
    // Decimal places gained (+) or lost (−) so one step of the last digit stays about as fine.
    int change = 0;
    if (usUnit == Unit::inch && shown == Unit::millimeter) {
        change = -2;
    } else if (usUnit == Unit::inch && shown == Unit::centimeter) {
        change = -1;
    } else if (usUnit == Unit::squareFoot && shown == Unit::squareMeter) {
        change = 1;
    } else if (usUnit == Unit::psi && shown == Unit::kilopascal) {
        change = -1;
    } else if (usUnit == Unit::inchPerHour && shown == Unit::millimeterPerHour) {
        change = -1;
    }
    // Held at zero, because a negative result would read as plain number text: 3 digits of inches
    // become 1 of millimeters, and 1 digit becomes 0 rather than -1.
    return std::max(0, digits + change);
}

std::string shownSymbol(Unit unit, UnitSystem system, std::optional<Unit> metricChoice) {
    return std::string(symbolOf(shownUnit(unit, system, metricChoice)));
}

double shownValue(double value, Unit unit, UnitSystem system, std::optional<Unit> metricChoice) {
    const Unit shown = shownUnit(unit, system, metricChoice);
    // 12 inches come back as 304.8 under metric; with no change of unit the value is returned
    // untouched.
    return shown == unit ? value : Quantity(value, unit).to(shown).value();
}

// The inverse of shownValue: 304.8 typed under metric for an inch figure gives 12.
double valueFromShown(double shown, Unit unit, UnitSystem system,
                      std::optional<Unit> metricChoice) {
    const Unit from = shownUnit(unit, system, metricChoice);
    return from == unit ? shown : Quantity(shown, from).to(unit).value();
}

std::string Figure::text(UnitSystem system) const {
    const Unit shown = shownUnit(unit, system, metricChoice);
    std::string number;
    // Infinity and NaN are written without going through Quantity, but still get the symbol of the
    // shown unit.
    if (!std::isfinite(value)) {
        number = digits < 0 ? plainNumberText(value) : fixedText(value, std::max(digits, 0));
    } else if (shown == unit) {
        // Exactly the US customary text: converted only when the figure always is.
        const double inUnit = converts ? Quantity(value, valueUnit).to(unit).value() : value;
        number = digits < 0 ? plainNumberText(inUnit) : fixedText(inUnit, digits);
    } else {
        const double inShown = Quantity(value, valueUnit).to(shown).value();
        // A plain figure has no digit count to adapt, so it gets 4 decimals once converted: 1 ft
        // reads 0.3048 m. With 4 digits, 12 in reads 304.80 mm.
        number = fixedText(inShown, digits < 0 ? 4 : shownDigits(unit, shown, digits));
    }
    const std::string_view symbol = symbolOf(shown);
    switch (style) {
        case SymbolStyle::spaced:
            // An empty symbol must not leave a space behind the number.
            return symbol.empty() ? number : number + " " + std::string(symbol);
        case SymbolStyle::glued:
            return number + std::string(symbol);
        case SymbolStyle::none:
            break;
    }
    return number;
}

Figure Figure::bare() const {
    Figure copy = *this;
    copy.style = SymbolStyle::none;
    return copy;
}

Figure Figure::glued() const {
    Figure copy = *this;
    copy.style = SymbolStyle::glued;
    return copy;
}

// Works on a copy, so the original figure keeps its usual counterpart. US customary text ignores
// the choice.
Figure Figure::metricIn(Unit metric) const {
    Figure copy = *this;
    copy.metricChoice = metric;
    return copy;
}

// `converts` is true because the quantity's unit may differ from the one shown: 0.5 ft as inches
// with 1 digit reads "6.0 in".
Figure figureIn(const Quantity& quantity, Unit unit, int digits) {
    return {quantity.value(), quantity.unit(), unit, digits, true};
}

Figure figureOf(const Quantity& quantity, int digits) {
    return {quantity.value(), quantity.unit(), quantity.unit(), digits, false};
}

// The -1 selects plain number text in the quantity's own unit.
Figure plainFigureOf(const Quantity& quantity) {
    return {quantity.value(), quantity.unit(), quantity.unit(), -1, false};
}

Figure figureOfValue(double value, Unit unit, int digits) {
    return {value, unit, unit, digits, false};
}

Line::Line(std::string text) {
    pieces_.emplace_back(std::move(text));
}

Line::Line(const char* text) : Line(std::string(text)) {}

Line::Line(Figure figure) {
    pieces_.emplace_back(std::move(figure));
}

Line& Line::operator+=(std::string_view text) {
    pieces_.emplace_back(std::string(text));
    return *this;
}

Line& Line::operator+=(const Figure& figure) {
    pieces_.emplace_back(figure);
    return *this;
}

Line& Line::append(const Line& other) {
    pieces_.insert(pieces_.end(), other.pieces_.begin(), other.pieces_.end());
    return *this;
}

std::string Line::text(UnitSystem system) const {
    std::string out;
    for (const auto& piece : pieces_) {
        if (const auto* literal = std::get_if<std::string>(&piece)) {
            out += *literal;
        } else {
            out += std::get<Figure>(piece).text(system);
        }
    }
    return out;
}

// `line` is taken by value, so the caller's Line stays as it was and sums can be chained.
Line operator+(Line line, std::string_view text) {
    line += text;
    return line;
}

Line operator+(Line line, const Figure& figure) {
    line += figure;
    return line;
}

std::vector<std::string> lineTexts(const std::vector<Line>& lines, UnitSystem system) {
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const auto& line : lines) {
        texts.push_back(line.text(system));
    }
    return texts;
}

}  // namespace plotwright::core
