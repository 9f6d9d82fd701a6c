#include "storage/local_data.h"

#include <algorithm>

#include "core/errors.h"
#include "storage/json_fields.h"

namespace plotwright::storage {

using Json = nlohmann::ordered_json;

bool isSupportedPrecision(long long decimals) {
    return precisionIndex(decimals) >= 0;
}

int precisionIndex(long long decimals) {
    const auto found = std::find(supportedPrecisions.begin(), supportedPrecisions.end(), decimals);
    return found == supportedPrecisions.end()
               ? -1
               : static_cast<int>(found - supportedPrecisions.begin());
}

LocalData::LocalData()
    : LocalData(History{}, MaterialPresets{}, 3, defaultThemeName, HiddenCalculators{},
                IrrigationPresets{}) {}

LocalData::LocalData(History history, MaterialPresets materialPresets, int decimals,
                     std::string themeName, HiddenCalculators hiddenCalculators,
                     IrrigationPresets irrigationPresets)
    : history_(std::make_shared<const History>(std::move(history))),
      materialPresets_(std::make_shared<const MaterialPresets>(std::move(materialPresets))),
      decimals_(decimals),
      themeName_(std::make_shared<const std::string>(std::move(themeName))),
      hiddenCalculators_(std::make_shared<const HiddenCalculators>(std::move(hiddenCalculators))),
      irrigationPresets_(std::make_shared<const IrrigationPresets>(std::move(irrigationPresets))) {}

LocalData LocalData::copyWith(Changes changes) const {
    LocalData copy = *this;
    if (changes.history) {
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
    return copy;
}

bool LocalData::operator==(const LocalData& other) const {
    return decimals_ == other.decimals_ && themeName() == other.themeName() &&
           hiddenCalculators() == other.hiddenCalculators() && history() == other.history() &&
           materialPresets() == other.materialPresets() &&
           irrigationPresets() == other.irrigationPresets();
}

namespace {

// Absent or null: false; otherwise the member must be of the given kind.
const Json* optionalMember(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

template <class Preset>
OrderedMap<Preset> readPresets(const Json& value, const char* key) {
    if (!value.is_object()) {
        throw core::TypeMismatch(std::string("\"") + key + "\" must be an object");
    }
    OrderedMap<Preset> presets;
    for (auto it = value.begin(); it != value.end(); ++it) {
        presets.insertOrAssign(it.key(), Preset::fromJson(it.value()));
    }
    return presets;
}

}  // namespace

LocalData LocalData::fromJson(const Json& value) {
    json_fields::requireObject(value, "Local data");

    auto version = value.find("version");
    if (version == value.end() || !version->is_number() || version->get<double>() != 1.0) {
        throw core::FormatError("Unsupported local data format.");
    }

    auto decimalsMember = value.find("decimals");
    if (decimalsMember == value.end() || !decimalsMember->is_number_integer()) {
        throw core::TypeMismatch("\"decimals\" must be an integer");
    }
    const bool supported = decimalsMember->is_number_unsigned()
                               ? decimalsMember->get<std::uint64_t>() <= 6 &&
                                     isSupportedPrecision(decimalsMember->get<long long>())
                               : isSupportedPrecision(decimalsMember->get<long long>());
    if (!supported) {
        throw core::FormatError("Invalid saved decimal precision.");
    }
    const int decimals = decimalsMember->get<int>();

    const Json& historyValue = json_fields::requireMember(value, "history");
    if (!historyValue.is_array()) {
        throw core::TypeMismatch("\"history\" must be an array");
    }
    History history;
    const std::size_t count = std::min(historyValue.size(), historyLimit);
    history.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        history.push_back(SavedCalculation::fromJson(historyValue[i]));
    }

    MaterialPresets materialPresets = readPresets<MaterialPreset>(
        json_fields::requireMember(value, "materialPresets"), "materialPresets");

    IrrigationPresets irrigationPresets;
    if (const Json* member = optionalMember(value, "irrigationPresets")) {
        irrigationPresets = readPresets<IrrigationPreset>(*member, "irrigationPresets");
    }

    std::string themeName = defaultThemeName;
    if (const Json* member = optionalMember(value, "themeName")) {
        if (!member->is_string()) {
            throw core::TypeMismatch("\"themeName\" must be a string");
        }
        themeName = member->get_ref<const std::string&>();
    }

    HiddenCalculators hidden;
    if (optionalMember(value, "hiddenCalculators")) {
        hidden = json_fields::requireStringArray(value, "hiddenCalculators");
    }

    return LocalData(std::move(history), std::move(materialPresets), decimals, std::move(themeName),
                     std::move(hidden), std::move(irrigationPresets));
}

Json LocalData::toJson() const {
    if (!isSupportedPrecision(decimals_)) {
        throw core::ArgumentError("Unsupported precision", "decimals",
                                  static_cast<long long>(decimals_));
    }
    Json object = Json::object();
    object["version"] = 1;
    object["decimals"] = decimals_;
    object["themeName"] = themeName();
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
    return object;
}

}  // namespace plotwright::storage
