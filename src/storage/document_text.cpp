#include "storage/document_text.h"

#include "core/errors.h"
#include "core/json_text.h"
#include "core/number_text.h"

namespace plotwright::storage {
namespace {

// Writes the document straight to text, in the key order and number forms of LocalData::toJson
// followed by core::writeJson (the tests hold the two paths to the same bytes); building the
// JSON tree first costs more than the whole write.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void raw(std::string_view text) { out_.append(text); }

    void string(std::string_view text) { core::appendJsonString(out_, text); }

    void key(std::string_view name) {
        string(name);
        out_.push_back(':');
    }

    void number(const std::optional<double>& value) {
        out_ += value ? core::plainNumberText(*value) : "null";
    }

    void strings(const std::vector<std::string>& texts) {
        out_.push_back('[');
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i > 0) {
                out_.push_back(',');
            }
            string(texts[i]);
        }
        out_.push_back(']');
    }

private:
    std::string& out_;
};

void writeIrrigationPreset(Writer& w, const IrrigationPreset& p) {
    p.validate();
    w.raw("{\"name\":");
    w.string(p.name);
    w.raw(",\"kind\":");
    w.string(p.kind);
    w.raw(",\"diameter\":");
    w.number(p.diameter);
    w.raw(",\"k\":");
    w.number(p.k);
    w.raw(",\"pressure\":");
    w.number(p.pressure);
    w.raw(",\"flow\":");
    w.number(p.flow);
    w.raw("}");
}

void writeMaterialPreset(Writer& w, const MaterialPreset& p) {
    p.validateAll();
    w.raw("{\"pricePerCubicYard\":");
    w.number(p.pricePerCubicYard);
    w.raw(",\"poundsPerCubicYard\":");
    w.number(p.poundsPerCubicYard);
    w.raw(",\"packageWeight\":");
    w.number(p.packageWeight);
    w.raw(",\"packageVolume\":");
    w.number(p.packageVolume);
    w.raw(",\"packageCoverage\":");
    w.number(p.packageCoverage);
    w.raw(",\"packagePrice\":");
    w.number(p.packagePrice);
    w.raw("}");
}

void writeEntry(Writer& w, const SavedCalculation& e) {
    w.raw("{\"id\":");
    w.string(e.id);
    w.raw(",\"when\":");
    w.string(isoUtcText(e.when));
    w.raw(",\"section\":");
    w.string(e.section);
    w.raw(",\"calculator\":");
    w.string(e.calculator);
    w.raw(",\"inputs\":");
    w.strings(e.inputs);
    w.raw(",\"result\":");
    w.string(e.result);
    w.raw(",\"formula\":");
    w.string(e.formula);
    w.raw(",\"steps\":");
    w.strings(e.steps);
    w.raw("}");
}

template <class Map, class WriteValue>
void writeMap(Writer& w, const Map& map, WriteValue writeValue) {
    w.raw("{");
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) {
            w.raw(",");
        }
        first = false;
        w.key(key);
        writeValue(w, value);
    }
    w.raw("}");
}

}  // namespace

std::string encodeDocument(const LocalData& data) {
    if (!isSupportedPrecision(data.decimals())) {
        throw core::ArgumentError("Unsupported precision", "decimals",
                                  static_cast<long long>(data.decimals()));
    }
    std::string out;
    out.reserve(512 + data.history().size() * 640);
    Writer w(out);
    w.raw("{\"version\":1,\"decimals\":");
    w.raw(std::to_string(data.decimals()));
    w.raw(",\"themeName\":");
    w.string(data.themeName());
    w.raw(",\"hiddenCalculators\":");
    w.strings(data.hiddenCalculators());
    w.raw(",\"irrigationPresets\":");
    writeMap(w, data.irrigationPresets(), writeIrrigationPreset);
    w.raw(",\"history\":[");
    for (std::size_t i = 0; i < data.history().size(); ++i) {
        if (i > 0) {
            w.raw(",");
        }
        writeEntry(w, data.history()[i]);
    }
    w.raw("],\"materialPresets\":");
    writeMap(w, data.materialPresets(), writeMaterialPreset);
    w.raw("}");
    return out;
}

LocalData decodeDocument(std::string_view text) {
    nlohmann::ordered_json value;
    try {
        value = nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        throw core::FormatError("Local data is not valid JSON (at byte " + std::to_string(e.byte) +
                                ").");
    } catch (const nlohmann::json::exception&) {
        // Numbers beyond the range of a double.
        throw core::FormatError("Local data is not valid JSON (number out of range).");
    }
    return LocalData::fromJson(value);
}

}  // namespace plotwright::storage
