#include "storage/job.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/errors.h"
#include "core/number_text.h"
#include "storage/json_fields.h"

namespace plotwright::storage {

using Json = nlohmann::ordered_json;
using namespace json_fields;

bool sameJobs(const Jobs& a, const Jobs& b) {
    return &a == &b ||
           std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x == y || (x && y && *x == *y); });
}

namespace {

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void requireFinite(const std::optional<double>& value) {
    if (value && !std::isfinite(*value)) {
        throw core::ArgumentError("Job amounts must be finite numbers.");
    }
}

void requireDistinctKeys(const KeyedTexts& texts) {
    std::set<std::string_view> keys;
    for (const auto& [key, text] : texts) {
        if (!keys.insert(key).second) {
            throw core::ArgumentError("A job line names the field \u201c" + key + "\u201d twice.");
        }
    }
}

Json keyedToJson(const KeyedTexts& texts) {
    Json object = Json::object();
    for (const auto& [key, text] : texts) {
        object[key] = text;
    }
    return object;
}

KeyedTexts keyedFromJson(const Json& value, const char* what) {
    requireObject(value, what);
    KeyedTexts texts;
    texts.reserve(value.size());
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!it.value().is_string()) {
            throw core::TypeMismatch(std::string(what) + " must hold only strings");
        }
        texts.emplace_back(it.key(), it.value().get_ref<const std::string&>());
    }
    return texts;
}

// A text member that may be absent or null: empty then.
std::string optionalString(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return {};
    }
    if (!it->is_string()) {
        throw core::TypeMismatch(std::string("\"") + key + "\" must be a string");
    }
    return it->get_ref<const std::string&>();
}

std::vector<std::string> optionalStrings(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return {};
    }
    return requireStringArray(object, key);
}

Instant requireTime(const Json& object, const char* key) {
    auto when = parseIsoDateTime(requireString(object, key));
    if (!when) {
        throw core::FormatError("Invalid time in a saved job.");
    }
    return *when;
}

Json summaryToJson(const JobLineSummary& s) {
    Json object = Json::object();
    object["result"] = s.result;
    object["quantity"] = numberOrNull(s.quantity);
    object["unit"] = s.unit;
    object["material"] = s.material;
    object["packages"] = numberOrNull(s.packages);
    object["weightLb"] = numberOrNull(s.weightLb);
    object["costUsd"] = numberOrNull(s.costUsd);
    object["endPressurePsi"] = numberOrNull(s.endPressurePsi);
    object["warning"] = s.warning;
    object["inputs"] = s.inputs;
    object["formula"] = s.formula;
    object["steps"] = s.steps;
    return object;
}

JobLineSummary summaryFromJson(const Json& value) {
    requireObject(value, "A job line's summary");
    JobLineSummary s;
    s.result = optionalString(value, "result");
    s.quantity = optionalNumber(value, "quantity");
    s.unit = optionalString(value, "unit");
    s.material = optionalString(value, "material");
    s.packages = optionalNumber(value, "packages");
    s.weightLb = optionalNumber(value, "weightLb");
    s.costUsd = optionalNumber(value, "costUsd");
    s.endPressurePsi = optionalNumber(value, "endPressurePsi");
    s.warning = optionalString(value, "warning");
    s.inputs = optionalStrings(value, "inputs");
    s.formula = optionalString(value, "formula");
    s.steps = optionalStrings(value, "steps");
    return s;
}

Json lineToJson(const JobLine& line) {
    Json object = Json::object();
    object["id"] = line.id;
    object["calculator"] = line.calculatorKey;
    object["label"] = line.label;
    object["note"] = line.note;
    object["created"] = isoUtcText(line.created);
    object["updated"] = isoUtcText(line.updated);
    object["fields"] = keyedToJson(line.fields);
    Json parts = Json::array();
    for (const auto& part : line.parts) {
        parts.push_back(keyedToJson(part));
    }
    object["parts"] = std::move(parts);
    object["summary"] = summaryToJson(line.summary);
    return object;
}

JobLine lineFromJson(const Json& value) {
    requireObject(value, "A job line");
    JobLine line;
    line.id = requireString(value, "id");
    line.calculatorKey = requireString(value, "calculator");
    line.label = optionalString(value, "label");
    line.note = optionalString(value, "note");
    line.created = requireTime(value, "created");
    line.updated = requireTime(value, "updated");
    line.fields = keyedFromJson(requireMember(value, "fields"), "A job line's fields");
    auto parts = value.find("parts");
    if (parts != value.end() && !parts->is_null()) {
        if (!parts->is_array()) {
            throw core::TypeMismatch("\"parts\" must be an array");
        }
        for (const Json& part : *parts) {
            line.parts.push_back(keyedFromJson(part, "A job line's part"));
        }
    }
    auto summary = value.find("summary");
    if (summary != value.end() && !summary->is_null()) {
        line.summary = summaryFromJson(*summary);
    }
    return line;
}

}  // namespace

bool sameJobName(std::string_view a, std::string_view b) {
    a = core::trimWhiteSpace(a);
    b = core::trimWhiteSpace(b);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

void validateJob(const Job& job) {
    if (job.id.empty()) {
        throw core::ArgumentError("A job needs an id.", "id");
    }
    if (core::trimWhiteSpace(job.name).empty()) {
        throw core::ArgumentError("Enter a name for the job.", "name");
    }
    std::set<std::string_view> lineIds;
    for (const auto& line : job.lines) {
        if (line.id.empty() || !lineIds.insert(line.id).second) {
            throw core::ArgumentError("Each line of a job needs an id of its own.");
        }
        const auto& s = line.summary;
        for (const auto& amount : {s.quantity, s.packages, s.weightLb, s.costUsd, s.endPressurePsi}) {
            requireFinite(amount);
        }
        requireDistinctKeys(line.fields);
        for (const auto& part : line.parts) {
            requireDistinctKeys(part);
        }
    }
}

Json jobToJson(const Job& job) {
    Json object = Json::object();
    object["id"] = job.id;
    object["name"] = job.name;
    object["client"] = job.client;
    object["site"] = job.site;
    object["notes"] = job.notes;
    object["created"] = isoUtcText(job.created);
    object["updated"] = isoUtcText(job.updated);
    Json lines = Json::array();
    for (const auto& line : job.lines) {
        lines.push_back(lineToJson(line));
    }
    object["lines"] = std::move(lines);
    return object;
}

Job jobFromJson(const Json& value) {
    requireObject(value, "A job");
    Job job;
    job.id = requireString(value, "id");
    job.name = requireString(value, "name");
    job.client = optionalString(value, "client");
    job.site = optionalString(value, "site");
    job.notes = optionalString(value, "notes");
    job.created = requireTime(value, "created");
    job.updated = requireTime(value, "updated");
    const Json& lines = requireMember(value, "lines");
    if (!lines.is_array()) {
        throw core::TypeMismatch("\"lines\" must be an array");
    }
    job.lines.reserve(lines.size());
    for (const Json& line : lines) {
        job.lines.push_back(lineFromJson(line));
    }
    return job;
}

}  // namespace plotwright::storage
