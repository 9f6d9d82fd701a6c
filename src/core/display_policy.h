#pragma once

// The one place that decides how a computed figure is shown: which unit each system uses for it
// and with how many digits. Calculators build their lines from figures (a quantity plus the
// US customary unit and digits it is written with) and literal text; the texts are made at the
// end, so US customary texts are exactly the recorded ones and a metric line never carries a US
// unit.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/quantity.h"
#include "core/unit_system.h"

namespace plotwright::core {

// The metric unit a unit is shown in; units that are already metric (or plain numbers, minutes
// and percentages) are their own counterpart.
Unit metricCounterpart(Unit unit);

// The unit `unit` is shown in under `system`; `metricChoice` replaces the counterpart where a
// trade uses another metric unit (bar for irrigation pressures, cm for some depths).
Unit shownUnit(Unit unit, UnitSystem system, std::optional<Unit> metricChoice = std::nullopt);

// Digits for a figure shown in `shown` that US customary writes with `digits` in `usUnit`, so
// the metric text carries about the same precision (3 digits of inches are 1 digit of mm).
int shownDigits(Unit usUnit, Unit shown, int digits);

// The display symbol of `unit` under `system` ("ft", "m", "" for plain numbers).
std::string shownSymbol(Unit unit, UnitSystem system,
                        std::optional<Unit> metricChoice = std::nullopt);

// `value` in `unit` expressed in the unit `system` shows it in.
double shownValue(double value, Unit unit, UnitSystem system,
                  std::optional<Unit> metricChoice = std::nullopt);
// A value typed in the unit `system` shows `unit` in, expressed in `unit`.
double valueFromShown(double shown, Unit unit, UnitSystem system,
                      std::optional<Unit> metricChoice = std::nullopt);

enum class SymbolStyle {
    spaced,  // "12.0000 ft"
    glued,   // "3.000%"
    none,    // "12.0000", the unit written by the surrounding text or a column heading
};

// A number of a step or cell, kept with its unit until the text is made.
struct Figure {
    double value;  // in `valueUnit`; may be infinite, as a worked step may show an overflow
    Unit valueUnit;
    Unit unit;      // the US customary unit of the figure
    int digits;     // fixed decimals in `unit`; negative writes the plain number text
    bool converts;  // through Quantity::to like every conversion, or the value as it stands
    SymbolStyle style = SymbolStyle::spaced;
    std::optional<Unit> metricChoice = std::nullopt;

    std::string text(UnitSystem system) const;

    Figure bare() const;
    Figure glued() const;
    Figure metricIn(Unit unit) const;
};

// `quantity` converted to `unit`, fixed to `digits`.
Figure figureIn(const Quantity& quantity, Unit unit, int digits);
// `quantity`'s own value, fixed to `digits`, in its own unit.
Figure figureOf(const Quantity& quantity, int digits);
// `quantity`'s own value as plain number text (fixed 4 digits once converted to another unit).
Figure plainFigureOf(const Quantity& quantity);
// A value in `unit` that need not be finite, fixed to `digits` (plain text when negative).
Figure figureOfValue(double value, Unit unit, int digits);

// One line of steps or notes: literal text and figures, in order.
class Line {
public:
    Line() = default;
    Line(std::string text);  // NOLINT(google-explicit-constructor): a literal line
    Line(const char* text);  // NOLINT(google-explicit-constructor)
    Line(Figure figure);     // NOLINT(google-explicit-constructor)

    Line& operator+=(std::string_view text);
    Line& operator+=(const Figure& figure);
    Line& append(const Line& other);

    std::string text(UnitSystem system) const;

private:
    std::vector<std::variant<std::string, Figure>> pieces_;
};

Line operator+(Line line, std::string_view text);
Line operator+(Line line, const Figure& figure);

std::vector<std::string> lineTexts(const std::vector<Line>& lines, UnitSystem system);

}  // namespace plotwright::core
