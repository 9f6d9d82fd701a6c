#pragma once

// What a number field accepts, beyond the bare decimal every field has always taken:
//  - a measurement: a number with a unit, converted to the field's unit ("3.5 m", "150 mm",
//    "2 yd", "25 psi"), or several of one kind written together ("12 ft 6 in", "12'6\"", "5'6");
//  - a sum in the keypad's grammar, limited to + − × ÷ * / and brackets ("20+4", "(12+8)/2");
//  - a sum of measurements, each term a measurement that may be multiplied or divided by a plain
//    number ("12 ft + 6 in", "3 × 2 yd", "10 m / 4"). Units inside brackets, a unit in a
//    divisor and terms with and without units in one sum are refused: each would leave the kind
//    of the answer unclear;
//  - digit grouping by the unit system: in metric a single comma without a point is the decimal
//    separator ("1,5"); in US customary a comma only separates thousands ("1,250.5").
// Fields without a unit (counts, C, K, percentages) take sums but no units ("%" is allowed in a
// percentage field and changes nothing).

#include <optional>
#include <string>
#include <string_view>

#include "core/unit_system.h"
#include "core/units.h"

namespace plotwright::calculators {

struct NumberEntryField {
    // Names the field in messages ("Depth", "Part 2 inside diameter").
    std::string label;
    // The unit a bare number is in; `one` or `percent` for a field without a unit.
    core::Unit unit = core::Unit::one;
    // The name an error carries, so a screen can take the focus to the field.
    std::string key = {};
};

// The number `text` stands for, in the field's unit. Returns none when the text is not a number
// at all (empty, letters, a broken sum, an infinite result): each screen then gives its own
// message. Raises core::ArgumentError (name = field.key, invalid value = the trimmed text) when
// the text is readable but wrong: a unit of another kind, a unit in a field without one, a comma
// that does not fit the unit system, a division by zero, units used where their kind is unclear.
std::optional<double> readNumberEntry(std::string_view text, const NumberEntryField& field,
                                      core::UnitSystem system = core::UnitSystem::usCustomary);

// "a length", "an area", "a plain number"… as messages name a kind of quantity.
std::string quantityKindText(core::Dimension dimension);

}  // namespace plotwright::calculators
