#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "storage/file_system.h"
#include "storage/local_data.h"
#include "storage/time_text.h"

namespace plotwright::storage {

inline constexpr const char* activeFileName = "state_v1.json";
inline constexpr const char* backupFileName = "state_v1.backup.json";
inline constexpr const char* temporaryFileName = "state_v1.tmp";

// Keeps the document in one folder: the main file, the previous version as a backup, a
// temporary file while saving, and unreadable main files set aside as corrupt copies.
// Synchronous; the controller runs it on its worker, one load or save at a time.
class LocalStore {
public:
    using Clock = std::function<Instant()>;

    LocalStore(std::filesystem::path directory, std::shared_ptr<FileSystem> fileSystem,
               Clock clock);

    // The store of the application's data folder, on the platform file system and clock.
    // Neither creates nor examines the folder. Raises when the folder cannot be located.
    static std::unique_ptr<LocalStore> openForApp();

    const std::filesystem::path& directory() const { return directory_; }
    std::filesystem::path activePath() const;
    std::filesystem::path backupPath() const;
    std::filesystem::path temporaryPath() const;
    // "state_v1_corrupt_{micros}.json" in the folder.
    std::filesystem::path corruptPath(long long micros) const;
    // "state_v1_trimmed_{micros}.json" in the folder.
    std::filesystem::path trimmedPath(long long micros) const;

    // The document: the default when neither file exists; else the main file; else, when the
    // backup reads, the main file is set aside as a corrupt copy and the backup becomes the
    // main file (restoredFromBackup() is then true). Raises the reading or renaming failure; a
    // main file that cannot be opened for lack of rights is not damaged and stays where it is.
    LocalData load();

    // Writes the document: folder, temporary file (flushed), old main file to backup,
    // temporary to main, folder flushed. A failed write removes the temporary file; a failed
    // final rename puts the backup back as the main file. When the loaded main file held more
    // history entries than a document keeps, the first save first keeps that file as it is, as
    // a trimmed copy, so nothing that could be read is lost.
    void save(const LocalData& data);

    bool restoredFromBackup() const { return restoredFromBackup_; }
    // Where the last load set an unreadable main file aside; none when it set nothing aside.
    const std::optional<std::filesystem::path>& setAsidePath() const { return setAsidePath_; }
    // How many history entries the file the last load read holds (more than the document when
    // it held over historyLimit).
    std::size_t storedHistoryEntries() const { return storedHistoryEntries_; }
    // The trimmed copy the last save kept; none when it kept none.
    const std::optional<std::filesystem::path>& trimmedCopyPath() const { return trimmedCopyPath_; }

    // What load would return, without changing any file: the main file, or the backup when
    // the main file is missing or unreadable. Raises like load when neither reads. Safe beside
    // another program's saves: a main file that is between a save's renames is not missing.
    struct Snapshot {
        LocalData data;
        bool fromBackup = false;
        std::optional<std::string> activeError;  // why the main file was not used
    };
    Snapshot read() const;

private:
    Snapshot readOnce() const;
    LocalData readDocument(const std::filesystem::path& path,
                           std::size_t* storedHistoryEntries = nullptr) const;
    // The main file's document; a missing main file is the format error "Active file missing".
    LocalData readActive(bool activeExists, std::size_t* storedHistoryEntries = nullptr) const;
    // A name in the folder, "{stem}{micros}.json", that nothing uses yet.
    std::filesystem::path unusedName(const char* stem) const;
    // Copies the main file as it is to a new trimmed copy: through the temporary file, so the
    // copy's name only ever holds the whole file.
    void keepTrimmedCopy();

    std::filesystem::path directory_;
    std::shared_ptr<FileSystem> fileSystem_;
    Clock clock_;
    bool restoredFromBackup_ = false;
    std::optional<std::filesystem::path> setAsidePath_;
    std::size_t storedHistoryEntries_ = 0;
    bool keepBeforeTrimming_ = false;  // the main file holds entries the next save drops
    std::optional<std::filesystem::path> trimmedCopyPath_;
};

// The three names of a file written the way the document is.
struct ReplacedFiles {
    std::filesystem::path temporary;
    std::filesystem::path active;
    std::filesystem::path backup;
};

// Puts text in place of files.active: the temporary file written and flushed, the old main file
// renamed to the backup (an older backup deleted first), the temporary file renamed to the main
// file, the folder flushed. A failed write removes the temporary file; a failed final rename puts
// the backup back as the main file. The folder must exist. Raises FileError.
void writeReplacing(FileSystem& fileSystem, const std::filesystem::path& directory,
                    const ReplacedFiles& files, std::string_view text);

}  // namespace plotwright::storage
