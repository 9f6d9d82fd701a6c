#include "storage/job_totals.h"

#include <algorithm>

namespace plotwright::storage {
namespace {

void addTo(std::optional<double>& sum, const std::optional<double>& amount) {
    if (amount) {
        sum = sum.value_or(0.0) + *amount;
    }
}

}  // namespace

JobTotals totalJob(const Job& job) {
    JobTotals totals;
    for (const auto& line : job.lines) {
        const auto& s = line.summary;
        addTo(totals.costUsd, s.costUsd);
        if (s.material.empty() || !s.quantity) {
            continue;
        }
        auto found = std::find_if(totals.materials.begin(), totals.materials.end(),
                                  [&](const MaterialTotal& t) {
                                      return t.material == s.material && t.unit == s.unit;
                                  });
        if (found == totals.materials.end()) {
            MaterialTotal total;
            total.material = s.material;
            total.unit = s.unit;
            totals.materials.push_back(std::move(total));
            found = totals.materials.end() - 1;
        }
        ++found->lines;
        found->quantity += *s.quantity;
        addTo(found->packages, s.packages);
        addTo(found->weightLb, s.weightLb);
        addTo(found->costUsd, s.costUsd);
    }
    return totals;
}

}  // namespace plotwright::storage
