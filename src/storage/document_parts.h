#pragma once

#include <exception>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "storage/local_data.h"

namespace plotwright::storage {

// One of the document's three large members, converted element by element while it was read.
// Holds the first failure instead of raising it, so the document's failures are reported in the
// reading order whatever order the members stood in the text.
template <class Value>
struct DocumentPart {
    bool present = false;  // the key was in the document (null counts)
    bool null = false;
    Value value{};
    std::exception_ptr failure;

    void fail(std::exception_ptr error) {
        if (!failure) {
            failure = std::move(error);
        }
    }
};

// The top-level members of a document as read: the small ones as JSON, the history and the
// preset maps already converted. The reader that streams a document's text and the reader of a
// JSON tree both produce it, so both report the same first failure.
struct DocumentParts {
    nlohmann::ordered_json small = nlohmann::ordered_json::object();
    DocumentPart<LocalData::History> history;
    DocumentPart<LocalData::MaterialPresets> materialPresets;
    DocumentPart<LocalData::IrrigationPresets> irrigationPresets;
    // The "jobs" member: its "list" converted job by job, and its "current" as read.
    DocumentPart<Jobs> jobs;
    std::optional<std::string> currentJobId;
    // Elements of the stored history array, also those beyond historyLimit that were not read.
    std::size_t storedHistoryEntries = 0;

    // A converted member begins, its value being an array, an object, null or another kind.
    // True when its elements follow and are wanted.
    enum class Kind { array, object, null, other };
    bool begin(std::string_view key, Kind kind);
    // Whether the reader should build the next history element at all: only the first
    // historyLimit are read, and none after a failure.
    bool wantsHistoryElement(std::size_t index) const;
    void addHistoryElement(const nlohmann::ordered_json& element);
    // A preset of the map named mapKey; a key the map already holds fails the map.
    bool wantsPreset(std::string_view mapKey) const;
    void addPreset(std::string_view mapKey, std::string key, const nlohmann::ordered_json& value);
    // A member of the "jobs" object begins: "list" (true when its jobs follow) or anything else,
    // which is not read. "current" arrives whole through setCurrentJob.
    bool beginJobsMember(std::string_view key, Kind kind);
    void setCurrentJob(const nlohmann::ordered_json& value);
    // Whether the reader should build the next job: none after a failure.
    bool wantsJob() const { return !jobs.failure; }
    // Takes the job's texts out of value.
    void addJob(nlohmann::ordered_json&& value);
};

// Members whose values are converted into DocumentParts as they are read, not kept as JSON.
bool isConvertedMember(std::string_view key);

// The document, checked in reading order: version, decimals, history, material presets,
// irrigation presets, theme name, colour scheme, hidden calculators, jobs. Raises the first
// failure. A current job that names no job in the list reads as none.
LocalData assembleDocument(DocumentParts parts);

// The message of a key that appears twice in one object; no document this program writes
// does that, so such a text is taken as damaged.
std::string duplicateKeyMessage(std::string_view key);

}  // namespace plotwright::storage
