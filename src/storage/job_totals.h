#pragma once

#include <optional>
#include <string>
#include <vector>

#include "storage/job.h"

namespace plotwright::storage {

// The lines of one material in one unit, added up: "Mulch · 3 lines · 2.35 yd³ · 31 packages ·
// 1,170 lb · $139.50". Lines of the same material in different units are totalled apart.
struct MaterialTotal {
    std::string material;
    std::string unit;
    std::size_t lines = 0;
    double quantity = 0;
    // Each sum is present when at least one of the lines has that amount.
    std::optional<double> packages;
    std::optional<double> weightLb;
    std::optional<double> costUsd;

    bool operator==(const MaterialTotal&) const = default;
};

struct JobTotals {
    // By material and unit, in the order they first appear among the lines.
    std::vector<MaterialTotal> materials;
    // Every line's cost, with or without a material; none when no line has one.
    std::optional<double> costUsd;
};

// Lines with a material name and a quantity count towards the material totals.
JobTotals totalJob(const Job& job);

}  // namespace plotwright::storage
