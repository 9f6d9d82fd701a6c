// The Windows file system behind the store, and the store on it, run under Windows or Wine:
// non-ASCII paths, retries while another program holds a file, failures of single calls, and
// processes that die at every step of a save or a recovering load.

#include "storage/file_system_win32.h"

#include <gtest/gtest.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <atomic>
#include <thread>
#include <vector>

#include "storage/app_paths.h"
#include "storage/local_store.h"
#include "win32_test_support.h"

namespace plotwright::storage {
namespace {

using testing::siblingProgram;
using testing::utf8Of;
using testing::WideTempDir;
namespace fs = std::filesystem;

TEST(Win32AppPaths, DataFolderIsInTheRoamingApplicationDataFolder) {
    PWSTR roaming = nullptr;
    // The system allocates the text and the caller has to free it. The path built from it holds
    // its own copy, which is why it can be freed before the comparison.
    ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming)));
    const fs::path expected = fs::path(roaming) / L"Plotwright" / L"plotwright";
    CoTaskMemFree(roaming);
    EXPECT_EQ(applicationSupportFolder(), expected);
    EXPECT_EQ(appDataFolder(), expected / L"plotwright");
    // Joined with backslashes, the system's separator.
    EXPECT_NE(appDataFolder().native().find(L"\\Plotwright\\plotwright\\plotwright"),
              std::wstring::npos);
}

TEST(Win32FileSystem, WorksInFoldersWithNonAsciiNames) {
    WideTempDir dir;
    auto files = win32FileSystem();
    // With letters outside ASCII at two levels, a name converted through the wrong character set
    // would lead to another folder or to none.
    const fs::path folder = dir.path() / L"Grün" / L"Ωmega";
    files->createDirectories(folder);
    files->createDirectories(folder);  // already there: nothing to do
    EXPECT_TRUE(files->exists(folder));

    const fs::path first = folder / L"state_v1.tmp";
    const fs::path second = folder / L"state_v1.json";
    const std::string text = "{\"themeName\":\"Grün Ω\"}\n";
    files->writeFileDurably(first, text);
    EXPECT_EQ(files->readFile(first), text);
    files->writeFileDurably(first, "short");  // replaces the whole content
    EXPECT_EQ(files->readFile(first), "short");

    files->rename(first, second);
    EXPECT_FALSE(files->exists(first));
    EXPECT_EQ(files->readFile(second), "short");
    // There is no result to check here; what counts is that flushing a folder does not throw.
    files->syncDirectory(folder);
    files->remove(second);
    EXPECT_FALSE(files->exists(second));
    // Windows reports a missing parent folder with another code than a missing file. Both have to
    // mean "does not exist" and not an error.
    EXPECT_FALSE(files->exists(folder / L"missing" / L"deeper"));
}

TEST(Win32FileSystem, FailuresNameTheFileInUtf8AndCarryTheSystemCode) {
    WideTempDir dir;
    auto files = win32FileSystem();
    const fs::path missing = dir.path() / L"Müller.json";
    try {
        files->readFile(missing);
        FAIL() << "reading a missing file succeeded";
    } catch (const FileError& e) {
        // In the check that follows, rfind with position 0 looks at the beginning of the text
        // alone, so a result of 0 means "starts with". The bytes c3 bc are ü in UTF-8. What comes
        // after the colon is left open.
        EXPECT_EQ(e.code(), ERROR_FILE_NOT_FOUND);
        // Files by name (the folder is shown once, beside the message), ending in a full stop.
        EXPECT_EQ(e.message().rfind("Cannot open M\xc3\xbcller.json: ", 0), 0u) << e.message();
        EXPECT_EQ(e.message().back(), '.');
    }
    EXPECT_THROW(files->remove(missing), FileError);
    EXPECT_THROW(files->rename(missing, dir.path() / L"b"), FileError);
}

// Another program holding a file without sharing it, released after a while.
class HeldFile {
public:
    // A share mode of 0 refuses every other attempt to open the file for reading, writing or
    // deleting while this handle is open. The file must exist already; otherwise the handle is
    // invalid and held() is false.
    explicit HeldFile(const fs::path& path)
        : handle_(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    // The thread uses this object, so it has to end before the members go; destroying a thread
    // that is still joinable would also end the program. The release afterwards closes the handle
    // when releaseAfter was never called.
    ~HeldFile() {
        if (releaser_.joinable()) {
            releaser_.join();
        }
        release();
    }
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Returns at once and lets the file go from a second thread. Call it once per object:
    // assigning to a thread that is still joinable ends the program.
    void releaseAfter(std::chrono::milliseconds delay) {
        releaser_ = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            release();
        });
    }

private:
    void release() {
        // The exchange gives the handle to a single caller, so the thread and the destructor can
        // never both close it.
        HANDLE handle = handle_.exchange(INVALID_HANDLE_VALUE);
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    std::atomic<HANDLE> handle_;
    std::thread releaser_;
};

// A leftover file or a link at the name is replaced by a new file, never written through.
TEST(Win32FileSystem, WritesCreateANewFileInsteadOfFollowingALink) {
    WideTempDir dir;
    auto files = win32FileSystem();
    const fs::path outside = dir.path() / L"outside.txt";
    const fs::path temporary = dir.path() / L"state_v1.tmp";
    files->writeFileDurably(outside, "not yours");
    // Longer than the text that replaces it, so bytes left over from the old content would show up
    // behind "doc".
    files->writeFileDurably(temporary, "a longer leftover");
    files->writeFileDurably(temporary, "doc");
    EXPECT_EQ(files->readFile(temporary), "doc");

    files->remove(temporary);
    // The first call asks for a link without administrator rights, which Windows versions that do
    // not know the flag refuse; the second does without it. If both fail, the rest of the test has
    // nothing to work on and is skipped.
    if (!CreateSymbolicLinkW(temporary.c_str(), outside.c_str(), 0x2 /* unprivileged */) &&
        !CreateSymbolicLinkW(temporary.c_str(), outside.c_str(), 0)) {
        GTEST_SKIP() << "no symbolic links here (error " << GetLastError() << ")";
    }
    files->writeFileDurably(temporary, "doc");
    EXPECT_EQ(files->readFile(outside), "not yours");
    // The name itself must no longer be a link. A missing file would fail here too, because the
    // call then returns a value with all bits set.
    EXPECT_EQ(GetFileAttributesW(temporary.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_EQ(files->readFile(temporary), "doc");
}

TEST(Win32FileSystem, WaitsForAFileAnotherProgramBrieflyHolds) {
    WideTempDir dir;
    auto files = win32FileSystem();
    const fs::path main = dir.path() / L"state_v1.json";
    files->writeFileDurably(main, "old");
    {
        HeldFile scanner(main);
        ASSERT_TRUE(scanner.held());
        EXPECT_THROW(files->readFile(main), FileError);  // held for longer than the retries
        // The hold now ends while the write is still retrying, so the write has to succeed.
        scanner.releaseAfter(std::chrono::milliseconds(40));
        files->writeFileDurably(main, "new");
    }
    // Leaving the block has joined the releasing thread, so the file is free by now.
    EXPECT_EQ(files->readFile(main), "new");
    {
        HeldFile scanner(main);
        // The waits begin with 10, 20 and 40 ms, so attempts come after about 0, 10, 30 and 70 ms.
        // A release at 40 ms makes the first ones fail and a later one succeed.
        scanner.releaseAfter(std::chrono::milliseconds(40));
        files->rename(main, dir.path() / L"state_v1.backup.json");
    }
    EXPECT_EQ(files->readFile(dir.path() / L"state_v1.backup.json"), "new");
}

// Scripted Win32 calls: each listed call fails with the given error in turn, then the real one
// runs. Function pointers, so the script is process-wide.
struct Script {
    // Errors for the coming moves, used up from the front. Once the list is empty, moves are real.
    std::vector<DWORD> moveErrors;
    // The waits asked for, in milliseconds and in order.
    std::vector<DWORD> sleeps;
    bool flushFails = false;
    bool writeMakesNoProgress = false;
};
Script script;

BOOL WINAPI scriptedMove(LPCWSTR from, LPCWSTR to, DWORD flags) {
    if (!script.moveErrors.empty()) {
        // Set as the real call would set it, because the code under test learns the reason of a
        // failure from GetLastError.
        SetLastError(script.moveErrors.front());
        script.moveErrors.erase(script.moveErrors.begin());
        return FALSE;
    }
    // Checked on each move that really runs. The first flag lets a move replace an existing
    // target, the second holds the call back until the move has reached the disk.
    EXPECT_EQ(flags, DWORD(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    return MoveFileExW(from, to, flags);
}
// Notes the wait without waiting, which keeps the tests quick and lets them compare the exact
// delays.
void WINAPI recordedSleep(DWORD milliseconds) {
    script.sleeps.push_back(milliseconds);
}
BOOL WINAPI scriptedFlush(HANDLE file) {
    if (script.flushFails) {
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    return FlushFileBuffers(file);
}
BOOL WINAPI scriptedWrite(HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                          LPOVERLAPPED overlapped) {
    if (script.writeMakesNoProgress) {
        *written = 0;
        // Reports success with no bytes written. A loop that looked at the return value alone
        // would try the same bytes forever.
        return TRUE;
    }
    return WriteFile(file, data, size, written, overlapped);
}

// Runs the Windows file system with four of its calls replaced by the scripted ones above. Each
// test starts with a source file in a fresh folder and a script that changes nothing, then fills
// in the script for the failure it wants.
class Win32FaultInjection : public ::testing::Test {
protected:
    void SetUp() override {
        // The script outlives each test, so it is cleared before the first write below could meet
        // a failure left over from an earlier one.
        script = {};
        auto calls = Win32Calls::system();
        calls.moveFileEx = scriptedMove;
        calls.sleep = recordedSleep;
        calls.flushFileBuffers = scriptedFlush;
        calls.writeFile = scriptedWrite;
        files_ = win32FileSystem(calls);
        from_ = dir_.path() / L"state_v1.tmp";
        to_ = dir_.path() / L"state_v1.json";
        files_->writeFileDurably(from_, "document");
    }
    WideTempDir dir_;
    std::shared_ptr<FileSystem> files_;
    fs::path from_;
    fs::path to_;
};

TEST_F(Win32FaultInjection, HeldFilesAreRetriedWithGrowingWaits) {
    // Three errors for three failed attempts; the fourth finds the list empty and really moves the
    // file. The wait doubles each time, and there is none before the first attempt.
    script.moveErrors = {ERROR_SHARING_VIOLATION, ERROR_ACCESS_DENIED, ERROR_LOCK_VIOLATION};
    files_->rename(from_, to_);
    EXPECT_EQ(script.sleeps, (std::vector<DWORD>{10, 20, 40}));
    EXPECT_EQ(files_->readFile(to_), "document");
}

TEST_F(Win32FaultInjection, AFileHeldThroughEveryRetryIsReported) {
    // One error more than there are delays, because the first attempt comes before any wait: three
    // delays would mean four attempts. With fewer errors the last attempt would succeed.
    script.moveErrors.assign(std::size(win32RetryDelaysMs) + 1, ERROR_SHARING_VIOLATION);
    try {
        files_->rename(from_, to_);
        FAIL() << "rename succeeded";
    } catch (const FileError& e) {
        EXPECT_EQ(e.code(), ERROR_SHARING_VIOLATION);
        EXPECT_EQ(e.message().rfind("Cannot rename state_v1.tmp to ", 0), 0u) << e.message();
    }
    EXPECT_EQ(script.sleeps.size(), std::size(win32RetryDelaysMs));
    // A rename that was given up must leave the source in place and no target behind.
    EXPECT_TRUE(files_->exists(from_));
    EXPECT_FALSE(files_->exists(to_));
}

TEST_F(Win32FaultInjection, OtherFailuresAreReportedAtOnce) {
    // A single error is enough: if this failure were retried, the second attempt would succeed and
    // no exception would come.
    script.moveErrors = {ERROR_DISK_FULL};
    EXPECT_THROW(files_->rename(from_, to_), FileError);
    EXPECT_TRUE(script.sleeps.empty());
}

TEST_F(Win32FaultInjection, AFailedFlushOrAStalledWriteFailsTheWrite) {
    script.flushFails = true;
    try {
        files_->writeFileDurably(to_, "x");
        FAIL() << "write succeeded";
    } catch (const FileError& e) {
        EXPECT_EQ(e.code(), ERROR_DISK_FULL);
        EXPECT_EQ(e.message().rfind("Cannot flush ", 0), 0u) << e.message();
    }
    // Clears the flush failure first, so that the next exception can come from the stalled write
    // alone.
    script = {};
    script.writeMakesNoProgress = true;
    EXPECT_THROW(files_->writeFileDurably(to_, "x"), FileError);
    script = {};
    // The handle was closed each time: the file can be replaced now.
    files_->writeFileDurably(to_, "y");
    EXPECT_EQ(files_->readFile(to_), "y");
}

// A default document apart from its theme name, which is how the tests below tell one saved
// document from another.
LocalData themed(const std::string& name) {
    return LocalData().copyWith({.themeName = name});
}

TEST(Win32LocalStore, SavesLoadsAndRecoversInANonAsciiFolder) {
    WideTempDir dir;
    const fs::path folder = dir.path() / L"Roaming Ω" / L"plotwright";
    LocalStore store(folder, win32FileSystem(), systemNow);
    // Loading before the first save gives the default document and must not create the folder.
    EXPECT_EQ(store.load(), LocalData());
    EXPECT_FALSE(fs::exists(folder));

    store.save(themed("Grün"));
    // The second save turns "Grün" into the backup, which is the document the recovery below has
    // to bring back.
    store.save(themed("Ωcean"));
    EXPECT_EQ(store.load(), themed("Ωcean"));
    EXPECT_FALSE(store.restoredFromBackup());
    EXPECT_FALSE(fs::exists(store.temporaryPath()));

    // Written past the store, so the backup stays as it was while the main file turns unreadable.
    win32FileSystem()->writeFileDurably(store.activePath(), "{not json");
    EXPECT_EQ(store.load(), themed("Grün"));
    EXPECT_TRUE(store.restoredFromBackup());
    // Recovery moves the backup into the place of the main file instead of copying it, so no
    // backup is left until another save.
    EXPECT_FALSE(fs::exists(store.backupPath()));
    int corrupt = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::wstring name = entry.path().filename().wstring();
        if (name.starts_with(L"state_v1_corrupt_")) {
            ++corrupt;
            EXPECT_EQ(win32FileSystem()->readFile(entry.path()), "{not json");
        }
    }
    // The damaged text must be kept in exactly one file. It is found by the beginning of its name,
    // as the rest is not fixed here.
    EXPECT_EQ(corrupt, 1);
}

// Opening the main file for reading fails with this error (none when 0).
DWORD mainFileOpenError = 0;
HANDLE WINAPI scriptedCreate(LPCWSTR path, DWORD access, DWORD share,
                             LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                             HANDLE templateFile) {
    // Matches the opening of the main file for reading and nothing else, so the backup, the
    // temporary file and all writing still reach the real call.
    if (mainFileOpenError != 0 && access == GENERIC_READ &&
        fs::path(path).filename() == L"state_v1.json") {
        SetLastError(mainFileOpenError);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(path, access, share, security, disposition, flags, templateFile);
}
// Errors that are retried would otherwise make the test sit through every wait.
void WINAPI noSleep(DWORD) {}

// A main file the user has no rights to, or that another program keeps open, is not damaged:
// it stays where it is, the backup stays the backup, and the system's reason reaches the caller.
TEST(Win32LocalStore, AMainFileThatCannotBeOpenedIsNotTakenForDamaged) {
    for (DWORD error : {DWORD(ERROR_ACCESS_DENIED), DWORD(ERROR_SHARING_VIOLATION)}) {
        WideTempDir dir;
        const fs::path folder = dir.path() / L"plotwright";
        // Both saves use the real calls, so the folder holds "Newer" as main file and "Older" as
        // backup before any fault is set.
        LocalStore(folder, win32FileSystem(), systemNow).save(themed("Older"));
        LocalStore(folder, win32FileSystem(), systemNow).save(themed("Newer"));
        auto calls = Win32Calls::system();
        calls.createFile = scriptedCreate;
        calls.sleep = noSleep;
        LocalStore store(folder, win32FileSystem(calls), systemNow);
        // The error is process-wide: set just before the load and cleared right after it, so that
        // the later load and the next round start without it.
        mainFileOpenError = error;
        try {
            store.load();
            ADD_FAILURE() << "loaded";
        } catch (const FileError& e) {
            // A file held open by another program has to count as denied access too, just like
            // missing rights.
            EXPECT_TRUE(e.accessDenied());
            EXPECT_EQ(e.code(), static_cast<int>(error));
            EXPECT_EQ(e.message().rfind("Cannot open state_v1.json: ", 0), 0u) << e.message();
        }
        mainFileOpenError = 0;
        EXPECT_FALSE(store.restoredFromBackup());
        int files = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
            ++files;
        }
        // The main file and its backup. A third file would mean that the main file had been set
        // aside as damaged.
        EXPECT_EQ(files, 2);
        // The same store must load the main file once the obstacle is gone, without having fallen
        // back to "Older".
        EXPECT_EQ(store.load(), themed("Newer"));
    }
}

// Runs store_crash_child and returns its exit code.
DWORD runChild(const std::wstring& arguments) {
    // The program path is quoted because it may contain blanks. CreateProcessW may write into the
    // command line, so it gets the buffer of a string that can be changed, never a literal.
    std::wstring commandLine =
        L"\"" + siblingProgram(L"store_crash_child.exe").wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
        // Neither 0 nor 77, the two codes the callers accept, so a child that did not start also
        // stops the calling test.
        return 1000;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    // Both handles belong to the caller, and the exit code has to be read before the process
    // handle is closed.
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return code;
}

// Keeps a path with blanks together as one argument. The path must not end in a backslash, which
// would escape the closing quote.
std::wstring quoted(const fs::path& path) {
    return L"\"" + path.wstring() + L"\"";
}

// A process that dies before any step of a save (or half-way through writing the temporary
// file) leaves a folder from which a fresh load returns the document before that save or the one
// it was saving, never the first-run default.
TEST(Win32LocalStoreCrash, EveryStepOfASaveLeavesALoadableDocument) {
    for (bool hadBackup : {false, true}) {
        bool completed = false;
        int crashes = 0;
        // The step moves on by one until the child gets through the save and exits with 0, which
        // means that every earlier step has had its turn. The limit of 40 ends the sweep if that
        // never happens.
        for (int step = 0; step < 40 && !completed; ++step) {
            WideTempDir dir;
            const fs::path folder = dir.path() / L"plotwright";
            LocalStore store(folder, win32FileSystem(), systemNow);
            if (hadBackup) {
                // With this extra save the folder has a backup before the child starts. "Oldest"
                // is then on the disk as well, but it is never an accepted answer below.
                store.save(themed("Oldest"));
            }
            store.save(themed("Before"));
            const DWORD code =
                runChild(L"save " + quoted(folder) + L" " + std::to_wstring(step) + L" After");
            // 77 is the planned death at this step and 0 a finished save. Any other code means
            // that the child failed in another way, and the folder would prove nothing.
            ASSERT_TRUE(code == 77 || code == 0) << "step " << step << " exit " << code;
            completed = code == 0;
            crashes += code == 77;
            // A new store, so the answer comes from the files alone and not from anything the
            // first store remembers.
            const LocalData loaded = LocalStore(folder, win32FileSystem(), systemNow).load();
            if (completed) {
                EXPECT_EQ(loaded, themed("After")) << "step " << step;
            } else {
                EXPECT_TRUE(loaded == themed("Before") || loaded == themed("After"))
                    << "step " << step << " loaded theme " << loaded.themeName();
            }
        }
        EXPECT_TRUE(completed) << "the save never finished within the sweep";
        // Folder, temporary file, backup, main file: at least that many places to die.
        EXPECT_GE(crashes, 4);
    }
}

TEST(Win32LocalStoreCrash, EveryStepOfARecoveryLeavesTheBackupDocumentReachable) {
    bool completed = false;
    int crashes = 0;
    for (int step = 0; step < 40 && !completed; ++step) {
        WideTempDir dir;
        const fs::path folder = dir.path() / L"plotwright";
        LocalStore store(folder, win32FileSystem(), systemNow);
        // After the second save "Good" is the backup. The main file is then overwritten with
        // garbage, so "Good" is the one document left to find.
        store.save(themed("Good"));
        store.save(themed("Damaged"));
        win32FileSystem()->writeFileDurably(store.activePath(), "\x7f garbage");
        const DWORD code = runChild(L"load " + quoted(folder) + L" " + std::to_wstring(step));
        ASSERT_TRUE(code == 77 || code == 0) << "step " << step << " exit " << code;
        completed = code == 0;
        crashes += code == 77;
        // Expected whether the child died or finished: a recovery cut short at any step has to be
        // completed by the next load.
        EXPECT_EQ(LocalStore(folder, win32FileSystem(), systemNow).load(), themed("Good"))
            << "step " << step;
    }
    EXPECT_TRUE(completed);
    // Reading both files, setting the main file aside, restoring the backup.
    EXPECT_GE(crashes, 4);
}

}  // namespace
}  // namespace plotwright::storage
