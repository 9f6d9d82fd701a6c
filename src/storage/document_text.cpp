#include "storage/document_text.h"

#include <array>
#include <cmath>
#include <istream>
#include <streambuf>
#include <unordered_set>
#include <vector>

#include "core/errors.h"
#include "core/json_text.h"
#include "core/number_text.h"
#include "storage/document_parts.h"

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

void writeKeyed(Writer& w, const KeyedTexts& texts) {
    w.raw("{");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            w.raw(",");
        }
        w.key(texts[i].first);
        w.string(texts[i].second);
    }
    w.raw("}");
}

// Amounts were checked when the job was put; a value that is not finite would make the file
// unreadable, so it ends the save instead.
void writeAmount(Writer& w, const std::optional<double>& value) {
    if (value && !std::isfinite(*value)) {
        throw core::ArgumentError("Job amounts must be finite numbers.");
    }
    w.number(value);
}

void writeLine(Writer& w, const JobLine& line) {
    w.raw("{\"id\":");
    w.string(line.id);
    w.raw(",\"calculator\":");
    w.string(line.calculatorKey);
    w.raw(",\"label\":");
    w.string(line.label);
    w.raw(",\"note\":");
    w.string(line.note);
    w.raw(",\"created\":");
    w.string(isoUtcText(line.created));
    w.raw(",\"updated\":");
    w.string(isoUtcText(line.updated));
    w.raw(",\"fields\":");
    writeKeyed(w, line.fields);
    w.raw(",\"parts\":[");
    for (std::size_t i = 0; i < line.parts.size(); ++i) {
        if (i > 0) {
            w.raw(",");
        }
        writeKeyed(w, line.parts[i]);
    }
    const JobLineSummary& s = line.summary;
    w.raw("],\"summary\":{\"result\":");
    w.string(s.result);
    w.raw(",\"quantity\":");
    writeAmount(w, s.quantity);
    w.raw(",\"unit\":");
    w.string(s.unit);
    w.raw(",\"material\":");
    w.string(s.material);
    w.raw(",\"packages\":");
    writeAmount(w, s.packages);
    w.raw(",\"weightLb\":");
    writeAmount(w, s.weightLb);
    w.raw(",\"costUsd\":");
    writeAmount(w, s.costUsd);
    w.raw(",\"endPressurePsi\":");
    writeAmount(w, s.endPressurePsi);
    w.raw(",\"warning\":");
    w.string(s.warning);
    w.raw(",\"inputs\":");
    w.strings(s.inputs);
    w.raw(",\"formula\":");
    w.string(s.formula);
    w.raw(",\"steps\":");
    w.strings(s.steps);
    w.raw("}}");
}

void writeJob(Writer& w, const Job& job) {
    w.raw("{\"id\":");
    w.string(job.id);
    w.raw(",\"name\":");
    w.string(job.name);
    w.raw(",\"client\":");
    w.string(job.client);
    w.raw(",\"site\":");
    w.string(job.site);
    w.raw(",\"notes\":");
    w.string(job.notes);
    w.raw(",\"created\":");
    w.string(isoUtcText(job.created));
    w.raw(",\"updated\":");
    w.string(isoUtcText(job.updated));
    w.raw(",\"lines\":[");
    for (std::size_t i = 0; i < job.lines.size(); ++i) {
        if (i > 0) {
            w.raw(",");
        }
        writeLine(w, job.lines[i]);
    }
    w.raw("]}");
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
    std::size_t lines = 0;
    for (const auto& job : data.jobs()) {
        lines += job->lines.size();
    }
    out.reserve(512 + data.history().size() * 640 + data.jobs().size() * 256 + lines * 1024);
    Writer w(out);
    w.raw("{\"version\":1,\"decimals\":");
    w.raw(std::to_string(data.decimals()));
    w.raw(",\"themeName\":");
    w.string(data.themeName());
    if (data.colorScheme()) {
        w.raw(",\"colorScheme\":");
        w.string(*data.colorScheme());
    }
    if (data.unitSystem()) {
        w.raw(",\"unitSystem\":");
        w.string(*data.unitSystem());
    }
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
    // Only a document with jobs names them, so one written before jobs existed stays as it was.
    if (!data.jobs().empty() || data.currentJobId()) {
        w.raw(",\"jobs\":{\"current\":");
        if (data.currentJobId()) {
            w.string(*data.currentJobId());
        } else {
            w.raw("null");
        }
        w.raw(",\"list\":[");
        for (std::size_t i = 0; i < data.jobs().size(); ++i) {
            if (i > 0) {
                w.raw(",");
            }
            writeJob(w, *data.jobs()[i]);
        }
        w.raw("]}");
    }
    w.raw("}");
    return out;
}

namespace {

using Json = nlohmann::ordered_json;

// Builds the document while the text is parsed: history entries and presets are converted one at
// a time and their JSON dropped at once, so reading needs little beyond the document itself, and
// every object is checked for a key it names twice.
class StreamingReader : public nlohmann::json_sax<Json> {
public:
    DocumentParts parts;
    bool notAnObject = false;

    bool null() override { return scalar(Json(nullptr)); }
    bool boolean(bool value) override { return scalar(Json(value)); }
    bool number_integer(number_integer_t value) override { return scalar(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return scalar(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override {
        return scalar(Json(value));
    }
    bool string(string_t& value) override { return scalar(Json(std::move(value))); }
    bool binary(binary_t&) override { return true; }  // not produced by the JSON text reader

    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override {
        Frame& frame = frames_.back();
        // A preset map finds its repeated keys itself, without a second copy of every key.
        if (frame.role != Role::presets && !frame.seenKeys.insert(name).second) {
            throw core::FormatError(duplicateKeyMessage(name));
        }
        frame.key = std::move(name);
        return true;
    }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        throw core::FormatError("Local data is " + core::jsonErrorText(error) + ".");
    }

private:
    // What a container's values become.
    enum class Role {
        document,  // the top-level object
        history,   // the history array: each element converted
        presets,   // a preset map: each member converted
        jobs,      // the jobs object: "current" and "list"
        jobList,   // the jobs' list: each element converted
        build,     // inside a value being built as JSON
        skip,      // inside a value nobody reads (parsed, and checked for repeated keys, only)
    };
    struct Frame {
        Role role = Role::skip;
        bool object = false;
        std::string key;        // the member whose value comes next, in an object
        std::string parentKey;  // for a preset map: which one
        std::size_t count = 0;  // elements seen, in an array
        std::unordered_set<std::string> seenKeys;
        Json* built = nullptr;  // for build: the container being filled
    };

    // Where the next value goes, decided by the innermost container.
    enum class Target { document, convertedMember, historyElement, preset, jobsMember, job, build, skip };

    Target target() const {
        if (frames_.empty()) {
            return Target::document;
        }
        const Frame& frame = frames_.back();
        switch (frame.role) {
            case Role::document:
                return isConvertedMember(frame.key) ? Target::convertedMember : Target::build;
            case Role::history:
                return parts.wantsHistoryElement(frame.count) ? Target::historyElement
                                                              : Target::skip;
            case Role::presets:
                return parts.wantsPreset(frame.parentKey) ? Target::preset : Target::skip;
            case Role::jobs:
                return Target::jobsMember;
            case Role::jobList:
                return parts.wantsJob() ? Target::job : Target::skip;
            case Role::build:
                return Target::build;
            case Role::skip:
                return Target::skip;
        }
        return Target::skip;
    }

    bool scalar(Json value) {
        switch (target()) {
            case Target::document:
                notAnObject = true;
                break;
            case Target::convertedMember:
                parts.begin(frames_.back().key, value.is_null() ? DocumentParts::Kind::null
                                                                : DocumentParts::Kind::other);
                break;
            case Target::jobsMember:
                if (frames_.back().key == "current") {
                    parts.setCurrentJob(value);
                } else {
                    parts.beginJobsMember(frames_.back().key, value.is_null()
                                                                  ? DocumentParts::Kind::null
                                                                  : DocumentParts::Kind::other);
                }
                break;
            case Target::skip:
                break;
            default:
                place(std::move(value));
                finishValue();
        }
        countElement();
        return true;
    }

    bool open(bool object) {
        const Target where = target();
        countElement();
        Frame frame;
        frame.role = Role::skip;
        frame.object = object;
        switch (where) {
            case Target::document:
                // Not an object: parsed to the end all the same, so damaged text reports as
                // such before the wrong kind of value does.
                notAnObject = !object;
                frame.role = object ? Role::document : Role::skip;
                break;
            case Target::convertedMember: {
                const std::string& member = frames_.back().key;
                using Kind = DocumentParts::Kind;
                if (parts.begin(member, object ? Kind::object : Kind::array)) {
                    frame.role = member == "jobs" ? Role::jobs
                                 : object         ? Role::presets
                                                  : Role::history;
                    frame.parentKey = member;
                }
                break;
            }
            case Target::jobsMember: {
                const std::string& member = frames_.back().key;
                using Kind = DocumentParts::Kind;
                if (member == "current") {
                    parts.setCurrentJob(object ? Json::object() : Json::array());  // fails
                } else if (parts.beginJobsMember(member, object ? Kind::object : Kind::array)) {
                    frame.role = Role::jobList;
                }
                break;
            }
            case Target::skip:
                break;
            default:
                frame.role = Role::build;
                frame.built = place(object ? Json::object() : Json::array());
        }
        frames_.push_back(std::move(frame));
        return true;
    }

    bool close() {
        if (frames_.back().role == Role::history) {
            parts.storedHistoryEntries = frames_.back().count;
        }
        const bool wasBuilt = frames_.back().role == Role::build;
        frames_.pop_back();
        if (wasBuilt && (frames_.empty() || frames_.back().role != Role::build)) {
            finishValue();
        }
        return true;
    }

    // Arrays count their elements as they start, so the history knows its element's index.
    void countElement() {
        if (!frames_.empty() && !frames_.back().object) {
            ++frames_.back().count;
        }
    }

    // Puts value into the container being built, or as the root of a new value.
    Json* place(Json value) {
        if (frames_.empty() || frames_.back().role != Role::build) {
            value_ = std::move(value);
            return &value_;
        }
        Frame& parent = frames_.back();
        if (parent.object) {
            // Keys were checked for repeats already; append without the map's linear lookup.
            auto& members =
                static_cast<Json::object_t::Container&>(parent.built->get_ref<Json::object_t&>());
            members.emplace_back(parent.key, std::move(value));
            return &members.back().second;
        }
        auto& elements = parent.built->get_ref<Json::array_t&>();
        elements.push_back(std::move(value));
        return &elements.back();
    }

    // A value built from the root up is complete: hand it to its reader and drop it.
    void finishValue() {
        if (!frames_.empty() && frames_.back().role == Role::build) {
            return;  // still inside a larger value
        }
        Frame& owner = frames_.back();
        switch (owner.role) {
            case Role::document:
                parts.small[owner.key] = std::move(value_);
                break;
            case Role::history:
                parts.addHistoryElement(value_);
                break;
            case Role::presets:
                parts.addPreset(owner.parentKey, std::move(owner.key), value_);
                break;
            case Role::jobList:
                parts.addJob(std::move(value_));
                break;
            default:
                break;
        }
        value_ = Json();
    }

    std::vector<Frame> frames_;
    Json value_;  // the value being built
};

// A stream buffer over a FileReader, for the JSON parser's stream input. The reader's failures
// pass through the parser unchanged.
class ReaderBuffer : public std::streambuf {
public:
    explicit ReaderBuffer(FileReader& reader) : reader_(reader) {}

protected:
    int_type underflow() override {
        const std::size_t n = reader_.read(buffer_.data(), buffer_.size());
        if (n == 0) {
            return traits_type::eof();
        }
        setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    FileReader& reader_;
    std::array<char, 65536> buffer_{};
};

LocalData finish(StreamingReader& reader) {
    if (reader.notAnObject) {
        throw core::TypeMismatch("Local data must be a JSON object");
    }
    return assembleDocument(std::move(reader.parts));
}

}  // namespace

LocalData decodeDocument(std::string_view text) {
    StreamingReader reader;
    nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &reader);
    return finish(reader);
}

LocalData decodeDocument(FileReader& input, std::size_t* storedHistoryEntries) {
    ReaderBuffer buffer(input);
    std::istream stream(&buffer);
    StreamingReader reader;
    nlohmann::ordered_json::sax_parse(stream, &reader);
    const std::size_t stored = reader.parts.storedHistoryEntries;
    LocalData data = finish(reader);
    if (storedHistoryEntries != nullptr) {
        *storedHistoryEntries = stored;
    }
    return data;
}

}  // namespace plotwright::storage
