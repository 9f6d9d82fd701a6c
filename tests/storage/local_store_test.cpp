#include "storage/local_store.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "storage/document_text.h"
#include "storage/file_system_posix.h"
#include "storage/local_data_controller.h"
#include "storage/storage_test_support.h"

namespace plotwright::storage {
namespace {

using namespace testing;

constexpr long long fixedMicros = 1741356309120455LL;
Instant fixedClock() {
    return Instant(std::chrono::microseconds(fixedMicros));
}

int noSync(int) {
    return 0;
}

// The POSIX file system without flushes to the disk: a killed process loses nothing from the
// page cache, so flushing adds time to crash tests but no coverage.
std::shared_ptr<FileSystem> unflushedFileSystem() {
    PosixCalls calls = PosixCalls::system();
    calls.fsync = noSync;
    return posixFileSystem(calls);
}

class LocalStoreTest : public ::testing::Test {
protected:
    fs::path folder() const { return root.path() / "support" / "plotwright"; }
    LocalStore store(std::shared_ptr<FileSystem> fileSystem = platformFileSystem()) const {
        return LocalStore(folder(), std::move(fileSystem), fixedClock);
    }
    std::string file(const char* name) const { return readText(folder() / name); }

    TempDir root;
    // Both hold jobs, so every save, recovery and crash test covers them too.
    const LocalData first = sampleDocumentWithJobs(2, 2, 3, "first");
    const LocalData second = sampleDocumentWithJobs(3, 3, 5, "second");
};

TEST_F(LocalStoreTest, FirstRunThenSavesKeepOneBackup) {
    LocalStore s = store();
    EXPECT_EQ(s.load(), LocalData());
    EXPECT_FALSE(s.restoredFromBackup());
    EXPECT_FALSE(fs::exists(root.path() / "support"));  // loading creates nothing

    s.save(first);
    EXPECT_EQ(folderContents(folder()),
              (std::map<std::string, std::string>{{activeFileName, encodeDocument(first)}}));

    s.save(second);
    EXPECT_EQ(folderContents(folder()),
              (std::map<std::string, std::string>{{activeFileName, encodeDocument(second)},
                                                  {backupFileName, encodeDocument(first)}}));
    EXPECT_EQ(store().load(), second);
}

TEST_F(LocalStoreTest, DamagedOrNewerMainFileIsSetAsideAndBackupRestored) {
    for (std::string damaged :
         {"{\"version\":1,\"decim", "not json at all",
          "{\"version\":2,\"decimals\":3,\"history\":[],\"materialPresets\":{}}"}) {
        SCOPED_TRACE(damaged);
        fs::remove_all(folder());
        writeText(folder() / activeFileName, damaged);
        writeText(folder() / backupFileName, encodeDocument(first));
        LocalStore s = store();
        EXPECT_EQ(s.load(), first);
        EXPECT_TRUE(s.restoredFromBackup());
        const std::string corrupt = "state_v1_corrupt_" + std::to_string(fixedMicros) + ".json";
        EXPECT_EQ(folderContents(folder()),
                  (std::map<std::string, std::string>{{activeFileName, encodeDocument(first)},
                                                      {corrupt, damaged}}));
        EXPECT_EQ(s.load(), first);  // the flag is reset by the next load
        EXPECT_FALSE(s.restoredFromBackup());
    }
}

TEST_F(LocalStoreTest, CorruptCopyNeverReplacesAnEarlierOne) {
    const std::string earlier = "state_v1_corrupt_" + std::to_string(fixedMicros) + ".json";
    writeText(folder() / earlier, "first damage");
    writeText(folder() / activeFileName, "second damage");
    writeText(folder() / backupFileName, encodeDocument(first));
    EXPECT_EQ(store().load(), first);
    EXPECT_EQ(file(earlier.c_str()), "first damage");
    EXPECT_EQ(
        readText(folder() / ("state_v1_corrupt_" + std::to_string(fixedMicros + 1) + ".json")),
        "second damage");
}

TEST_F(LocalStoreTest, MissingMainFileIsRestoredFromBackup) {
    writeText(folder() / backupFileName, encodeDocument(first));
    LocalStore s = store();
    EXPECT_EQ(s.load(), first);
    EXPECT_TRUE(s.restoredFromBackup());
    EXPECT_EQ(folderContents(folder()),
              (std::map<std::string, std::string>{{activeFileName, encodeDocument(first)}}));
}

TEST_F(LocalStoreTest, UnreadableFilesReachTheCallerUntouched) {
    writeText(folder() / activeFileName, "[1,2");
    auto before = folderContents(folder());
    LocalStore s = store();
    EXPECT_THROW(s.load(), core::FormatError);
    EXPECT_FALSE(s.restoredFromBackup());
    EXPECT_EQ(folderContents(folder()), before);

    writeText(folder() / backupFileName, "{\"version\":1,\"decimals\":5}");
    before = folderContents(folder());
    try {
        s.load();
        ADD_FAILURE() << "loaded";
    } catch (const core::FormatError& e) {
        EXPECT_EQ(e.message(), "Invalid saved decimal precision.");  // the backup's failure
    }
    EXPECT_EQ(folderContents(folder()), before);
}

// Links planted at the names a save writes or renames (a leftover temporary file, the backup)
// are replaced, never written through: the files they lead to keep their bytes and the folder
// ends up with regular files only. A linked data folder is followed.
TEST_F(LocalStoreTest, SavesNeverWriteThroughLinks) {
    const fs::path outside = root.path() / "outside.txt";
    writeText(outside, "not yours");
    const fs::path realFolder = root.path() / "real";
    fs::create_directories(realFolder);
    fs::create_directories(folder().parent_path());
    fs::create_directory_symlink(realFolder, folder());

    fs::create_symlink(outside, folder() / temporaryFileName);
    store().save(first);
    fs::create_symlink(outside, folder() / temporaryFileName);
    fs::create_symlink(outside, folder() / backupFileName);
    store().save(second);
    // A dangling link at the temporary name is no obstacle either.
    fs::create_symlink(root.path() / "nowhere", folder() / temporaryFileName);
    store().save(second);

    EXPECT_EQ(readText(outside), "not yours");
    for (const char* name : {activeFileName, backupFileName}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(realFolder / name))) << name;
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(realFolder / temporaryFileName)));
    EXPECT_EQ(readText(realFolder / activeFileName), encodeDocument(second));
    EXPECT_EQ(readText(realFolder / backupFileName), encodeDocument(second));
    EXPECT_EQ(store().load(), second);
}

// A damaged main file is set aside by renaming the entry itself: a main file that is a link to
// an outside file moves aside as that link, and the outside file is untouched.
TEST_F(LocalStoreTest, RecoveryRenamesLinksWithoutFollowingThem) {
    const fs::path outside = root.path() / "outside.json";
    writeText(outside, "[damaged");
    store().save(first);
    store().save(first);  // main and backup
    fs::remove(folder() / activeFileName);
    fs::create_symlink(outside, folder() / activeFileName);

    LocalStore s = store();
    EXPECT_EQ(s.load(), first);
    EXPECT_TRUE(s.restoredFromBackup());
    EXPECT_EQ(readText(outside), "[damaged");
    EXPECT_TRUE(fs::is_symlink(s.corruptPath(fixedMicros)));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder() / activeFileName)));
}

TEST_F(LocalStoreTest, UnsupportedDecimalsAreNotSaved) {
    EXPECT_THROW(store().save(first.copyWith({.decimals = 5})), core::ArgumentError);
    EXPECT_FALSE(fs::exists(folder()));
    store().save(first);
    const auto before = folderContents(folder());
    EXPECT_THROW(store().save(first.copyWith({.decimals = 1})), core::ArgumentError);
    EXPECT_EQ(folderContents(folder()), before);
}

TEST_F(LocalStoreTest, FailedFinalRenamePutsTheBackupBack) {
    store().save(first);
    auto faulty = std::make_shared<FaultyFileSystem>(platformFileSystem());
    faulty->hook = [&](FileOp op, const fs::path& from, int) {
        if (op == FileOp::rename && from.filename() == temporaryFileName) {
            throw FileError("Cannot rename: Input/output error", EIO);
        }
    };
    EXPECT_THROW(store(faulty).save(second), FileError);
    EXPECT_EQ(folderContents(folder()),
              (std::map<std::string, std::string>{{activeFileName, encodeDocument(first)}}));
}

// A folder the program may not change: loading works, saving fails, every byte stays.
TEST_F(LocalStoreTest, ReadOnlyFolderAndFullDiskChangeNothing) {
    store().save(first);
    store().save(second);
    const auto before = folderContents(folder());
    for (auto [error, reason] :
         {std::pair{EROFS, "Read-only file system"}, std::pair{EACCES, "Permission denied"},
          std::pair{ENOSPC, "No space left on device"}}) {
        auto faulty = std::make_shared<FaultyFileSystem>(platformFileSystem());
        failChanges(*faulty, error, reason);
        LocalStore s = store(faulty);
        EXPECT_EQ(s.load(), second);
        try {
            s.save(first);
            ADD_FAILURE() << "saved";
        } catch (const FileError& e) {
            EXPECT_EQ(e.code(), error);
            EXPECT_NE(e.message().find(reason), std::string::npos);
        }
        EXPECT_EQ(folderContents(folder()), before);
    }
}

// Runs work where the main file gives a real EACCES and returns what it reported. As root, whom
// file modes do not stop, in a child that has become nobody (the folder open to everyone, the
// main file root's own with mode 600); otherwise here, with the main file's mode 000.
std::string withUnreadableMainFile(const fs::path& root, const fs::path& main,
                                   const std::function<std::string()>& work) {
    if (::geteuid() != 0) {
        fs::permissions(main, fs::perms::none);
        std::string outcome = work();
        fs::permissions(main, fs::perms::owner_read | fs::perms::owner_write);
        return outcome;
    }
    for (fs::path p = main.parent_path(); p != root.parent_path(); p = p.parent_path()) {
        fs::permissions(p, fs::perms::all);
    }
    fs::permissions(main, fs::perms::owner_read | fs::perms::owner_write);
    int channel[2];
    if (::pipe(channel) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const gid_t nobody = 65534;
        std::string outcome = "cannot become nobody";
        if (::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0) {
            outcome = work();
        }
        const ssize_t written = ::write(channel[1], outcome.data(), outcome.size());
        ::_exit(written == static_cast<ssize_t>(outcome.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string outcome;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        outcome.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return outcome;
}

// A main file the user may not read is not damaged: it is not set aside, the backup is not
// taken in its place, and the system's reason reaches the caller.
TEST_F(LocalStoreTest, MainFileWithoutReadRightsIsLeftAloneAndReported) {
    writeText(folder() / activeFileName, encodeDocument(second));
    writeText(folder() / backupFileName, encodeDocument(first));
    const auto before = folderContents(folder());
    const std::string outcome =
        withUnreadableMainFile(root.path(), folder() / activeFileName, [this] {
            LocalStore s = store();
            try {
                s.load();
                return std::string("loaded, restored from backup: ") +
                       (s.restoredFromBackup() ? "yes" : "no");
            } catch (const FileError& e) {
                return std::string(e.accessDenied() ? "denied: " : "other: ") + e.what();
            } catch (const std::exception& e) {
                return std::string("failed: ") + e.what();
            }
        });
    EXPECT_EQ(outcome, "denied: Cannot open state_v1.json: Permission denied.");
    EXPECT_EQ(folderContents(folder()), before);
}

// A main file with more history than a document keeps (written by a script or an older build)
// is kept as it is, as a trimmed copy, before the first save that drops entries; a copy that
// cannot be made fails that save and changes nothing.
TEST_F(LocalStoreTest, HistoryBeyondTheLimitIsKeptBeforeTheFirstSaveDropsIt) {
    const std::string trimmed = "state_v1_trimmed_" + std::to_string(fixedMicros) + ".json";
    for (int entries : {200, 201, 250}) {
        SCOPED_TRACE(entries);
        fs::remove_all(folder());
        const std::string original = encodeDocument(sampleDocument(entries, "stored"));
        writeText(folder() / activeFileName, original);
        writeText(folder() / backupFileName, encodeDocument(first));

        auto faulty = std::make_shared<FaultyFileSystem>(platformFileSystem());
        LocalStore s = store(faulty);
        const LocalData loaded = s.load();
        EXPECT_EQ(loaded.history().size(), std::min<std::size_t>(entries, historyLimit));
        EXPECT_EQ(s.storedHistoryEntries(), static_cast<std::size_t>(entries));

        faulty->hook = [](FileOp op, const fs::path& p, int) {
            if (op == FileOp::writeFile) {
                throw FileError("Cannot write " + p.filename().string() + ": No space left.",
                                ENOSPC);
            }
        };
        const auto before = folderContents(folder());
        EXPECT_THROW(s.save(loaded), FileError);
        EXPECT_EQ(folderContents(folder()), before);
        faulty->hook = nullptr;

        const LocalData changed = loaded.copyWith({.themeName = "Rose"});
        s.save(changed);
        std::map<std::string, std::string> expected{{activeFileName, encodeDocument(changed)},
                                                    {backupFileName, original}};
        if (entries > 200) {
            expected[trimmed] = original;
            EXPECT_EQ(s.trimmedCopyPath(), folder() / trimmed);
        } else {
            EXPECT_FALSE(s.trimmedCopyPath());
        }
        EXPECT_EQ(folderContents(folder()), expected);

        s.save(loaded);  // later saves drop nothing more and keep no further copy
        EXPECT_FALSE(s.trimmedCopyPath());
        expected[activeFileName] = encodeDocument(loaded);
        expected[backupFileName] = encodeDocument(changed);
        EXPECT_EQ(folderContents(folder()), expected);
    }
}

// A damaged main file with a long backup: the backup is what the first save trims, so it is
// the file kept.
TEST_F(LocalStoreTest, ALongBackupRestoredIsKeptBeforeTrimming) {
    const std::string original = encodeDocument(sampleDocument(230, "backup"));
    writeText(folder() / activeFileName, "{damaged");
    writeText(folder() / backupFileName, original);
    LocalStore s = store();
    const LocalData loaded = s.load();
    EXPECT_TRUE(s.restoredFromBackup());
    s.save(loaded);
    ASSERT_TRUE(s.trimmedCopyPath());
    EXPECT_EQ(readText(*s.trimmedCopyPath()), original);
    EXPECT_EQ(s.trimmedCopyPath()->filename(),
              "state_v1_trimmed_" + std::to_string(fixedMicros) + ".json");
}

// System calls the POSIX file system makes, with failures switched on by the test.
namespace calls {
int failWriteAfterBytes = -1;  // write at most this many more bytes, then fail with writeErrno
int writeErrno = 0;
bool writeZero = false;
std::size_t writeChunk = 0;  // short writes of this size
int fsyncErrno = 0;
int closeErrno = 0;
int mkdirErrno = 0;

void reset() {
    failWriteAfterBytes = -1;
    writeErrno = 0;
    writeZero = false;
    writeChunk = 0;
    fsyncErrno = 0;
    closeErrno = 0;
    mkdirErrno = 0;
}

ssize_t write(int fd, const void* buffer, size_t size) {
    if (writeZero) {
        return 0;
    }
    if (failWriteAfterBytes == 0) {
        errno = writeErrno;
        return -1;
    }
    if (failWriteAfterBytes > 0) {
        size = std::min<size_t>(size, static_cast<size_t>(failWriteAfterBytes));
        failWriteAfterBytes -= static_cast<int>(size);
    }
    if (writeChunk > 0) {
        size = std::min(size, writeChunk);
    }
    return ::write(fd, buffer, size);
}
int fsync(int fd) {
    if (fsyncErrno != 0) {
        errno = fsyncErrno;
        return -1;
    }
    return ::fsync(fd);
}
int close(int fd) {
    int result = ::close(fd);
    if (closeErrno != 0) {
        errno = closeErrno;
        return -1;
    }
    return result;
}
int mkdir(const char* path, mode_t mode) {
    if (mkdirErrno != 0) {
        errno = mkdirErrno;
        return -1;
    }
    return ::mkdir(path, mode);
}

std::shared_ptr<FileSystem> fileSystem() {
    PosixCalls c = PosixCalls::system();
    c.write = write;
    c.fsync = fsync;
    c.close = close;
    c.mkdir = mkdir;
    return posixFileSystem(c);
}
}  // namespace calls

// Each failed file call fails the save, leaves a complete earlier document readable and no
// temporary file; the next save writes everything.
TEST_F(LocalStoreTest, EveryFailedCallFailsTheSaveAndLeavesTheOldDocument) {
    struct Case {
        const char* name;
        std::function<void()> arm;
        bool folderExists;
    } cases[] = {
        {"disk full midway", [] { calls::failWriteAfterBytes = 100, calls::writeErrno = ENOSPC; },
         true},
        {"write error", [] { calls::failWriteAfterBytes = 0, calls::writeErrno = EIO; }, true},
        {"write makes no progress", [] { calls::writeZero = true; }, true},
        {"flush", [] { calls::fsyncErrno = EIO; }, true},
        {"close", [] { calls::closeErrno = EDQUOT; }, true},
        {"folder creation", [] { calls::mkdirErrno = EACCES; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root.path() / "support");
        if (c.folderExists) {
            store().save(first);
        }
        const auto before = folderContents(folder());
        calls::reset();
        c.arm();
        EXPECT_THROW(store(calls::fileSystem()).save(second), FileError);
        calls::reset();
        EXPECT_EQ(folderContents(folder()), before);  // the written temporary file is gone
        EXPECT_EQ(store().load(), c.folderExists ? first : LocalData());
        store(calls::fileSystem()).save(second);
        EXPECT_EQ(store().load(), second);
    }
    calls::reset();
    calls::writeChunk = 7;  // short writes are continued, not mistaken for the end
    store(calls::fileSystem()).save(sampleDocument(40));
    calls::reset();
    EXPECT_EQ(store().load(), sampleDocument(40));
}

// The files as they are when a process dies: for every file operation of a save or a
// recovering load, a child process is stopped dead right before that operation.
class CrashSweep : public LocalStoreTest {
protected:
    static constexpr int crashedCode = 77;

    // Runs action in a child that _exits right before operation k; true when it crashed.
    bool crashAt(int k, const std::function<void(LocalStore&)>& action) {
        pid_t pid = fork();
        if (pid == 0) {
            auto faulty = std::make_shared<FaultyFileSystem>(unflushedFileSystem());
            faulty->hook = [k](FileOp, const fs::path&, int index) {
                if (index == k) {
                    _exit(crashedCode);
                }
            };
            try {
                LocalStore s = store(faulty);
                action(s);
            } catch (...) {
                _exit(3);
            }
            _exit(0);
        }
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 3) << "the child's operation failed";
        return WEXITSTATUS(status) == crashedCode;
    }

    // Sets up the folder, crashes at every operation in turn; after each crash a fresh load
    // must give one of the allowed documents, and a save must then work.
    void sweep(const std::function<void()>& setUp, const std::function<void(LocalStore&)>& action,
               const std::vector<LocalData>& allowed) {
        int crashes = 0;
        for (int k = 0;; ++k) {
            fs::remove_all(folder());
            setUp();
            const auto setAside = folderContents(folder());
            if (!crashAt(k, action)) {
                break;
            }
            ++crashes;
            SCOPED_TRACE("crashed before operation " + std::to_string(k));
            LocalData loaded = store(unflushedFileSystem()).load();
            EXPECT_TRUE(std::find(allowed.begin(), allowed.end(), loaded) != allowed.end());
            // Set-aside copies are never lost.
            for (const auto& [name, bytes] : setAside) {
                if (name.rfind("state_v1_corrupt_", 0) == 0) {
                    EXPECT_EQ(readText(folder() / name), bytes);
                }
            }
            const LocalData next = sampleDocument(1, "after crash");
            store(unflushedFileSystem()).save(next);
            EXPECT_EQ(store(unflushedFileSystem()).load(), next);
        }
        EXPECT_GE(crashes, 3);
        RecordProperty("crash_points", crashes);
    }
};

TEST_F(CrashSweep, SaveOntoNothing) {
    sweep([] {}, [&](LocalStore& s) { s.save(second); }, {LocalData(), second});
}

TEST_F(CrashSweep, SaveOntoMainFile) {
    sweep([&] { store(unflushedFileSystem()).save(first); }, [&](LocalStore& s) { s.save(second); },
          {first, second});
}

TEST_F(CrashSweep, SaveOntoMainAndBackup) {
    sweep(
        [&] {
            store().save(sampleDocument(1, "zero"));
            store().save(first);
        },
        [&](LocalStore& s) { s.save(second); }, {first, second});
}

TEST_F(CrashSweep, SaveOntoBackupOnly) {
    sweep([&] { writeText(folder() / backupFileName, encodeDocument(first)); },
          [&](LocalStore& s) { s.save(second); }, {first, second});
}

TEST_F(CrashSweep, RecoveringLoad) {
    sweep(
        [&] {
            writeText(folder() / activeFileName, "{\"torn");
            writeText(folder() / backupFileName, encodeDocument(first));
            writeText(folder() / "state_v1_corrupt_1.json", "older damage");
        },
        [&](LocalStore& s) { s.load(); }, {first});
}

// A process killed between a save's two renames (the old main file already the backup, the new
// one not yet the main file) leaves no main file; the next start restores the previous document
// from the backup and says so.
TEST_F(LocalStoreTest, KillBetweenTheTwoRenamesRecoversThePreviousDocument) {
    auto saveInChild = [&](const char* theme, const char* killAt) {
        const pid_t child = fork();
        if (child == 0) {
            if (killAt) {
                setenv("PLOTWRIGHT_KILL_AT", killAt, 1);
            }
            execl(PLOTWRIGHT_STORE_KILL_CHILD, "store_kill_child", folder().c_str(), theme,
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    };
    ASSERT_EQ(saveInChild("Blue", nullptr), 0);
    const int status = saveInChild("Rose", "after-backup-rename");
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_FALSE(fs::exists(folder() / activeFileName));
    EXPECT_TRUE(fs::exists(folder() / backupFileName));

    ManualExecutor executor;
    LocalDataController controller(executor, [&] { return std::make_unique<LocalStore>(store()); });
    controller.initialize();
    executor.runAll();
    EXPECT_TRUE(controller.ready());
    EXPECT_EQ(controller.data().themeName(), "Blue");
    ASSERT_EQ(controller.data().jobs().size(), 1u);
    EXPECT_EQ(controller.data().jobs()[0]->name, "Blue");
    EXPECT_EQ(controller.data().currentJobId(), "job-Blue");
    EXPECT_EQ(controller.statusMessage(), std::optional<std::string>(recoveredMessage));
    EXPECT_EQ(LocalStore(folder(), platformFileSystem(), fixedClock).load().themeName(), "Blue");
}

// A child saves a growing document over and over and is killed at random moments; after every
// kill the folder must hold a complete document, one of the two newest saved.
LocalData generation(long long gen) {
    if (gen == 0) {
        return LocalData();
    }
    LocalData::History history;
    for (long long i = gen; i >= 1 && gen - i < 30; --i) {
        SavedCalculation e;
        e.id = std::to_string(i) + "_0";
        e.when = Instant(std::chrono::microseconds(1741356309120455LL + i));
        e.section = "Irrigation";
        e.calculator = "Zone run time ½″";
        e.inputs = {"Gen " + std::to_string(i)};
        e.result = std::to_string(i) + " min";
        history.push_back(std::move(e));
    }
    // A job that grows with the generations, so a torn document cannot pass for a complete one.
    Job job;
    job.id = "job";
    job.name = "Job " + std::to_string(gen);
    for (long long i = 0; i < std::min(gen, 60LL); ++i) {
        JobLine line;
        line.id = std::to_string(i);
        line.calculatorKey = "landscape.material-estimate";
        line.label = "Mulch bed " + std::to_string(i);
        line.fields = {{"length", std::to_string(gen)}, {"waste", "10"}};
        line.summary.quantity = static_cast<double>(gen) / 7.0;
        line.summary.unit = "yd³";
        job.lines.push_back(std::move(line));
    }
    LocalData::Changes changes{.history = std::move(history),
                               .themeName = "g" + std::to_string(gen),
                               .jobs = Jobs{std::make_shared<const Job>(std::move(job))}};
    changes.currentJobId.emplace("job");
    return LocalData().copyWith(std::move(changes));
}

long long generationOf(const LocalData& d) {
    return d.themeName() == defaultThemeName ? 0 : std::stoll(d.themeName().substr(1));
}

TEST_F(LocalStoreTest, RandomKillsNeverLoseACompleteDocument) {
    const char* roundsText = std::getenv("PLOTWRIGHT_KILL_ROUNDS");
    const int rounds = roundsText ? std::atoi(roundsText) : 200;
    // A killed process loses nothing from the page cache, so flushing adds time but no coverage
    // here; PLOTWRIGHT_KILL_FSYNC=1 keeps it.
    const bool realSync = std::getenv("PLOTWRIGHT_KILL_FSYNC") != nullptr;
    PosixCalls childCalls = PosixCalls::system();
    if (!realSync) {
        childCalls.fsync = noSync;
    }
    // Kill moments spread over about two saves, whatever this build's speed.
    long long saveMicros = 0;
    {
        LocalStore calibration(root.path() / "calibration", posixFileSystem(childCalls),
                               fixedClock);
        const LocalData big = generation(30);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 5; ++i) {
            calibration.save(big);
        }
        saveMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count() /
                     5;
    }
    std::mt19937 random(12345);
    std::uniform_int_distribution<long long> delayMicros(0, 2 * saveMicros + 200);

    long long newest = 0;  // the newest generation known to be complete on disk
    int verified = 0, lost = 0, newestLoaded = 0;
    long long saves = 0;
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            try {
                LocalStore s(folder(), posixFileSystem(childCalls), fixedClock);
                long long gen = generationOf(s.load());
                auto report = [&](long long value) {
                    if (::write(fds[1], &value, sizeof value) != sizeof value) {
                        _exit(4);
                    }
                };
                // Kill moments start after the first save of this process, when it runs at
                // full speed; loads and first saves that die midway are covered by the
                // crash-point sweep.
                s.save(generation(++gen));
                report(gen);
                report(-1);
                for (;;) {
                    s.save(generation(++gen));
                    report(gen);
                }
            } catch (...) {
                _exit(3);
            }
        }
        close(fds[1]);
        long long reported = 0;
        while (reported != -1) {
            ASSERT_EQ(read(fds[0], &reported, sizeof reported),
                      static_cast<ssize_t>(sizeof reported));
            if (reported > 0) {
                newest = std::max(newest, reported);
                ++saves;
            }
        }
        usleep(static_cast<useconds_t>(delayMicros(random)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);
        while (read(fds[0], &reported, sizeof reported) == sizeof reported) {
            newest = std::max(newest, reported);
            ++saves;
        }
        close(fds[0]);

        const LocalData loaded = store(unflushedFileSystem()).load();
        const long long gen = generationOf(loaded);
        const bool complete = loaded == generation(gen);
        const bool recent = gen == newest || gen == newest + 1;
        if (!complete || !recent) {
            ++lost;
            ADD_FAILURE() << "round " << round << ": loaded generation " << gen
                          << " (complete: " << complete << "), newest saved " << newest;
        }
        ++verified;
        newestLoaded += gen == newest + 1 ? 1 : 0;
        newest = std::max(newest, gen);
    }
    std::printf(
        "random kills: %d, documents verified: %d, lost: %d, saves completed: %lld, "
        "in-flight save found complete: %d, final generation: %lld, save time: %lld us\n",
        rounds, verified, lost, saves, newestLoaded, newest, saveMicros);
    RecordProperty("kills", rounds);
    RecordProperty("lost", lost);
    EXPECT_GT(newest, 0);
}

}  // namespace
}  // namespace plotwright::storage
