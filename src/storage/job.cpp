/*
 * Compares, checks and converts jobs between their structs and ordered JSON. Writing goes from the
 * job down through its lines to their keyed texts and summaries; reading takes the same path back
 * and throws at the first member that does not fit. The reader works on a mutable tree and moves
 * strings out of it, so a tree that has been read is spent. Neither direction calls validateJob,
 * so blank names, repeated ids and repeated field keys pass through here unless the caller checks
 * for them.
 */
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

// The same vector on both sides matches at once. Otherwise the four-iterator std::equal also
// rejects lists of different length, and a pair matches when the pointers are equal, two nulls
// included, or when both are set and the jobs compare equal.
bool sameJobs(const Jobs& a, const Jobs& b) {
    return &a == &b ||
           std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x == y || (x && y && *x == *y); });
}

namespace {

// Works on one byte without the locale, so the bytes of a multi-byte UTF-8 character pass through
// unchanged.
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// An absent amount passes. NaN and infinity must not, because nlohmann writes them as null and the
// amount would read back as absent.
void requireFinite(const std::optional<double>& value) {
    if (value && !std::isfinite(*value)) {
        throw core::ArgumentError("Job amounts must be finite numbers.");
    }
}

void requireDistinctKeys(const KeyedTexts& texts) {
    // The views point into texts, which outlives the set, so no key is copied.
    std::set<std::string_view> keys;
    for (const auto& [key, text] : texts) {
        if (!keys.insert(key).second) {
            throw core::ArgumentError("A job line names the field \u201c" + key + "\u201d twice.");
        }
    }
}

// ordered_json keeps members in the order of insertion, which preserves the order of texts.
// Assignment by key means a repeated key would keep its first place but only its last text;
// validateJob refuses such repeats.
Json keyedToJson(const KeyedTexts& texts) {
    Json object = Json::object();
    for (const auto& [key, text] : texts) {
        object[key] = text;
    }
    return object;
}

// Reading takes the JSON apart: texts are moved out of it rather than copied, which is most of
// what reading a large document costs.
std::string quoted(const char* key) {
    return std::string("\"") + key + "\"";
}

// The member's value; nullptr when it is absent, or null and nullIsAbsent.
Json* member(Json& object, const char* key, bool nullIsAbsent) {
    // The pointer leads into the tree, so callers can move the value out in place. With
    // nullIsAbsent false a JSON null comes back as a real value, and the caller's type check then
    // refuses it.
    auto it = object.find(key);
    return it == object.end() || (nullIsAbsent && it->is_null()) ? nullptr : &*it;
}

std::string takeText(Json& value, const char* key) {
    if (!value.is_string()) {
        throw core::TypeMismatch(quoted(key) + " must be a string");
    }
    // The element stays in the tree as a string with unspecified content, so a key must not be
    // taken twice.
    return std::move(value.get_ref<std::string&>());
}

std::string takeString(Json& object, const char* key) {
    // Passing false makes an explicit null fail as "must be a string", while only a truly absent
    // key is reported as missing.
    Json* value = member(object, key, false);
    if (value == nullptr) {
        throw core::TypeMismatch("Missing " + quoted(key));
    }
    return takeText(*value, key);
}

// A text member that may be absent or null: empty then.
std::string takeOptionalString(Json& object, const char* key) {
    Json* value = member(object, key, true);
    return value == nullptr ? std::string() : takeText(*value, key);
}

// An array of texts that may be absent or null: empty then.
std::vector<std::string> takeOptionalStrings(Json& object, const char* key) {
    Json* value = member(object, key, true);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_array()) {
        throw core::TypeMismatch(quoted(key) + " must be an array");
    }
    std::vector<std::string> texts;
    texts.reserve(value->size());
    for (Json& element : *value) {
        // Checked element by element while moving, so when a later element fails the earlier ones
        // have already been emptied.
        if (!element.is_string()) {
            throw core::TypeMismatch(quoted(key) + " must hold only strings");
        }
        texts.push_back(std::move(element.get_ref<std::string&>()));
    }
    return texts;
}

KeyedTexts takeKeyed(Json& value, const char* what) {
    requireObject(value, what);
    KeyedTexts texts;
    texts.reserve(value.size());
    // An iterator is used because a range-for over a JSON object gives values without keys. Keys
    // are const inside the object and get copied; only the texts are moved.
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!it.value().is_string()) {
            throw core::TypeMismatch(std::string(what) + " must hold only strings");
        }
        texts.emplace_back(it.key(), std::move(it.value().get_ref<std::string&>()));
    }
    return texts;
}

// Two kinds of failure come out of here: a missing or non-string member raises TypeMismatch in
// requireString, and text that does not parse as a time raises FormatError.
Instant requireTime(const Json& object, const char* key) {
    auto when = parseIsoDateTime(requireString(object, key));
    if (!when) {
        throw core::FormatError("Invalid time in a saved job.");
    }
    return *when;
}

// Amounts without a value are written as null rather than left out, so each summary has the same
// keys.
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

// No member is required: an empty object gives a default summary. A member that is present with
// the wrong type still throws.
JobLineSummary summaryFromJson(Json& value) {
    requireObject(value, "A job line's summary");
    JobLineSummary s;
    s.result = takeOptionalString(value, "result");
    s.quantity = optionalNumber(value, "quantity");
    s.unit = takeOptionalString(value, "unit");
    s.material = takeOptionalString(value, "material");
    s.packages = optionalNumber(value, "packages");
    s.weightLb = optionalNumber(value, "weightLb");
    s.costUsd = optionalNumber(value, "costUsd");
    s.endPressurePsi = optionalNumber(value, "endPressurePsi");
    s.warning = takeOptionalString(value, "warning");
    s.inputs = takeOptionalStrings(value, "inputs");
    s.formula = takeOptionalString(value, "formula");
    s.steps = takeOptionalStrings(value, "steps");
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
    // Parts stay in an array because their order is part of the line; a line without parts writes
    // an empty array.
    Json parts = Json::array();
    for (const auto& part : line.parts) {
        parts.push_back(keyedToJson(part));
    }
    object["parts"] = std::move(parts);
    object["summary"] = summaryToJson(line.summary);
    return object;
}

JobLine lineFromJson(Json& value) {
    requireObject(value, "A job line");
    JobLine line;
    line.id = takeString(value, "id");
    line.calculatorKey = takeString(value, "calculator");
    line.label = takeOptionalString(value, "label");
    line.note = takeOptionalString(value, "note");
    line.created = requireTime(value, "created");
    line.updated = requireTime(value, "updated");
    // Fields are required, so null is not treated as absent here and fails in takeKeyed as not
    // being an object. Parts and summary below pass true, and a null there leaves the line's
    // default.
    Json* fields = member(value, "fields", false);
    if (fields == nullptr) {
        throw core::TypeMismatch("Missing \"fields\"");
    }
    line.fields = takeKeyed(*fields, "A job line's fields");
    if (Json* parts = member(value, "parts", true)) {
        if (!parts->is_array()) {
            throw core::TypeMismatch("\"parts\" must be an array");
        }
        for (Json& part : *parts) {
            line.parts.push_back(takeKeyed(part, "A job line's part"));
        }
    }
    if (Json* summary = member(value, "summary", true)) {
        line.summary = summaryFromJson(*summary);
    }
    return line;
}

}  // namespace

// Lengths are compared after trimming, so " Yard A" matches "yard a ", and two blank names match
// each other. Letters outside A–Z must be identical byte for byte: "É" and "é" differ.
bool sameJobName(std::string_view a, std::string_view b) {
    a = core::trimWhiteSpace(a);
    b = core::trimWhiteSpace(b);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// Stops at the first failure, checking the job's own members before its lines and each line
// completely before the next.
void validateJob(const Job& job) {
    if (job.id.empty()) {
        throw core::ArgumentError("A job needs an id.", "id");
    }
    if (core::trimWhiteSpace(job.name).empty()) {
        throw core::ArgumentError("Enter a name for the job.", "name");
    }
    std::set<std::string_view> lineIds;
    for (const auto& line : job.lines) {
        // insert reports false for an id already in the set, so of two lines with id "a" the
        // second one fails.
        if (line.id.empty() || !lineIds.insert(line.id).second) {
            throw core::ArgumentError("Each line of a job needs an id of its own.");
        }
        const auto& s = line.summary;
        for (const auto& amount : {s.quantity, s.packages, s.weightLb, s.costUsd, s.endPressurePsi}) {
            requireFinite(amount);
        }
        requireDistinctKeys(line.fields);
        // Keys need to differ only within one map: two parts may both have a "type", and a part
        // may reuse a key of the line's fields.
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
    // A job without lines still writes an empty array, because the reader refuses a job whose
    // "lines" is missing.
    Json lines = Json::array();
    for (const auto& line : job.lines) {
        lines.push_back(lineToJson(line));
    }
    object["lines"] = std::move(lines);
    return object;
}

// Empties value as it goes, and a throw part way leaves it partly emptied, so the caller must not
// use its texts afterwards in either case.
Job jobFromJson(Json&& value) {
    requireObject(value, "A job");
    Job job;
    job.id = takeString(value, "id");
    job.name = takeString(value, "name");
    job.client = takeOptionalString(value, "client");
    job.site = takeOptionalString(value, "site");
    job.notes = takeOptionalString(value, "notes");
    job.created = requireTime(value, "created");
    job.updated = requireTime(value, "updated");
    // An absent "lines" and a null one both fail, the first as missing and the second as not an
    // array.
    Json* lines = member(value, "lines", false);
    if (lines == nullptr) {
        throw core::TypeMismatch("Missing \"lines\"");
    }
    if (!lines->is_array()) {
        throw core::TypeMismatch("\"lines\" must be an array");
    }
    job.lines.reserve(lines->size());
    for (Json& line : *lines) {
        job.lines.push_back(lineFromJson(line));
    }
    return job;
}

// The copy is needed because reading empties the tree it is given. Being a temporary, it selects
// the moving overload instead of calling this one again.
Job jobFromJson(const Json& value) {
    return jobFromJson(Json(value));
}

}  // namespace plotwright::storage
