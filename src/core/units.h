#pragma once

#include <array>
#include <string>
#include <string_view>

namespace plotwright::core {

enum class Dimension {
    dimensionless,
    length,
    area,
    volume,
    mass,
    time,
    pressure,
    flow,
    velocity,
    precipitationRate,
    massPerVolume,
    massPerArea,
};

// "Dimension.length" and so on, as error messages show it.
std::string dimensionText(Dimension dimension);

enum class Unit {
    one,
    percent,
    foot,
    inch,
    squareMeter,
    squareFoot,
    cubicMeter,
    liter,
    cubicYard,
    usGallon,
    kilogram,
    gram,
    milligram,
    pound,
    minute,
    pascal,
    psi,
    gallonPerMinute,
    meterPerSecond,
    footPerSecond,
    meterPerSecondPrecip,
    inchPerHour,
    kilogramPerCubicMeter,
    milligramPerLiter,
    poundPerCubicYard,
    kilogramPerSquareMeter,
    poundPerThousandSquareFeet,
    // Display units of the metric setting; no calculator computes in them.
    meter,
    centimeter,
    millimeter,
    kilopascal,
    bar,
    literPerMinute,
    kilogramPerHundredSquareMeters,
    millimeterPerHour,
};

// The calculators' own units, the first members of Unit.
inline constexpr std::size_t unitCount = 27;
// The metric display units that follow them.
inline constexpr std::size_t displayUnitCount = 8;

struct UnitInfo {
    Unit unit;
    std::string_view name;
    Dimension dimension;
    std::string_view symbol;
    // Multiplier from this unit to the base (SI) unit of its dimension.
    double factor;
};

const std::array<UnitInfo, unitCount>& allUnits();
const std::array<UnitInfo, displayUnitCount>& displayUnits();
const UnitInfo& unitInfo(Unit unit);

inline Dimension dimensionOf(Unit unit) {
    return unitInfo(unit).dimension;
}
inline std::string_view symbolOf(Unit unit) {
    return unitInfo(unit).symbol;
}
inline double factorOf(Unit unit) {
    return unitInfo(unit).factor;
}
inline std::string_view nameOf(Unit unit) {
    return unitInfo(unit).name;
}

}  // namespace plotwright::core
