#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/unit_system.h"
#include "storage/job.h"

namespace plotwright::storage {

// One group of a job's lines that can be added up: the same material (or, for a line without
// one, the same calculator) in the same unit. Lines of one material in different units are
// separate groups, so a total never mixes units.
struct JobTotalGroup {
    std::string name;  // "Mulch", or the calculator's title
    bool material = false;  // named after a material, not a calculator
    std::string unit;  // "yd³"; empty for lines without a quantity
    std::size_t lines = 0;
    // The sum of the lines' headline quantities, for a material or when the unit is an amount
    // (length, area, volume, mass); none for figures that do not add up (a grade, a pressure).
    std::optional<double> quantity;
    std::optional<double> packages;  // lines without a count add nothing
    std::optional<double> weightLb;
    std::optional<double> costUsd;

    bool operator==(const JobTotalGroup&) const = default;
};

// An irrigation run's figures as the totals list them; runs are never added up.
struct JobRunFigures {
    std::string label;
    std::optional<double> endPressurePsi;
    std::string warning;

    bool operator==(const JobRunFigures&) const = default;
};

struct JobTotals {
    std::vector<JobTotalGroup> groups;  // in order of each group's first line
    std::vector<JobRunFigures> runs;    // in line order
    std::optional<double> costUsd;      // grand total of every priced line; none without one
    std::size_t unpricedLines = 0;      // material lines without a cost

    bool operator==(const JobTotals&) const = default;
};

// The calculator key of the irrigation run, whose lines are listed rather than totalled.
inline constexpr const char* irrigationRunKey = "irrigation.run";

JobTotals jobTotals(const Job& job);

// A line's figures as the sheet and the estimate show them: "0.93 yd³", "11", "390" (in
// weightUnit), "$46.50"; empty where the line has none. Lines keep US customary figures; metric
// shows them converted ("0.71 m³", "177" kg), the currency unchanged.
struct JobLineFigures {
    std::string quantity;
    std::string packages;
    std::string weightLb;  // the weight in weightUnit
    std::string weightUnit = "lb";
    std::string costUsd;
};
JobLineFigures jobLineFigures(const JobLineSummary& summary,
                              core::UnitSystem system = core::UnitSystem::usCustomary);
// The weight unit `system` shows: "lb" or "kg".
std::string weightUnitText(core::UnitSystem system);

// The catalog title of the line's calculator; the key itself when the catalog no longer has it.
std::string jobLineCalculatorTitle(const JobLine& line);

// "1,170" — digits grouped by thousands, `decimals` after the point (toFixed rounding).
std::string groupedNumberText(double value, int decimals);

// "Mulch · 3 lines · 2.35 yd³ · 31 packages · 1,170 lb · $139.50": the parts a group has.
std::string totalGroupText(const JobTotalGroup& group,
                           core::UnitSystem system = core::UnitSystem::usCustomary);
// "Irrigation run 1 · end pressure 50.79 psi · {warning}".
std::string runFiguresText(const JobRunFigures& run,
                           core::UnitSystem system = core::UnitSystem::usCustomary);
// "Total cost: $139.50", with "(2 lines without a cost)" when some are unpriced; "Total cost:
// none entered" without any cost.
std::string grandTotalText(const JobTotals& totals);

}  // namespace plotwright::storage
