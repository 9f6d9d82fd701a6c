/*
 * Holds the user's saved data as a value whose copies share their large parts. History, presets,
 * theme name, hidden calculators and jobs sit behind shared pointers to const, so copyWith copies
 * pointers and builds anew only what a change names. toJson writes the parts into one JSON object.
 * fromJson walks a parsed tree and offers each member to DocumentParts, which decides what it
 * wants, and assembleDocument then builds the result.
 */
#include "storage/local_data.h"

#include <algorithm>

#include "core/errors.h"
#include "storage/document_parts.h"
#include "storage/json_fields.h"

namespace plotwright::storage {

using Json = nlohmann::ordered_json;

bool isSupportedPrecision(long long decimals) {
    return precisionIndex(decimals) >= 0;
}

// The position in supportedPrecisions, or -1 for a value that is not there; isSupportedPrecision
// relies on that -1.
int precisionIndex(long long decimals) {
    const auto found = std::find(supportedPrecisions.begin(), supportedPrecisions.end(), decimals);
    return found == supportedPrecisions.end()
               ? -1
               : static_cast<int>(found - supportedPrecisions.begin());
}

LocalData::LocalData()
    : LocalData(History{}, MaterialPresets{}, 3, defaultThemeName, HiddenCalculators{},
                IrrigationPresets{}) {}

// Takes decimals unchecked; an unsupported value is refused only when toJson runs. Jobs start as
// an empty list rather than a null pointer, and are given later through copyWith.
LocalData::LocalData(History history, MaterialPresets materialPresets, int decimals,
                     std::string themeName, HiddenCalculators hiddenCalculators,
                     IrrigationPresets irrigationPresets)
    : history_(std::make_shared<const History>(std::move(history))),
      materialPresets_(std::make_shared<const MaterialPresets>(std::move(materialPresets))),
      decimals_(decimals),
      themeName_(std::make_shared<const std::string>(std::move(themeName))),
      hiddenCalculators_(std::make_shared<const HiddenCalculators>(std::move(hiddenCalculators))),
      irrigationPresets_(std::make_shared<const IrrigationPresets>(std::move(irrigationPresets))),
      jobs_(std::make_shared<const Jobs>()) {}

// Searches in list order and returns the first match. Each pointer is dereferenced, so the list
// must hold no null. The result shares ownership, so the job outlives this document if the caller
// keeps it.
std::shared_ptr<const Job> LocalData::findJob(const std::string& id) const {
    for (const auto& job : jobs()) {
        if (job->id == id) {
            return job;
        }
    }
    return nullptr;
}

// The copy starts out sharing everything with this object. Changes come by value so that their
// contents can be moved into the new parts.
LocalData LocalData::copyWith(Changes changes) const {
    LocalData copy = *this;
    if (changes.history) {
        // A new object replaces the pointer; the old one is not written to, because other copies
        // may still share it.
        copy.history_ = std::make_shared<const History>(std::move(*changes.history));
    }
    if (changes.materialPresets) {
        copy.materialPresets_ =
            std::make_shared<const MaterialPresets>(std::move(*changes.materialPresets));
    }
    if (changes.decimals) {
        copy.decimals_ = *changes.decimals;
    }
    if (changes.themeName) {
        copy.themeName_ = std::make_shared<const std::string>(std::move(*changes.themeName));
    }
    if (changes.hiddenCalculators) {
        copy.hiddenCalculators_ =
            std::make_shared<const HiddenCalculators>(std::move(*changes.hiddenCalculators));
    }
    if (changes.irrigationPresets) {
        copy.irrigationPresets_ =
            std::make_shared<const IrrigationPresets>(std::move(*changes.irrigationPresets));
    }
    // An empty value means no change, so copyWith can set a colour scheme but not clear one. The
    // unit system below works the same way.
    if (changes.colorScheme) {
        copy.colorScheme_ = std::move(changes.colorScheme);
    }
    if (changes.jobs) {
        copy.jobs_ = std::make_shared<const Jobs>(std::move(*changes.jobs));
    }
    if (changes.currentJobId) {
        copy.currentJobId_ = std::move(*changes.currentJobId);
    }
    if (changes.unitSystem) {
        copy.unitSystem_ = std::move(changes.unitSystem);
    }
    return copy;
}

// Anything other than the metric name, an absent value included, counts as US customary. The
// stored text itself is kept, and toJson writes it back as it is.
core::UnitSystem LocalData::units() const {
    return unitSystem_ == metricUnitSystem ? core::UnitSystem::metric
                                           : core::UnitSystem::usCustomary;
}

// The cheap comparison of decimals comes first and can end the chain early. Jobs go through
// sameJobs because comparing the vectors directly would compare addresses, not contents.
bool LocalData::operator==(const LocalData& other) const {
    return decimals_ == other.decimals_ && themeName() == other.themeName() &&
           hiddenCalculators() == other.hiddenCalculators() && history() == other.history() &&
           materialPresets() == other.materialPresets() &&
           irrigationPresets() == other.irrigationPresets() && colorScheme_ == other.colorScheme_ &&
           currentJobId_ == other.currentJobId_ && sameJobs(jobs(), other.jobs()) &&
           unitSystem_ == other.unitSystem_;
}

namespace {

// Strings, numbers and booleans all come out as other.
DocumentParts::Kind kindOf(const Json& member) {
    using Kind = DocumentParts::Kind;
    return member.is_array()    ? Kind::array
           : member.is_object() ? Kind::object
           : member.is_null()   ? Kind::null
                                : Kind::other;
}

// The members of the "jobs" object, as the streaming reader takes them.
void readJobs(DocumentParts& parts, const Json& jobs) {
    for (auto it = jobs.begin(); it != jobs.end(); ++it) {
        // "current" is passed on whatever its type. Any other key goes to beginJobsMember with its
        // kind, and its elements are read only if that accepts it.
        if (it.key() == "current") {
            parts.setCurrentJob(it.value());
        } else if (parts.beginJobsMember(it.key(), kindOf(it.value()))) {
            for (const Json& job : it.value()) {
                // Asked before each job, so no further job is copied once parts wants no more.
                if (!parts.wantsJob()) {
                    break;
                }
                // The tree is const here, so the job is copied to give addJob a value of its own.
                parts.addJob(Json(job));
            }
        }
    }
}

}  // namespace

LocalData LocalData::fromJson(const Json& value) {
    json_fields::requireObject(value, "Local data");
    DocumentParts parts;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        const Json& member = it.value();
        // Members that need no conversion are copied unchanged into small, for assembleDocument to
        // read.
        if (!isConvertedMember(key)) {
            parts.small[key] = member;
            continue;
        }
        using Kind = DocumentParts::Kind;
        const Kind kind = kindOf(member);
        // A refused member is skipped whole, and the loop goes on with the next key.
        if (!parts.begin(key, kind)) {
            continue;
        }
        if (key == "jobs") {
            readJobs(parts, member);
        } else if (kind == Kind::array) {
            // The size is tested first, so wantsHistoryElement is asked only about elements that
            // exist, and a refusal ends the reading of the array.
            for (std::size_t i = 0; i < member.size() && parts.wantsHistoryElement(i); ++i) {
                parts.addHistoryElement(member[i]);
            }
        } else {
            // What remains is read as presets by key; passing the member's name along tells
            // addPreset which collection is meant.
            for (auto preset = member.begin(); preset != member.end(); ++preset) {
                parts.addPreset(key, preset.key(), preset.value());
            }
        }
    }
    return assembleDocument(std::move(parts));
}

Json LocalData::toJson() const {
    // Checked before anything is built, so an unsupported precision yields an exception and no
    // partial document.
    if (!isSupportedPrecision(decimals_)) {
        throw core::ArgumentError("Unsupported precision", "decimals",
                                  static_cast<long long>(decimals_));
    }
    Json object = Json::object();
    object["version"] = 1;
    object["decimals"] = decimals_;
    object["themeName"] = themeName();
    // Written only when set, as is the unit system, so a choice that was not made is not saved as
    // if it had been.
    if (colorScheme_) {
        object["colorScheme"] = *colorScheme_;
    }
    if (unitSystem_) {
        object["unitSystem"] = *unitSystem_;
    }
    object["hiddenCalculators"] = hiddenCalculators();

    Json irrigation = Json::object();
    for (const auto& [key, preset] : irrigationPresets()) {
        irrigation[key] = preset.toJson();
    }
    object["irrigationPresets"] = std::move(irrigation);

    Json entries = Json::array();
    for (const auto& entry : history()) {
        entries.push_back(entry.toJson());
    }
    object["history"] = std::move(entries);

    Json materials = Json::object();
    for (const auto& [key, preset] : materialPresets()) {
        materials[key] = preset.toJson();
    }
    object["materialPresets"] = std::move(materials);

    // Only a document with jobs names them, so one written before jobs existed stays as it was.
    if (!jobs().empty() || currentJobId_) {
        // A current job id without any jobs also leads here and writes an empty list beside the
        // id.
        Json list = Json::array();
        for (const auto& job : jobs()) {
            list.push_back(jobToJson(*job));
        }
        // nlohmann turns a braced list of pairs that each start with a string into an object, so
        // this gives "current" and "list" as members. With no current job, "current" is null.
        object["jobs"] = {{"current", currentJobId_ ? Json(*currentJobId_) : Json(nullptr)},
                          {"list", std::move(list)}};
    }
    return object;
}

}  // namespace plotwright::storage
