/*
 * Adds up a job's lines into groups and turns stored figures into display text. Sums are made and
 * kept in the stored US customary units; conversion and rounding happen only when a text is built,
 * so neither affects a sum. A figure that is absent stays absent from the line through the group
 * to the text, where it is left out instead of shown as 0. Costs are shown in dollars in either
 * unit system.
 */
#include "storage/job_totals.h"

#include <map>
#include <string_view>
#include <utility>

#include "calculators/catalog.h"
#include "core/display_policy.h"
#include "core/number_text.h"
#include "core/units.h"

namespace plotwright::storage {

namespace {

// Amounts add up across lines; rates, grades, pressures and concentrations do not.
bool addsUp(std::string_view symbol) {
    // The first unit with this symbol decides by its dimension. A symbol that is not in the table
    // counts as one that does not add up.
    for (const auto& info : core::allUnits()) {
        if (info.symbol == symbol) {
            switch (info.dimension) {
                case core::Dimension::length:
                case core::Dimension::area:
                case core::Dimension::volume:
                case core::Dimension::mass:
                    return true;
                default:
                    return false;
            }
        }
    }
    return false;
}

std::string groupName(const JobLine& line) {
    return line.summary.material.empty() ? jobLineCalculatorTitle(line) : line.summary.material;
}

// The sum stays empty until a first value arrives, so "none" remains distinct from 0: none, 12.5,
// none, 4 gives 16.5.
void add(std::optional<double>& sum, const std::optional<double>& value) {
    if (value) {
        sum = sum.value_or(0) + *value;
    }
}

}  // namespace

JobTotals jobTotals(const Job& job) {
    JobTotals totals;
    // Group positions by name and unit; a separator that no name holds keeps the two apart.
    std::map<std::string, std::size_t, std::less<>> positions;
    for (const auto& line : job.lines) {
        const JobLineSummary& summary = line.summary;
        // Added before the branch for irrigation runs, so a run's cost counts in the grand total
        // although it belongs to no group.
        add(totals.costUsd, summary.costUsd);
        if (line.calculatorKey == irrigationRunKey) {
            totals.runs.push_back({line.label, summary.endPressurePsi, summary.warning});
            continue;
        }
        // Tests whether a cost is present, not its size: a material entered at 0 is priced. Lines
        // without a material are not counted.
        if (!summary.material.empty() && !summary.costUsd) {
            ++totals.unpricedLines;
        }
        const std::string name = groupName(line);
        // Without a quantity the unit is dropped, so such lines of one name share a group whatever
        // unit text they hold.
        const std::string unit = summary.quantity ? summary.unit : std::string();
        std::string key = name;
        key += '\x1f';
        key += unit;
        // The current size is the index a new group is about to get: with two groups so far, a new
        // key maps to 2. For a known key try_emplace ignores it and returns the stored index.
        // Indexes stay valid when the vector grows, where pointers would not.
        auto [found, inserted] = positions.try_emplace(std::move(key), totals.groups.size());
        if (inserted) {
            totals.groups.push_back({name, !summary.material.empty(), unit, 0, {}, {}, {}, {}});
        }
        // Taken only after the push_back above, which may reallocate the vector and leave an
        // earlier reference dangling.
        JobTotalGroup& group = totals.groups[found->second];
        ++group.lines;
        // A material's quantity is an amount whatever its unit.
        if (summary.quantity && (group.material || addsUp(unit))) {
            add(group.quantity, summary.quantity);
        }
        add(group.packages, summary.packages);
        add(group.weightLb, summary.weightLb);
        add(group.costUsd, summary.costUsd);
    }
    return totals;
}

namespace {

// A stored (US customary) figure as `system` shows it: its value and unit symbol. Pressures are
// shown in bar, as the irrigation screens read them.
std::pair<double, std::string> shownFigure(double value, const std::string& symbol,
                                           core::UnitSystem system) {
    // Stored figures are already US customary, and a figure without a unit has nothing to convert.
    if (system == core::UnitSystem::usCustomary || symbol.empty()) {
        return {value, symbol};
    }
    for (const auto& info : core::allUnits()) {
        if (info.symbol == symbol) {
            const std::optional<core::Unit> choice =
                info.unit == core::Unit::psi ? std::optional(core::Unit::bar) : std::nullopt;
            return {core::shownValue(value, info.unit, system, choice),
                    core::shownSymbol(info.unit, system, choice)};
        }
    }
    // A symbol missing from the unit table is shown with its stored value rather than being
    // dropped.
    return {value, symbol};
}

double shownWeight(double pounds, core::UnitSystem system) {
    return core::shownValue(pounds, core::Unit::pound, system);
}

}  // namespace

std::string weightUnitText(core::UnitSystem system) {
    return core::shownSymbol(core::Unit::pound, system);
}

// The weight unit is filled in even when the line has no weight. The weight text holds the number
// alone, while the quantity text includes its unit.
JobLineFigures jobLineFigures(const JobLineSummary& summary, core::UnitSystem system) {
    JobLineFigures figures;
    figures.weightUnit = weightUnitText(system);
    if (summary.quantity) {
        const auto [value, unit] = shownFigure(*summary.quantity, summary.unit, system);
        figures.quantity = groupedNumberText(value, 2);
        if (!unit.empty()) {
            figures.quantity += " " + unit;
        }
    }
    if (summary.packages) {
        figures.packages = groupedNumberText(*summary.packages, 0);
    }
    if (summary.weightLb) {
        figures.weightLb = groupedNumberText(shownWeight(*summary.weightLb, system), 0);
    }
    if (summary.costUsd) {
        figures.costUsd = "$" + groupedNumberText(*summary.costUsd, 2);
    }
    return figures;
}

std::string jobLineCalculatorTitle(const JobLine& line) {
    if (const auto entry = calculators::findCalculatorByKey(line.calculatorKey)) {
        return entry->calculator->title;
    }
    return line.calculatorKey;
}

std::string groupedNumberText(double value, int decimals) {
    std::string text = core::fixedText(value, decimals);
    // Exponent forms (1e21 and above) are left as they are.
    if (text.find('e') != std::string::npos) {
        return text;
    }
    // The sign is not a digit: counting it would turn "-123456" into "-,123,456".
    const std::size_t start = text[0] == '-' ? 1 : 0;
    std::size_t end = text.find('.');
    if (end == std::string::npos) {
        end = text.size();
    }
    // Works leftwards from the decimal point, so an insertion does not shift the places still to
    // come. In "1234567.50" end is 7, commas go in at 4 and then 1, and at = 1 ends the loop with
    // "1,234,567.50". The bound also keeps at - 3 from wrapping below zero.
    for (std::size_t at = end; at > start + 3; at -= 3) {
        text.insert(at - 3, 1, ',');
    }
    return text;
}

// Each figure brings its own separator, so an absent one leaves no gap in the text.
std::string totalGroupText(const JobTotalGroup& group, core::UnitSystem system) {
    std::string text = group.name + " · " + std::to_string(group.lines) +
                       (group.lines == 1 ? " line" : " lines");
    if (group.quantity) {
        const auto [value, unit] = shownFigure(*group.quantity, group.unit, system);
        text += " · " + groupedNumberText(value, 2) + " " + unit;
    }
    if (group.packages) {
        // Only exactly 1 is singular; a count of 0 reads "0 packages".
        const bool one = *group.packages == 1;
        text += " · " + groupedNumberText(*group.packages, 0) + (one ? " package" : " packages");
    }
    if (group.weightLb) {
        text += " · " + groupedNumberText(shownWeight(*group.weightLb, system), 0) + " " +
                weightUnitText(system);
    }
    if (group.costUsd) {
        text += " · $" + groupedNumberText(*group.costUsd, 2);
    }
    return text;
}

std::string runFiguresText(const JobRunFigures& run, core::UnitSystem system) {
    std::string text = run.label;
    if (run.endPressurePsi) {
        // The figure is stored in psi, and shownFigure turns it into bar for metric.
        const auto [value, unit] = shownFigure(*run.endPressurePsi, "psi", system);
        text += " · end pressure " + groupedNumberText(value, 2) + " " + unit;
    }
    if (!run.warning.empty()) {
        text += " · " + run.warning;
    }
    return text;
}

// The count of unpriced lines appears only beside a total. A total of 0 counts as a cost and reads
// "$0.00".
std::string grandTotalText(const JobTotals& totals) {
    if (!totals.costUsd) {
        return "Total cost: none entered";
    }
    std::string text = "Total cost: $" + groupedNumberText(*totals.costUsd, 2);
    if (totals.unpricedLines > 0) {
        text += " (" + std::to_string(totals.unpricedLines) +
                (totals.unpricedLines == 1 ? " line" : " lines") + " without a cost)";
    }
    return text;
}

}  // namespace plotwright::storage
