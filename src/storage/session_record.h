#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/file_system.h"
#include "storage/job.h"

namespace plotwright::storage {

// Where the user left off, kept beside the document so that typing never rewrites the document
// (which may hold large jobs). Losing it costs the user nothing they saved: a record that cannot
// be read is simply not restored.
inline constexpr const char* sessionFileName = "session.json";
inline constexpr const char* sessionBackupFileName = "session.backup.json";
inline constexpr const char* sessionTemporaryFileName = "session.tmp";

// The typed state of one page: its fields by key and, for a page of rows (the irrigation run's
// parts), each row's texts by key.
struct PageSession {
    KeyedTexts fields;
    std::vector<KeyedTexts> rows;

    // The text of a field; none when the page has no such field.
    std::optional<std::string> field(std::string_view key) const;
    bool operator==(const PageSession&) const = default;
};

// The main window in logical pixels: its normal (not maximised) place and size, and whether it
// was maximised.
struct WindowSession {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;

    bool operator==(const WindowSession&) const = default;
};

struct SessionRecord {
    // The shown destination: a section key, or "settings".
    std::string section;
    // Section key → the key of the calculator chosen there.
    KeyedTexts calculators;
    // Page key (a calculator key, or "basic" for the keypad) → what was typed there.
    std::vector<std::pair<std::string, PageSession>> pages;
    std::optional<WindowSession> window;

    std::optional<std::string> calculator(std::string_view sectionKey) const;
    void setCalculator(const std::string& sectionKey, const std::string& calculatorKey);
    // None when the record holds nothing for that page.
    const PageSession* page(std::string_view key) const;
    void setPage(const std::string& key, PageSession page);
    void erasePage(std::string_view key);

    bool operator==(const SessionRecord&) const = default;
};

// The record as compact JSON text.
std::string sessionText(const SessionRecord& record);
// The record a text holds; none when the text is not a session record at all. Members of the
// wrong type are left out one by one, so one damaged page costs only that page.
std::optional<SessionRecord> readSessionText(std::string_view text);

// The session record's files in the data folder, written like the document: temporary file
// flushed to the disk, previous version kept as the backup, then renamed into place.
class SessionFile {
public:
    SessionFile(std::filesystem::path directory, std::shared_ptr<FileSystem> fileSystem);

    // The main file's record, else the backup's; none when neither reads. Never raises and never
    // moves or deletes a file: a session that cannot be read is not worth a notice.
    std::optional<SessionRecord> load() const;
    // Raises FileError.
    void save(const SessionRecord& record);

private:
    std::filesystem::path directory_;
    std::shared_ptr<FileSystem> fileSystem_;
};

}  // namespace plotwright::storage
