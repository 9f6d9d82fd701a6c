#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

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

// Equal jobs in the same order; a job shared by both lists is not compared field by field.
bool sameJobs(const Jobs& a, const Jobs& b);

// Whether a job can be kept: an id, a name that is not blank, lines with ids of their own, finite
// amounts and no field key named twice in one map. Raises core::ArgumentError naming what to fix.
void validateJob(const Job& job);

// Names are compared as the user sees them: surrounding white space ignored, letters A–Z in
// either case alike.
bool sameJobName(std::string_view a, std::string_view b);

// The job's stored form (keys in writing order) and its reader. Reading raises
// core::TypeMismatch or core::FormatError at the first failure; optional texts may be absent.
nlohmann::ordered_json jobToJson(const Job& job);
Job jobFromJson(const nlohmann::ordered_json& value);
// The same, moving the texts out of value.
Job jobFromJson(nlohmann::ordered_json&& value);

}  // namespace plotwright::storage
