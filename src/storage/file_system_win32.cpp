/*
 * Implements the file operations on Win32 calls, most of them reached through a table of function
 * pointers, and turns failures into FileError with the Win32 error code and its text. Opening,
 * deleting and renaming go through one retry loop that waits while another program holds the file;
 * reads, writes and flushes on an open handle are not repeated. Durability rests on flushing the
 * written file before it is closed and on renames that write through to the disk.
 */
#include "storage/file_system_win32.h"

#include <algorithm>
#include <limits>
#include <string>

namespace plotwright::storage {
namespace {

namespace fs = std::filesystem;

std::string utf8(const std::wstring& wide) {
    if (wide.empty()) {
        return {};
    }
    const int length = static_cast<int>(wide.size());
    // With no output buffer the call only measures the bytes needed, and the second call fills a
    // string of that size. The length is passed explicitly, so no terminator is counted: a single
    // é gives 2. A size of 0 means the conversion failed, and the result is empty.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, out.data(), size, nullptr, nullptr);
    }
    return out;
}

// Paths in messages as UTF-8 whatever the ANSI code page is.
std::string pathText(const fs::path& path) {
    return utf8(path.native());
}

// Files by name, folders by path.
// Another program (a virus scanner, a search indexer, a backup tool) holding the file open.
bool heldByAnotherProgram(DWORD error) {
    // Windows also reports ERROR_ACCESS_DENIED for plain missing rights, so such a failure in a
    // retried operation goes through all the waits before it is raised.
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

[[noreturn]] void fail(const std::string& what, const fs::path& path, DWORD error) {
    throw FileError(failureText(what, pathText(path.filename()), win32ErrorText(error)),
                    static_cast<int>(error), heldByAnotherProgram(error));
}
[[noreturn]] void failFolder(const std::string& what, const fs::path& path, DWORD error) {
    throw FileError(failureText(what, pathText(path), win32ErrorText(error)),
                    static_cast<int>(error));
}

class Win32FileSystem : public FileSystem {
public:
    explicit Win32FileSystem(Win32Calls calls) : calls_(calls) {}

    bool exists(const fs::path& path) override {
        // The attributes are those of the entry itself, so a symbolic link counts even when its
        // target is gone.
        if (calls_.getFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            return true;
        }
        const DWORD error = GetLastError();
        // Either the name or a folder on the way to it is missing; both are a certain no, while
        // other errors leave the answer open and are raised.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return false;
        }
        fail("examine", path, error);
    }

    std::string readFile(const fs::path& path) override {
        HANDLE file = open(path, GENERIC_READ, OPEN_EXISTING, "open");
        std::string content;
        char buffer[65536];
        for (;;) {
            DWORD read = 0;
            if (!calls_.readFile(file, buffer, sizeof buffer, &read, nullptr)) {
                // Taken before closeHandle, which may replace the thread's last error.
                const DWORD error = GetLastError();
                calls_.closeHandle(file);
                fail("read", path, error);
            }
            // A successful read of 0 bytes is how ReadFile reports the end of a file.
            if (read == 0) {
                break;
            }
            content.append(buffer, read);
        }
        if (!calls_.closeHandle(file)) {
            fail("close", path, GetLastError());
        }
        return content;
    }

    void writeFileDurably(const fs::path& path, std::string_view bytes) override {
        // A fresh file: whatever sat at the name (a leftover, or a link planted to redirect the
        // write) is deleted, which removes a link itself, and CREATE_NEW never opens an
        // existing entry, so the write cannot land anywhere else.
        retrying("delete", path, [&] {
            // Nothing to delete counts as success. For other failures the lambda returns false
            // with the last error untouched, and the retry loop reads it from there.
            const bool gone = calls_.deleteFile(path.c_str()) != 0;
            return gone || GetLastError() == ERROR_FILE_NOT_FOUND ||
                   GetLastError() == ERROR_PATH_NOT_FOUND;
        });
        HANDLE file = open(path, GENERIC_WRITE, CREATE_NEW, "create");
        std::size_t written = 0;
        while (written < bytes.size()) {
            // WriteFile takes a 32-bit size, so larger content is split: 5 GiB, or 5368709120
            // bytes, is offered as 4294967295 and then 1073741825 bytes.
            const DWORD chunk = static_cast<DWORD>(
                std::min<std::size_t>(bytes.size() - written, std::numeric_limits<DWORD>::max()));
            DWORD n = 0;
            const BOOL ok = calls_.writeFile(file, bytes.data() + written, chunk, &n, nullptr);
            if (!ok || n == 0) {
                // A write that makes no progress without an error would loop forever.
                const DWORD error = ok ? ERROR_WRITE_FAULT : GetLastError();
                calls_.closeHandle(file);
                fail("write", path, error);
            }
            written += n;
        }
        if (!calls_.flushFileBuffers(file)) {
            const DWORD error = GetLastError();
            calls_.closeHandle(file);
            fail("flush", path, error);
        }
        if (!calls_.closeHandle(file)) {
            fail("close", path, GetLastError());
        }
    }

    void rename(const fs::path& from, const fs::path& to) override {
        // Write-through: the call returns once the new name is on the disk.
        retrying("rename " + pathText(from.filename()) + " to", to, [&] {
            // MOVEFILE_COPY_ALLOWED is left out, so a move to another volume fails instead of
            // turning into a copy followed by a delete.
            return calls_.moveFileEx(from.c_str(), to.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        });
    }

    void remove(const fs::path& path) override {
        retrying("delete", path, [&] { return calls_.deleteFile(path.c_str()) != 0; });
    }

    void createDirectories(const fs::path& path) override {
        if (isDirectory(path)) {
            return;
        }
        if (path.has_relative_path() && path.parent_path() != path) {
            createDirectories(path.parent_path());
        }
        if (!calls_.createDirectory(path.c_str(), nullptr)) {
            const DWORD error = GetLastError();
            // Another process may have created the folder since the check above. That is success
            // only when the name belongs to a folder; a file there is still an error.
            if (!(error == ERROR_ALREADY_EXISTS && isDirectory(path))) {
                failFolder("create folder", path, error);
            }
        }
    }

    // Windows has no flush for a folder's entries; MOVEFILE_WRITE_THROUGH makes each rename
    // durable instead.
    void syncDirectory(const fs::path&) override {}

private:
    HANDLE open(const fs::path& path, DWORD access, DWORD disposition, const char* what) {
        HANDLE file = INVALID_HANDLE_VALUE;
        retrying(what, path, [&] {
            // FILE_SHARE_READ lets others read the file while this handle is open, but not write,
            // delete or rename it. The handle of the successful attempt stays in the captured
            // variable.
            file = calls_.createFile(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
            return file != INVALID_HANDLE_VALUE;
        });
        return file;
    }

    // Runs attempt until it succeeds; a failure caused by another program's handle is tried
    // again after each of the delays, any other failure is reported at once.
    template <typename Attempt>
    void retrying(const std::string& what, const fs::path& path, Attempt attempt) {
        // Five delays allow six attempts with 10 + 20 + 40 + 80 + 160 = 310 ms of waiting in all.
        // An attempt that returns false must leave its reason in GetLastError.
        for (std::size_t tries = 0;; ++tries) {
            if (attempt()) {
                return;
            }
            const DWORD error = GetLastError();
            // After the sixth failure tries is 5, the number of delays, so the error is raised
            // before the table is read past its end.
            if (!heldByAnotherProgram(error) || tries == std::size(win32RetryDelaysMs)) {
                fail(what, path, error);
            }
            calls_.sleep(win32RetryDelaysMs[tries]);
        }
    }

    bool isDirectory(const fs::path& path) {
        const DWORD attributes = calls_.getFileAttributes(path.c_str());
        // INVALID_FILE_ATTRIBUTES has all bits set, the folder bit too, so it has to be ruled out
        // first.
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    Win32Calls calls_;
};

}  // namespace

std::string win32ErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    // The system allocates the buffer, which is why LocalFree releases it below. Ignoring inserts
    // keeps placeholders such as %1 as text, since no arguments are given to fill them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : L"";
    LocalFree(buffer);
    // The final period goes too: "Access is denied.\r\n" becomes "Access is denied", and
    // failureText puts one period back.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.')) {
        text.pop_back();
    }
    if (text.empty()) {
        return "error " + std::to_string(error);
    }
    return utf8(text);
}

Win32Calls Win32Calls::system() {
    return Win32Calls{::CreateFileW,        ::ReadFile,    ::WriteFile,   ::FlushFileBuffers,
                      ::CloseHandle,        ::MoveFileExW, ::DeleteFileW, ::CreateDirectoryW,
                      ::GetFileAttributesW, ::Sleep};
}

std::shared_ptr<FileSystem> win32FileSystem(Win32Calls calls) {
    return std::make_shared<Win32FileSystem>(calls);
}

std::shared_ptr<FileSystem> platformFileSystem() {
    return win32FileSystem();
}

}  // namespace plotwright::storage
