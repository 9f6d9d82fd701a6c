#include "storage/local_store.h"

#include <cerrno>

#include "core/errors.h"
#include "storage/app_paths.h"
#include "storage/document_text.h"

#ifdef PLOTWRIGHT_STORE_FAULT_POINTS
#include <signal.h>

#include <cstdlib>
#include <cstring>
#endif

namespace plotwright::storage {

namespace fs = std::filesystem;

namespace {

// Test builds only: the process kills itself at the named point of a save when
// PLOTWRIGHT_KILL_AT names it, so a test can stop it where random kills rarely land.
#ifdef PLOTWRIGHT_STORE_FAULT_POINTS
void faultPoint(const char* name) {
    if (const char* at = std::getenv("PLOTWRIGHT_KILL_AT"); at && std::strcmp(at, name) == 0) {
        ::raise(SIGKILL);
    }
}
#else
void faultPoint(const char*) {}
#endif

}  // namespace

LocalStore::LocalStore(fs::path directory, std::shared_ptr<FileSystem> fileSystem, Clock clock)
    : directory_(std::move(directory)),
      fileSystem_(std::move(fileSystem)),
      clock_(clock ? std::move(clock) : Clock(systemNow)) {}

std::unique_ptr<LocalStore> LocalStore::openForApp() {
    return std::make_unique<LocalStore>(appDataFolder(), platformFileSystem(), systemNow);
}

fs::path LocalStore::activePath() const {
    return directory_ / activeFileName;
}
fs::path LocalStore::backupPath() const {
    return directory_ / backupFileName;
}
fs::path LocalStore::temporaryPath() const {
    return directory_ / temporaryFileName;
}
fs::path LocalStore::corruptPath(long long micros) const {
    return directory_ / ("state_v1_corrupt_" + std::to_string(micros) + ".json");
}
fs::path LocalStore::trimmedPath(long long micros) const {
    return directory_ / ("state_v1_trimmed_" + std::to_string(micros) + ".json");
}

fs::path LocalStore::unusedName(const char* stem) const {
    long long micros = microsSinceEpoch(clock_());
    auto named = [&] { return directory_ / (stem + std::to_string(micros) + ".json"); };
    while (fileSystem_->exists(named())) {
        ++micros;
    }
    return named();
}

LocalData LocalStore::readDocument(const fs::path& path, std::size_t* storedHistoryEntries) const {
    return decodeDocument(*fileSystem_->openForReading(path), storedHistoryEntries);
}

LocalData LocalStore::readActive(bool activeExists, std::size_t* storedHistoryEntries) const {
    if (!activeExists) {
        throw core::FormatError("Active file missing");
    }
    return readDocument(activePath(), storedHistoryEntries);
}

namespace {

// Runs read and, when it fails because the file is missing, damaged, of another format or
// cannot be read, hands the failure to onUnreadable. A file the user has no rights to (or that
// another program holds) is not damaged, so that failure propagates like anything else (out of
// memory): the file stays where it is and the backup is not taken in its place.
template <class Read, class OnUnreadable>
LocalData readOr(Read read, OnUnreadable onUnreadable) {
    std::exception_ptr failure;
    try {
        return read();
    } catch (const core::FormatError&) {
        failure = std::current_exception();
    } catch (const core::TypeMismatch&) {
        failure = std::current_exception();
    } catch (const core::ArgumentError&) {
        failure = std::current_exception();
    } catch (const FileError& error) {
        if (error.accessDenied()) {
            throw;
        }
        failure = std::current_exception();
    }
    return onUnreadable(failure);
}

}  // namespace

LocalData LocalStore::load() {
    restoredFromBackup_ = false;
    setAsidePath_.reset();
    storedHistoryEntries_ = 0;
    keepBeforeTrimming_ = false;
    const bool hasActive = fileSystem_->exists(activePath());
    const bool hasBackup = fileSystem_->exists(backupPath());
    if (!hasActive && !hasBackup) {
        return LocalData();
    }
    std::size_t stored = 0;
    LocalData loaded = readOr([&] { return readActive(hasActive, &stored); },
                              [&](std::exception_ptr failure) {
                                  if (!hasBackup) {
                                      std::rethrow_exception(failure);
                                  }
                                  LocalData restored = readDocument(backupPath(), &stored);
                                  if (hasActive) {
                                      // Set the unreadable file aside under a name nothing else
                                      // uses; it is never deleted or overwritten.
                                      const fs::path aside = unusedName("state_v1_corrupt_");
                                      fileSystem_->rename(activePath(), aside);
                                      setAsidePath_ = aside;
                                  }
                                  fileSystem_->rename(backupPath(), activePath());
                                  fileSystem_->syncDirectory(directory_);
                                  restoredFromBackup_ = true;
                                  return restored;
                              });
    // Either way the file read is the main file now.
    storedHistoryEntries_ = stored;
    keepBeforeTrimming_ = stored > historyLimit;
    return loaded;
}

void LocalStore::keepTrimmedCopy() {
    const fs::path copy = unusedName("state_v1_trimmed_");
    fileSystem_->writeFileDurably(temporaryPath(), fileSystem_->readFile(activePath()));
    fileSystem_->rename(temporaryPath(), copy);
    fileSystem_->syncDirectory(directory_);
    trimmedCopyPath_ = copy;
}

namespace {

// The platform's "no such file": the name is gone, which a save does for a moment.
bool vanished(const FileError& error) {
#ifdef _WIN32
    return error.code() == 2 || error.code() == 3;  // ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND
#else
    return error.code() == ENOENT || error.code() == ENOTDIR;
#endif
}

}  // namespace

LocalStore::Snapshot LocalStore::read() const {
    // Saves that land again and again between the steps of one read can still look like a
    // missing main file; one that is really missing stays missing when read again.
    Snapshot snapshot = readOnce();
    for (int round = 0; round < 3 && snapshot.activeError == "Active file missing"; ++round) {
        snapshot = readOnce();
    }
    return snapshot;
}

LocalStore::Snapshot LocalStore::readOnce() const {
    // Each file is opened, never looked up first: a save lands between a look and an open. A
    // save renames the main file to the backup's name and then the temporary file to the main
    // file's, so for a moment only the backup (and the temporary file) exist.
    struct Attempt {
        std::optional<LocalData> data;
        bool missing = false;
        std::exception_ptr failure;
    };
    auto attempt = [&](const fs::path& path) {
        Attempt result;
        result.data = readOr([&] { return readDocument(path); },
                             [&](std::exception_ptr failure) {
                                 result.failure = failure;
                                 return LocalData();
                             });
        if (result.failure) {
            result.data.reset();
            try {
                std::rethrow_exception(result.failure);
            } catch (const FileError& e) {
                result.missing = vanished(e);
            } catch (...) {
            }
        }
        return result;
    };
    auto message = [](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            return std::string(e.what());
        } catch (...) {
            return std::string("unknown error");
        }
    };

    Attempt active = attempt(activePath());
    if (active.data) {
        return Snapshot{std::move(*active.data), false, std::nullopt};
    }
    if (!active.missing) {
        // Damaged, of another format, or unreadable: the backup stands in when it reads.
        Attempt backup = attempt(backupPath());
        if (!backup.data) {
            std::rethrow_exception(backup.missing ? active.failure : backup.failure);
        }
        return Snapshot{std::move(*backup.data), true, message(active.failure)};
    }
    Attempt backup = attempt(backupPath());
    if (!backup.data && !backup.missing) {
        std::rethrow_exception(backup.failure);
    }
    // Asked before the main file is tried again: while it is there, a save is between its renames.
    const bool saving = fileSystem_->exists(temporaryPath());
    Attempt again = attempt(activePath());
    if (again.data) {
        return Snapshot{std::move(*again.data), false, std::nullopt};
    }
    if (!backup.data) {
        // Gone under the save that followed: the backup is the main file's previous name.
        backup = attempt(backupPath());
        if (!backup.data && !backup.missing) {
            std::rethrow_exception(backup.failure);
        }
    }
    if (!again.missing) {
        if (!backup.data) {
            std::rethrow_exception(again.failure);
        }
        return Snapshot{std::move(*backup.data), true, message(again.failure)};
    }
    if (!backup.data) {
        return Snapshot{};  // nothing saved yet
    }
    if (saving) {
        // The backup is the last document saved, whole; the main file is on its way.
        return Snapshot{std::move(*backup.data), false, std::nullopt};
    }
    return Snapshot{std::move(*backup.data), true, std::string("Active file missing")};
}

void LocalStore::save(const LocalData& data) {
    // The text first: a document that cannot be written changes nothing on disk.
    const std::string text = encodeDocument(data);
    fileSystem_->createDirectories(directory_);
    trimmedCopyPath_.reset();
    if (keepBeforeTrimming_ && fileSystem_->exists(activePath())) {
        keepTrimmedCopy();
    }
    keepBeforeTrimming_ = false;

    writeReplacing(*fileSystem_, directory_, {temporaryPath(), activePath(), backupPath()}, text);
}

void writeReplacing(FileSystem& fileSystem, const fs::path& directory,
                    const ReplacedFiles& files, std::string_view text) {
    auto removeTemporary = [&] {
        try {
            fileSystem.remove(files.temporary);
        } catch (const FileError&) {
            // Left behind; the next save overwrites it.
        }
    };

    try {
        fileSystem.writeFileDurably(files.temporary, text);
        if (fileSystem.exists(files.active)) {
            if (fileSystem.exists(files.backup)) {
                fileSystem.remove(files.backup);
            }
            fileSystem.rename(files.active, files.backup);
            faultPoint("after-backup-rename");
        }
    } catch (const FileError&) {
        removeTemporary();
        throw;
    }

    try {
        fileSystem.rename(files.temporary, files.active);
    } catch (const FileError&) {
        try {
            if (!fileSystem.exists(files.active) && fileSystem.exists(files.backup)) {
                fileSystem.rename(files.backup, files.active);
            }
        } catch (const FileError&) {
            // The backup still holds the previous document; load restores it.
        }
        removeTemporary();
        throw;
    }
    fileSystem.syncDirectory(directory);
}

}  // namespace plotwright::storage
