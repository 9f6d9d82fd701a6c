/*
 * Works out areas, volumes, weights and grades from dimensioned quantities and offers them as
 * catalog entries. A calculator checks dimensions first and ranges next, computes from SI values,
 * and returns the figure with its formula, working lines and notes. The entries join input fields
 * to these calculators: a number is looked up by its field key, given a unit and passed on.
 * Nothing is kept between calls.
 */
#include "calculators/landscape.h"

#include "calculators/catalog.h"
#include "core/display_policy.h"
#include "core/errors.h"
#include "core/number_text.h"

namespace plotwright::calculators {

using core::ArgumentError;
using core::CalculationResult;
using core::Dimension;
using core::figureIn;
using core::figureOf;
using core::Quantity;
using core::resultOf;
using core::Unit;

namespace LandscapeCalculators {

// The rise has no sign check, so a fall gives a negative grade: -1 ft over 20 ft is -5 %.
CalculationResult slope(const Quantity& rise, const Quantity& horizontalRun) {
    rise.requireDimension(Dimension::length, "rise");
    horizontalRun.requireDimension(Dimension::length, "horizontalRun");
    double run = horizontalRun.si();
    // Written as a negated comparison so that NaN is refused together with zero and negative runs,
    // which keeps the division below defined.
    if (!(run > 0)) {
        throw ArgumentError("Horizontal run must be positive");
    }
    // Rise and run must be on the same scale before dividing, whatever units they came in; 1 ft
    // over 20 ft then gives 100 / 20 = 5 %.
    Quantity grade((rise.value() * factorOf(rise.unit()) * 100) / run, Unit::percent);
    return resultOf("Slope or grade", grade, "Grade (%) = 100 × rise / horizontal run",
                    {"Rise: " + figureIn(rise, Unit::foot, 4),
                     "Horizontal run: " + figureIn(horizontalRun, Unit::foot, 4),
                     "Grade: " + figureOf(grade, 3).glued()},
                    {"Run must be the horizontal distance, not slope length."});
}

// Zero volume or density is accepted and gives zero weight; a negative one is refused before
// anything is multiplied, as two negatives would yield a plausible positive weight.
CalculationResult materialWeight(const Quantity& volume, const Quantity& bulkDensity) {
    volume.requireDimension(Dimension::volume, "volume");
    bulkDensity.requireDimension(Dimension::massPerVolume, "bulkDensity");
    if (volume.value() < 0 || bulkDensity.value() < 0) {
        throw ArgumentError("Volume and density must not be negative");
    }
    // Cubic meters times kilograms per cubic meter leave kilograms, so the product must be
    // labelled kilogram before it is converted. For 3 yd³ at 2400 lb/yd³ the result is 7200 lb.
    Quantity weight = Quantity(volume.si() * bulkDensity.si(), Unit::kilogram).to(Unit::pound);
    return resultOf("Estimated material weight", weight, "Mass = volume × bulk density",
                    {"Volume = " + figureIn(volume, Unit::cubicYard, 4),
                     "Bulk density = " + figureIn(bulkDensity, Unit::poundPerCubicYard, 2),
                     "Estimated weight = " + figureOf(weight, 3)},
                    {"Bulk density must be measured or provided by the user for this material.",
                     "Moisture and compaction can substantially affect material weight."});
}

CalculationResult materialVolume(const Quantity& area, const Quantity& depth) {
    area.requireDimension(Dimension::area, "area");
    depth.requireDimension(Dimension::length, "depth");
    if (area.value() < 0 || depth.value() < 0) {
        throw ArgumentError("Area and depth must not be negative");
    }
    // SI values let area and depth arrive in unlike units: 1000 ft² at 3 in is 250 ft³, or about
    // 9.2593 yd³.
    Quantity volume = Quantity(area.si() * depth.si(), Unit::cubicMeter).to(Unit::cubicYard);
    return resultOf(
        "Material volume", volume, "V = area × uniform depth",
        {"Area = " + figureIn(area, Unit::squareFoot, 3),
         "Depth = " + figureIn(depth, Unit::inch, 3), "Volume = " + figureOf(volume, 4)},
        {"Assumes a uniform layer; does not include compaction or overage."});
}

// The radius is squared, so a negative one would vanish into a normal-looking area; hence the
// check before the formula. A radius of 10 ft gives about 314.1593 ft².
CalculationResult circleArea(const Quantity& radius) {
    radius.requireDimension(Dimension::length, "radius");
    if (radius.value() < 0) {
        throw ArgumentError("Radius must not be negative");
    }
    double r = radius.si();
    Quantity area = Quantity((3.141592653589793 * r) * r, Unit::squareMeter).to(Unit::squareFoot);
    return resultOf("Circle area", area, "A = πr²",
                    {"Radius = " + figureIn(radius, Unit::foot, 4), "Area = " + figureOf(area, 4)},
                    {});
}

CalculationResult rectangleArea(const Quantity& length, const Quantity& width) {
    length.requireDimension(Dimension::length, "length");
    width.requireDimension(Dimension::length, "width");
    if (length.value() < 0 || width.value() < 0) {
        throw ArgumentError("Length and width must not be negative");
    }
    // Sides may be in different units, since both are brought to meters first; 20 ft by 9 ft gives
    // 180 ft².
    Quantity area = Quantity(length.si() * width.si(), Unit::squareMeter).to(Unit::squareFoot);
    return resultOf("Rectangle area", area, "A = length × width",
                    {figureIn(length, Unit::foot, 4) + " × " + figureIn(width, Unit::foot, 4),
                     "Area = " + figureOf(area, 4)},
                    {});
}

}  // namespace LandscapeCalculators

std::vector<CalculatorDefinition> landscapeEntries() {
    namespace L = LandscapeCalculators;
    // The number read from a field carries no unit, so the Unit passed here must agree with the
    // unit text in that field's row. Change one and the other must follow, or the figure is
    // silently scaled wrong. The key must likewise match the row's first string.
    auto q = [](const ComputeInputs& in, const char* key, Unit unit) {
        return Quantity(inputValue(in, key), unit);
    };
    // The compute lambdas copy q because they are used after this function has returned; a
    // reference to the local would dangle. The material quantity entry has neither fields nor a
    // lambda and names a dedicated screen instead.
    return {
        {"Rectangle area",
         {{"length", "Length", "20", "ft"}, {"width", "Width", "9", "ft"}},
         [q](const ComputeInputs& in) {
             return L::rectangleArea(q(in, "length", Unit::foot), q(in, "width", Unit::foot));
         },
         {}},
        {"Circle area",
         {{"radius", "Radius", "10", "ft"}},
         [q](const ComputeInputs& in) { return L::circleArea(q(in, "radius", Unit::foot)); },
         {}},
        {"Material volume",
         {{"area", "Area", "1000", "ft²"}, {"depth", "Depth", "3", "in"}},
         [q](const ComputeInputs& in) {
             // Depth is read in inches while area is in square feet; materialVolume reconciles the
             // two.
             return L::materialVolume(q(in, "area", Unit::squareFoot), q(in, "depth", Unit::inch));
         },
         {}},
        {"Material quantity, weight & cost", {}, {}, DedicatedScreen::materialEstimate},
        {"Material weight estimate",
         {{"volume", "Material volume", "3", "yd³"},
          {"density", "Measured/quoted bulk density", "2400", "lb/yd³"}},
         [q](const ComputeInputs& in) {
             return L::materialWeight(q(in, "volume", Unit::cubicYard),
                                      q(in, "density", Unit::poundPerCubicYard));
         },
         {}},
        {"Slope / grade",
         {{"rise", "Rise", "1", "ft", true}, {"run", "Horizontal run", "20", "ft"}},
         [q](const ComputeInputs& in) {
             return L::slope(q(in, "rise", Unit::foot), q(in, "run", Unit::foot));
         },
         {}},
    };
}

}  // namespace plotwright::calculators
