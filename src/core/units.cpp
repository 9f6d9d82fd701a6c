/*
 * Keeps the unit data in two constant tables and finds a row by the numeric value of the
 * enumerator, without searching. The calculators' units fill the first table and the metric
 * display units continue the numbering in the second. The inline accessors for dimension, symbol,
 * factor and name all read through this lookup, so row order must follow the order of Unit
 * exactly.
 */
#include "core/units.h"

namespace plotwright::core {

// The names are indexed by enumerator value, so they must stay in the order of Dimension; a new
// dimension needs its name at the same position and a larger array size.
std::string dimensionText(Dimension dimension) {
    static constexpr std::array<std::string_view, 12> names = {
        "dimensionless", "length",      "area", "volume",   "mass",
        "time",          "pressure",    "flow", "velocity", "precipitationRate",
        "massPerVolume", "massPerArea",
    };
    return "Dimension." + std::string(names[static_cast<std::size_t>(dimension)]);
}

// The table is static, so references to it and to its rows stay valid for the whole run. Symbols
// are not unique: "m/s" stands for both a velocity and a precipitation rate, so a symbol alone
// does not identify a unit.
const std::array<UnitInfo, unitCount>& allUnits() {
    using D = Dimension;
    using U = Unit;
    // The factors are the exact literals the figures are defined with; quotients such as
    // 0.003785411784 / 60 are written out so they are the nearest double to that quotient.
    static constexpr std::array<UnitInfo, unitCount> units = {{
        {U::one, "one", D::dimensionless, "", 1.0},
        {U::percent, "percent", D::dimensionless, "%", 0.01},
        {U::foot, "foot", D::length, "ft", 0.3048},
        {U::inch, "inch", D::length, "in", 0.0254},
        {U::squareMeter, "squareMeter", D::area, "m²", 1.0},
        {U::squareFoot, "squareFoot", D::area, "ft²", 0.09290304},
        {U::cubicMeter, "cubicMeter", D::volume, "m³", 1.0},
        {U::liter, "liter", D::volume, "L", 0.001},
        {U::cubicYard, "cubicYard", D::volume, "yd³", 0.764554857984},
        {U::usGallon, "usGallon", D::volume, "US gal", 0.003785411784},
        {U::kilogram, "kilogram", D::mass, "kg", 1.0},
        {U::gram, "gram", D::mass, "g", 0.001},
        {U::milligram, "milligram", D::mass, "mg", 0.000001},
        {U::pound, "pound", D::mass, "lb", 0.45359237},
        {U::minute, "minute", D::time, "min", 60.0},
        {U::pascal, "pascal", D::pressure, "Pa", 1.0},
        {U::psi, "psi", D::pressure, "psi", 6894.757293168},
        {U::gallonPerMinute, "gallonPerMinute", D::flow, "GPM", 0.0000630901964},
        {U::meterPerSecond, "meterPerSecond", D::velocity, "m/s", 1.0},
        {U::footPerSecond, "footPerSecond", D::velocity, "ft/s", 0.3048},
        {U::meterPerSecondPrecip, "meterPerSecondPrecip", D::precipitationRate, "m/s", 1.0},
        {U::inchPerHour, "inchPerHour", D::precipitationRate, "in/hr", 0.000007055555555555555},
        {U::kilogramPerCubicMeter, "kilogramPerCubicMeter", D::massPerVolume, "kg/m³", 1.0},
        {U::milligramPerLiter, "milligramPerLiter", D::massPerVolume, "mg/L", 0.001},
        {U::poundPerCubicYard, "poundPerCubicYard", D::massPerVolume, "lb/yd³", 0.5932764212577829},
        {U::kilogramPerSquareMeter, "kilogramPerSquareMeter", D::massPerArea, "kg/m²", 1.0},
        {U::poundPerThousandSquareFeet, "poundPerThousandSquareFeet", D::massPerArea, "lb/1000 ft²",
         0.00488242763638305},
    }};
    return units;
}

const std::array<UnitInfo, displayUnitCount>& displayUnits() {
    using D = Dimension;
    using U = Unit;
    // Row k belongs to enumerator unitCount + k, so meter, with value 27, is row 0. Factors lead
    // to the same base units as in the first table, which lets a quantity convert between the two:
    // 1 ft becomes 0.3048 m.
    static constexpr std::array<UnitInfo, displayUnitCount> units = {{
        {U::meter, "meter", D::length, "m", 1.0},
        {U::centimeter, "centimeter", D::length, "cm", 0.01},
        {U::millimeter, "millimeter", D::length, "mm", 0.001},
        {U::kilopascal, "kilopascal", D::pressure, "kPa", 1000.0},
        {U::bar, "bar", D::pressure, "bar", 100000.0},
        {U::literPerMinute, "literPerMinute", D::flow, "L/min", 0.001 / 60},
        {U::kilogramPerHundredSquareMeters, "kilogramPerHundredSquareMeters", D::massPerArea,
         "kg/100 m²", 0.01},
        {U::millimeterPerHour, "millimeterPerHour", D::precipitationRate, "mm/h", 0.001 / 3600},
    }};
    return units;
}

const UnitInfo& unitInfo(Unit unit) {
    const auto index = static_cast<std::size_t>(unit);
    // Kilopascal has value 30, which is not below 27, so it reads display row 30 - 27 = 3. There
    // is no bounds check: the argument must be a declared enumerator.
    return index < unitCount ? allUnits()[index] : displayUnits()[index - unitCount];
}

}  // namespace plotwright::core
