/*
 * Implements the file operations on POSIX system calls, reached through a table of function
 * pointers except for the stat and lstat queries, and turns failures into FileError with the error
 * number. Descriptors opened for reading go to a reader object that owns them, while writing a
 * file and syncing a folder close their own before raising. Flushing a file does not persist its
 * folder entry, so a caller that needs a new or renamed file to survive a crash also has to sync
 * the folder afterwards.
 */
#include "storage/file_system_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plotwright::storage {
namespace {

namespace fs = std::filesystem;

// Files by name, folders by path.
[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
    // EACCES and EPERM set accessDenied; a failure such as EIO or ENOSPC leaves it false.
    throw FileError(failureText(what, path.filename().string(), std::strerror(error)), error,
                    error == EACCES || error == EPERM);
}
[[noreturn]] void failFolder(const std::string& what, const fs::path& path, int error) {
    throw FileError(failureText(what, path.string(), std::strerror(error)), error);
}

// The C function open is variadic, so its address does not fit the three-argument pointer in
// PosixCalls; this wrapper gives it a fixed signature.
int openWrapper(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

class PosixFileReader : public FileReader {
public:
    PosixFileReader(PosixCalls calls, int fd, fs::path path)
        : calls_(calls), fd_(fd), path_(std::move(path)) {}
    ~PosixFileReader() override {
        // A negative fd_ means close() has already run; closing the old number again could hit a
        // descriptor opened since. A failure here goes unreported, as a destructor must not throw.
        if (fd_ >= 0) {
            calls_.close(fd_);
        }
    }
    PosixFileReader(const PosixFileReader&) = delete;
    PosixFileReader& operator=(const PosixFileReader&) = delete;

    std::size_t read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t n = calls_.read(fd_, buffer, size);
            if (n >= 0) {
                return static_cast<std::size_t>(n);
            }
            // EINTR means a signal arrived before any byte was read, so the same read is repeated.
            // A short read is not an error and is returned as it is.
            if (errno != EINTR) {
                fail("read", path_, errno);
            }
        }
    }

    // Closes now and reports a failed close, for callers that want to know.
    void close() {
        const int fd = fd_;
        // Cleared before the call, so the destructor does not close the descriptor a second time
        // when fail throws.
        fd_ = -1;
        if (calls_.close(fd) != 0) {
            fail("close", path_, errno);
        }
    }

private:
    PosixCalls calls_;
    int fd_;
    fs::path path_;
};

class PosixFileSystem : public FileSystem {
public:
    explicit PosixFileSystem(PosixCalls calls) : calls_(calls) {}

    bool exists(const fs::path& path) override {
        // The entry itself: a link counts even when it leads nowhere.
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0) {
            return true;
        }
        // ENOTDIR means that something on the way to the name is not a folder, so no entry can
        // exist there either.
        if (errno == ENOENT || errno == ENOTDIR) {
            return false;
        }
        fail("examine", path, errno);
    }

    std::string readFile(const fs::path& path) override {
        PosixFileReader reader(calls_, openDescriptor(path), path);
        std::string content;
        char buffer[65536];
        // A read of 0 bytes ends the loop. With full reads, a file of 150000 bytes arrives as
        // 65536, 65536 and 18928 bytes.
        while (const std::size_t n = reader.read(buffer, sizeof buffer)) {
            content.append(buffer, n);
        }
        reader.close();
        return content;
    }

    std::unique_ptr<FileReader> openForReading(const fs::path& path) override {
        return std::make_unique<PosixFileReader>(calls_, openDescriptor(path), path);
    }

    void writeFileDurably(const fs::path& path, std::string_view bytes) override {
        // A fresh, exclusive file: whatever sat at the name (a leftover, or a link planted to
        // redirect the write) is removed, never written through. Should the name be taken
        // again in between, O_EXCL fails instead of following it.
        if (calls_.unlink(path.c_str()) != 0 && errno != ENOENT) {
            fail("delete", path, errno);
        }
        int fd =
            retryOpen(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            fail("create", path, errno);
        }
        std::size_t written = 0;
        while (written < bytes.size()) {
            // A short write only advances the offset: if 4 of 10 bytes are taken, the next round
            // offers the remaining 6 from offset 4.
            ssize_t n = calls_.write(fd, bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                // A write that makes no progress without an error would loop forever.
                int error = n < 0 ? errno : EIO;
                calls_.close(fd);
                fail("write", path, error);
            }
            written += static_cast<std::size_t>(n);
        }
        if (calls_.fsync(fd) != 0) {
            // Saved first, since close may overwrite errno and the message would then name the
            // wrong reason.
            int error = errno;
            calls_.close(fd);
            fail("flush", path, error);
        }
        // A failed close may mean lost data (NFS, quotas); never retried, as the descriptor is
        // gone either way.
        if (calls_.close(fd) != 0) {
            fail("close", path, errno);
        }
    }

    void rename(const fs::path& from, const fs::path& to) override {
        if (calls_.rename(from.c_str(), to.c_str()) != 0) {
            fail("rename " + from.filename().string() + " to", to, errno);
        }
    }

    void remove(const fs::path& path) override {
        if (calls_.unlink(path.c_str()) != 0) {
            fail("delete", path, errno);
        }
    }

    void createDirectories(const fs::path& path) override {
        if (isDirectory(path)) {
            return;
        }
        // Missing parents are made from the outermost inward: for /a/b/c with only /a present, b
        // is created before c. The recursion ends at an existing folder, at a path without a
        // parent, or at the root, which is its own parent.
        if (path.has_parent_path() && path.parent_path() != path) {
            createDirectories(path.parent_path());
        }
        // Another process may create the folder after the check above; EEXIST then counts as
        // success, but only if the name really is a folder and not a file.
        if (calls_.mkdir(path.c_str(), 0755) != 0 && !(errno == EEXIST && isDirectory(path))) {
            failFolder("create folder", path, errno);
        }
    }

    void syncDirectory(const fs::path& path) override {
        // O_DIRECTORY makes the open fail on anything but a folder. Calling fsync on the folder's
        // descriptor is what persists its entries.
        int fd = retryOpen(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (fd < 0) {
            failFolder("open folder", path, errno);
        }
        if (calls_.fsync(fd) != 0) {
            int error = errno;
            calls_.close(fd);
            failFolder("flush folder", path, error);
        }
        if (calls_.close(fd) != 0) {
            failFolder("close folder", path, errno);
        }
    }

private:
    int openDescriptor(const fs::path& path) {
        const int fd = retryOpen(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
        if (fd < 0) {
            fail("open", path, errno);
        }
        return fd;
    }

    // Returns with errno as the last open left it, which the callers use for their message.
    int retryOpen(const char* path, int flags, mode_t mode) {
        int fd;
        do {
            fd = calls_.open(path, flags, mode);
        } while (fd < 0 && errno == EINTR);
        return fd;
    }

    // Follows links, so a link to a folder counts as a folder here, whereas exists looks at the
    // link itself.
    static bool isDirectory(const fs::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }

    PosixCalls calls_;
};

}  // namespace

PosixCalls PosixCalls::system() {
    return PosixCalls{openWrapper, ::read, ::write, ::fsync, ::close, ::rename, ::unlink, ::mkdir};
}

std::shared_ptr<FileSystem> posixFileSystem(PosixCalls calls) {
    return std::make_shared<PosixFileSystem>(calls);
}

std::shared_ptr<FileSystem> platformFileSystem() {
    return posixFileSystem();
}

}  // namespace plotwright::storage
