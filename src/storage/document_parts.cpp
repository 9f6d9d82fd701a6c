/*
 * Turns the members of a saved document, as a reader meets them, into one LocalData. For a
 * converted member the reader calls begin, then asks the matching wants function before handing
 * over each element; the other members collect in small as JSON. Each element is converted on
 * arrival, and a conversion failure is stored in its part, which turns later elements away.
 * assembleDocument comes last: it takes the parts over, checks the small members and throws a
 * stored failure when that part's turn comes.
 */
#include "storage/document_parts.h"

#include <algorithm>

#include "core/errors.h"
#include "storage/json_fields.h"

namespace plotwright::storage {

using Json = nlohmann::ordered_json;

// These keys must match the ones begin handles. A key added only here would land in begin's last
// branch and be read as irrigation presets.
bool isConvertedMember(std::string_view key) {
    return key == "history" || key == "materialPresets" || key == "irrigationPresets" ||
           key == "jobs";
}

std::string duplicateKeyMessage(std::string_view key) {
    std::string message = "Local data names \"";
    message.append(key).append("\" twice in one object.");
    return message;
}

namespace {

// Absent or null: nullptr.
const Json* optionalMember(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    // Points into object, so it is valid only while object lives and is not changed.
    return &*it;
}

// Moves the value out, so call it once per part. A part that was present but null, where null is
// allowed, has no failure and gives its empty value.
template <class Value>
Value required(DocumentPart<Value>& part, const char* key) {
    if (!part.present) {
        throw core::TypeMismatch(std::string("Missing \"") + key + "\"");
    }
    if (part.failure) {
        std::rethrow_exception(part.failure);
    }
    return std::move(part.value);
}

// Runs convert, keeping a reading failure for later; anything else (out of memory) propagates.
template <class Value, class Convert>
void converting(DocumentPart<Value>& part, Convert convert) {
    try {
        convert();
    } catch (const core::FormatError&) {
        // current_exception keeps the concrete type, so required later rethrows the same error the
        // conversion raised.
        part.fail(std::current_exception());
    } catch (const core::TypeMismatch&) {
        part.fail(std::current_exception());
    } catch (const core::ArgumentError&) {
        part.fail(std::current_exception());
    }
}

template <class Value>
bool beginPart(DocumentPart<Value>& part, std::string_view key, DocumentParts::Kind kind,
               DocumentParts::Kind wanted, bool nullIsAbsent) {
    part.present = true;
    part.null = kind == DocumentParts::Kind::null;
    // A permitted null returns false without a failure: "jobs": null reads as no jobs, while
    // "history": null fails with "must be an array".
    if (kind == wanted || (part.null && nullIsAbsent)) {
        return kind == wanted;
    }
    const char* shape = wanted == DocumentParts::Kind::array ? "an array" : "an object";
    part.fail(std::make_exception_ptr(
        core::TypeMismatch("\"" + std::string(key) + "\" must be " + shape)));
    return false;
}

template <class Preset>
void addTo(DocumentPart<OrderedMap<Preset>>& part, std::string key, const Json& value) {
    // The value is converted before the key is looked up, so a repeated key with a malformed value
    // reports the malformed value. The duplicate error is thrown inside converting so that it is
    // stored like the others.
    converting(part, [&] {
        Preset preset = Preset::fromJson(value);
        if (!part.value.insertNew(key, std::move(preset))) {
            throw core::FormatError(duplicateKeyMessage(key));
        }
    });
}

}  // namespace

bool DocumentParts::begin(std::string_view key, Kind kind) {
    if (key == "history") {
        return beginPart(history, key, kind, Kind::array, false);
    }
    if (key == "materialPresets") {
        return beginPart(materialPresets, key, kind, Kind::object, false);
    }
    if (key == "jobs") {
        return beginPart(jobs, key, kind, Kind::object, true);
    }
    // Every remaining key ends up here, so callers must test isConvertedMember first.
    return beginPart(irrigationPresets, key, kind, Kind::object, true);
}

bool DocumentParts::wantsHistoryElement(std::size_t index) const {
    // The index counts from zero, so it equals the number of elements already met, skipped ones
    // included.
    return index < historyLimit && !history.failure;
}

void DocumentParts::addHistoryElement(const Json& element) {
    converting(history, [&] { history.value.push_back(SavedCalculation::fromJson(element)); });
}

bool DocumentParts::wantsPreset(std::string_view mapKey) const {
    return mapKey == "materialPresets" ? !materialPresets.failure : !irrigationPresets.failure;
}

void DocumentParts::addPreset(std::string_view mapKey, std::string key, const Json& value) {
    if (mapKey == "materialPresets") {
        addTo(materialPresets, std::move(key), value);
    } else {
        addTo(irrigationPresets, std::move(key), value);
    }
}

bool DocumentParts::beginJobsMember(std::string_view key, Kind kind) {
    if (key != "list") {
        return false;
    }
    if (kind == Kind::array) {
        return !jobs.failure;
    }
    // A null list counts as absent and leaves the jobs empty without a failure.
    if (kind == Kind::null) {
        return false;
    }
    jobs.fail(std::make_exception_ptr(core::TypeMismatch("\"list\" of \"jobs\" must be an array")));
    return false;
}

void DocumentParts::setCurrentJob(const Json& value) {
    if (value.is_string()) {
        // Only stored here, because "current" may come before "list" in the text; assembleDocument
        // matches it against the jobs.
        currentJobId = value.get_ref<const std::string&>();
    } else if (!value.is_null()) {
        jobs.fail(std::make_exception_ptr(
            core::TypeMismatch("\"current\" of \"jobs\" must be a string or null")));
    }
}

void DocumentParts::addJob(Json&& value) {
    converting(jobs, [&] {
        jobs.value.push_back(std::make_shared<const Job>(jobFromJson(std::move(value))));
    });
}

LocalData assembleDocument(DocumentParts parts) {
    const Json& value = parts.small;

    auto version = value.find("version");
    // Compared as a double, so both 1 and 1.0 are accepted.
    if (version == value.end() || !version->is_number() || version->get<double>() != 1.0) {
        throw core::FormatError("Unsupported local data format.");
    }

    auto decimalsMember = value.find("decimals");
    if (decimalsMember == value.end() || !decimalsMember->is_number_integer()) {
        throw core::TypeMismatch("\"decimals\" must be an integer");
    }
    // The unsigned value is bounded before it is narrowed: 18446744073709551615 would turn into -1
    // as a long long, so the precision check would see a different number from the one stored.
    const bool supported = decimalsMember->is_number_unsigned()
                               ? decimalsMember->get<std::uint64_t>() <= 6 &&
                                     isSupportedPrecision(decimalsMember->get<long long>())
                               : isSupportedPrecision(decimalsMember->get<long long>());
    if (!supported) {
        throw core::FormatError("Invalid saved decimal precision.");
    }
    const int decimals = decimalsMember->get<int>();

    // The order of these calls decides which error is reported: if both history and
    // materialPresets failed, history's is thrown, even when the presets came first in the text.
    LocalData::History history = required(parts.history, "history");
    LocalData::MaterialPresets materialPresets = required(parts.materialPresets, "materialPresets");
    LocalData::IrrigationPresets irrigationPresets;
    // required throws for an absent part, so this test is what makes the member optional; without
    // it the map stays empty.
    if (parts.irrigationPresets.present) {
        irrigationPresets = required(parts.irrigationPresets, "irrigationPresets");
    }

    std::string themeName = defaultThemeName;
    if (const Json* member = optionalMember(value, "themeName")) {
        if (!member->is_string()) {
            throw core::TypeMismatch("\"themeName\" must be a string");
        }
        themeName = member->get_ref<const std::string&>();
    }

    // Stays unset when absent or null, and encodeDocument then leaves the key out again.
    std::optional<std::string> colorScheme;
    if (const Json* member = optionalMember(value, "colorScheme")) {
        if (!member->is_string()) {
            throw core::TypeMismatch("\"colorScheme\" must be a string");
        }
        colorScheme = member->get_ref<const std::string&>();
    }

    std::optional<std::string> unitSystem;
    if (const Json* member = optionalMember(value, "unitSystem")) {
        if (!member->is_string()) {
            throw core::TypeMismatch("\"unitSystem\" must be a string");
        }
        unitSystem = member->get_ref<const std::string&>();
    }

    LocalData::HiddenCalculators hidden;
    if (optionalMember(value, "hiddenCalculators")) {
        hidden = json_fields::requireStringArray(value, "hiddenCalculators");
    }

    Jobs jobs;
    if (parts.jobs.present) {
        jobs = required(parts.jobs, "jobs");
    }
    LocalData::Changes changes{.colorScheme = std::move(colorScheme),
                               .unitSystem = std::move(unitSystem)};
    // Must run before jobs is moved into changes below, since it searches that list.
    const bool currentFound =
        parts.currentJobId && std::any_of(jobs.begin(), jobs.end(), [&](const auto& job) {
            return job->id == *parts.currentJobId;
        });
    if (currentFound) {
        changes.currentJobId.emplace(std::move(parts.currentJobId));
    }
    if (!jobs.empty()) {
        changes.jobs = std::move(jobs);
    }
    return LocalData(std::move(history), std::move(materialPresets), decimals, std::move(themeName),
                     std::move(hidden), std::move(irrigationPresets))
        .copyWith(std::move(changes));
}

}  // namespace plotwright::storage
