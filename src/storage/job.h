#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "storage/time_text.h"

namespace plotwright::storage {

// Texts by key, in the order they were given (field key → text as typed, choice key → value).
using KeyedTexts = std::vector<std::pair<std::string, std::string>>;

// What the job sheet shows of a line without calculating again: a snapshot taken when the
// line was calculated. Values are in the calculator's own (US customary) units; the screen
// converts for display.
struct JobLineSummary {
    std::string result;                  // the result text as the screen showed it
    std::optional<double> quantity;      // the headline quantity, e.g. 2.35
    std::string unit;                    // its unit symbol, e.g. "yd³"
    std::string material;                // material name for totals ("Mulch"); empty if none
    std::optional<double> packages;      // whole packages, when counted
    std::optional<double> weightLb;
    std::optional<double> costUsd;
    std::optional<double> endPressurePsi;  // irrigation runs
    std::string warning;                 // e.g. a velocity warning; empty if none
    // The line's record for the appendix: input lines, formula and steps as the screen showed them.
    std::vector<std::string> inputs;
    std::string formula;
    std::vector<std::string> steps;

    bool operator==(const JobLineSummary&) const = default;
};

// One calculation in a job, with everything needed to reopen it exactly.
struct JobLine {
    std::string id;             // unique within its job
    std::string calculatorKey;  // catalog key, e.g. "landscape.material-estimate"
    std::string label;          // editable; default "{title} {n}"
    std::string note;
    Instant created{};
    Instant updated{};
    // Form fields, the estimate's choices (material key, waste allowance, package switches…)
    // and the run's own fields, by key.
    KeyedTexts fields;
    // An irrigation run's parts in order, each by key (type, joint kind, component key, texts…).
    std::vector<KeyedTexts> parts;
    JobLineSummary summary;

    bool operator==(const JobLine&) const = default;
};

struct Job {
    std::string id;  // unique among jobs; never shown
    std::string name;
    std::string client;
    std::string site;
    std::string notes;
    Instant created{};
    Instant updated{};
    std::vector<JobLine> lines;

    bool operator==(const Job&) const = default;
};

// Jobs in the user's order. Each job is shared, so changing one line copies one job only.
using Jobs = std::vector<std::shared_ptr<const Job>>;

}  // namespace plotwright::storage
