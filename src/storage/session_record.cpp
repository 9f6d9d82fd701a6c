/*
 * Converts a session record to JSON text and back, and keeps that text in a main file with a
 * backup. Saving builds the text first and then replaces the files; loading tries the main file,
 * then the backup, and returns the first record that reads. A wrong root or version rejects the
 * whole text, while damage further down costs only the member concerned. Keyed lists are searched
 * from the front, and the setters replace an existing key instead of adding a second one.
 */
#include "storage/session_record.h"

#include <algorithm>
#include <exception>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/json_text.h"
#include "storage/local_store.h"

namespace plotwright::storage {

namespace {

using Json = nlohmann::ordered_json;

// readRecord accepts exactly this number, so raising it makes sessions written with the earlier
// number count as unreadable.
constexpr int sessionVersion = 1;
// A session record is a few kilobytes; anything much larger is not one, and is not read whole.
constexpr std::size_t maxSessionBytes = 4u << 20;
// Coordinates beyond this are no screen's.
constexpr long long maxCoordinate = 1'000'000;

// Pairs is deduced as const or non-const, so the getters receive a read-only iterator and the
// setters one they can write through. The first match wins.
template <class Pairs>
auto findKey(Pairs& pairs, std::string_view key) {
    return std::find_if(pairs.begin(), pairs.end(),
                        [key](const auto& pair) { return pair.first == key; });
}

// If a key occurred twice, the later text would overwrite the earlier one here, whereas findKey
// returns the first; the two agree only while keys are unique.
Json textsObject(const KeyedTexts& texts) {
    Json object = Json::object();
    for (const auto& [key, text] : texts) {
        object[key] = text;
    }
    return object;
}

// The string members of an object; other members are left out.
KeyedTexts readTexts(const Json& value) {
    KeyedTexts texts;
    if (!value.is_object()) {
        return texts;
    }
    for (const auto& [key, text] : value.items()) {
        if (text.is_string()) {
            texts.emplace_back(key, text.get<std::string>());
        }
    }
    return texts;
}

// None for a missing key, a value that is not an integer (800.0 counts as a fraction, not an
// integer) or one outside the coordinate range.
std::optional<int> readCoordinate(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    // The range is tested on the wide type before narrowing, so the cast to int below cannot
    // change the value.
    const auto value = found->get<long long>();
    if (value < -maxCoordinate || value > maxCoordinate) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<WindowSession> readWindow(const Json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto x = readCoordinate(value, "x");
    const auto y = readCoordinate(value, "y");
    const auto width = readCoordinate(value, "width");
    const auto height = readCoordinate(value, "height");
    // One unusable number drops the whole window, since a partial rectangle cannot be restored. x
    // and y may be negative, but width and height must be at least 1.
    if (!x || !y || !width || !height || *width <= 0 || *height <= 0) {
        return std::nullopt;
    }
    const auto maximized = value.find("maximized");
    // A missing or non-boolean "maximized" counts as false and does not cost the place and size
    // read above.
    return WindowSession{
        *x, *y, *width, *height,
        maximized != value.end() && maximized->is_boolean() && maximized->get<bool>()};
}

std::optional<SessionRecord> readRecord(const Json& root) {
    if (!root.is_object()) {
        return std::nullopt;
    }
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() ||
        version->get<long long>() != sessionVersion) {
        return std::nullopt;
    }
    SessionRecord record;
    if (const auto section = root.find("section"); section != root.end() && section->is_string()) {
        record.section = section->get<std::string>();
    }
    if (const auto calculators = root.find("calculators"); calculators != root.end()) {
        record.calculators = readTexts(*calculators);
    }
    if (const auto pages = root.find("pages"); pages != root.end() && pages->is_object()) {
        for (const auto& [key, value] : pages->items()) {
            // Skips only this page; the ones before and after it are still read.
            if (!value.is_object()) {
                continue;
            }
            PageSession page;
            if (const auto fields = value.find("fields"); fields != value.end()) {
                page.fields = readTexts(*fields);
            }
            if (const auto rows = value.find("rows"); rows != value.end() && rows->is_array()) {
                for (const auto& row : *rows) {
                    // A row that is not an object is left out and later rows move up: [{...}, 5,
                    // {...}] gives two rows. An empty object stays as an empty row, which keeps
                    // the row count.
                    if (row.is_object()) {
                        page.rows.push_back(readTexts(row));
                    }
                }
            }
            record.pages.emplace_back(key, std::move(page));
        }
    }
    if (const auto window = root.find("window"); window != root.end()) {
        record.window = readWindow(*window);
    }
    return record;
}

}  // namespace

std::optional<std::string> PageSession::field(std::string_view key) const {
    const auto found = findKey(fields, key);
    return found == fields.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::optional<std::string> SessionRecord::calculator(std::string_view sectionKey) const {
    const auto found = findKey(calculators, sectionKey);
    return found == calculators.end() ? std::nullopt : std::optional<std::string>(found->second);
}

void SessionRecord::setCalculator(const std::string& sectionKey, const std::string& calculatorKey) {
    if (const auto found = findKey(calculators, sectionKey); found != calculators.end()) {
        found->second = calculatorKey;
    } else {
        calculators.emplace_back(sectionKey, calculatorKey);
    }
}

// The pointer leads into the pages vector, so it holds only until a page is added or erased.
const PageSession* SessionRecord::page(std::string_view key) const {
    const auto found = findKey(pages, key);
    return found == pages.end() ? nullptr : &found->second;
}

void SessionRecord::setPage(const std::string& key, PageSession page) {
    if (const auto found = findKey(pages, key); found != pages.end()) {
        // Replacing in place keeps the page's position, and with it the order of pages in the
        // saved text.
        found->second = std::move(page);
    } else {
        pages.emplace_back(key, std::move(page));
    }
}

// An unknown key is not an error; the record then stays as it is.
void SessionRecord::erasePage(std::string_view key) {
    if (const auto found = findKey(pages, key); found != pages.end()) {
        pages.erase(found);
    }
}

std::string sessionText(const SessionRecord& record) {
    Json root = Json::object();
    root["version"] = sessionVersion;
    root["section"] = record.section;
    root["calculators"] = textsObject(record.calculators);
    Json pages = Json::object();
    for (const auto& [key, page] : record.pages) {
        Json rows = Json::array();
        for (const auto& row : page.rows) {
            rows.push_back(textsObject(row));
        }
        // Each inner list is a pair that begins with a string, so the JSON library builds an
        // object here and not an array.
        pages[key] = Json{{"fields", textsObject(page.fields)}, {"rows", std::move(rows)}};
    }
    root["pages"] = std::move(pages);
    // Without a window the key is left out altogether, which readRecord turns back into none.
    if (record.window) {
        const WindowSession& window = *record.window;
        root["window"] = Json{{"x", window.x},
                              {"y", window.y},
                              {"width", window.width},
                              {"height", window.height},
                              {"maximized", window.maximized}};
    }
    return core::writeJson(root);
}

std::optional<SessionRecord> readSessionText(std::string_view text) {
    // Checked before parsing, so an oversized text costs no parse. A text of exactly the limit is
    // still accepted.
    if (text.size() > maxSessionBytes) {
        return std::nullopt;
    }
    // With exceptions off, malformed JSON comes back as a discarded value, which is tested next.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        return std::nullopt;
    }
    return readRecord(root);
}

// The file system is shared with the caller and is used without a null check, so it must not be
// null.
SessionFile::SessionFile(std::filesystem::path directory, std::shared_ptr<FileSystem> fileSystem)
    : directory_(std::move(directory)), fileSystem_(std::move(fileSystem)) {}

std::optional<SessionRecord> SessionFile::load() const {
    for (const char* name : {sessionFileName, sessionBackupFileName}) {
        // The try block sits inside the loop, so a main file that fails to open or read still
        // leads on to the backup. Outside the loop, the first failure would end the search.
        try {
            const auto path = directory_ / name;
            if (!fileSystem_->exists(path)) {
                continue;
            }
            // Read piece by piece, so a huge stray file is given up on early.
            const auto reader = fileSystem_->openForReading(path);
            std::string text;
            char buffer[16384];
            // The text may pass the limit by at most one buffer before the loop stops.
            // readSessionText then refuses it for its size, so a text cut off here is never parsed
            // as if it were complete.
            while (text.size() <= maxSessionBytes) {
                const std::size_t n = reader->read(buffer, sizeof buffer);
                if (n == 0) {
                    break;
                }
                text.append(buffer, n);
            }
            if (auto record = readSessionText(text)) {
                return record;
            }
        } catch (const std::exception&) {
            // Unreadable: the backup, or nothing.
        }
    }
    return std::nullopt;
}

void SessionFile::save(const SessionRecord& record) {
    // The text is complete before any file is touched, so a failure while building it leaves the
    // stored session as it was.
    const std::string text = sessionText(record);
    fileSystem_->createDirectories(directory_);
    writeReplacing(*fileSystem_, directory_,
                   {directory_ / sessionTemporaryFileName, directory_ / sessionFileName,
                    directory_ / sessionBackupFileName},
                   text);
}

}  // namespace plotwright::storage
