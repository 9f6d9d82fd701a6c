#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plotwright::storage {

// A file operation that did not succeed. The message names the operation, the file and the
// system's reason, e.g. "Cannot write state_v1.tmp: No space left on device.".
class FileError : public std::runtime_error {
public:
    FileError(const std::string& message, int code, bool accessDenied = false)
        : std::runtime_error(message), code_(code), accessDenied_(accessDenied) {}
    std::string message() const { return what(); }
    // The platform's error number (errno, or GetLastError on Windows); 0 when unknown.
    int code() const { return code_; }
    // The user lacks the rights to the file, or another program holds it: the file may be
    // perfectly sound, so it is never taken for damaged.
    bool accessDenied() const { return accessDenied_; }

private:
    int code_;
    bool accessDenied_;
};

// A file read piece by piece, so a large file need not be held whole.
class FileReader {
public:
    virtual ~FileReader() = default;
    // Fills buffer with up to size further bytes; 0 at the end. Raises FileError.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

// The text of a failed operation: "Cannot {what} {name}: {reason}." Files are named by their
// file name alone (the data folder is shown once, beside the message); folders by their path.
inline std::string failureText(std::string_view what, std::string_view name,
                               std::string_view reason) {
    std::string text = "Cannot ";
    text.append(what).append(" ").append(name).append(": ").append(reason);
    if (text.back() != '.') {
        text.push_back('.');
    }
    return text;
}

// The seam between the store and the operating system. Every operation either succeeds or
// raises FileError; implementations check every return value of every call they make (a short
// write, a failed flush or close is a failure). Tests wrap it to inject failures and crashes.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // True when an entry exists at path (a link counts, wherever it leads). Raises when the
    // answer cannot be known.
    virtual bool exists(const std::filesystem::path& path) = 0;
    // The whole content of a file.
    virtual std::string readFile(const std::filesystem::path& path) = 0;
    // The content of a file, piece by piece. The default hands over readFile's text; a platform
    // that can reads the file as it goes.
    virtual std::unique_ptr<FileReader> openForReading(const std::filesystem::path& path);
    // Creates path as a new regular file (an entry already at that name, a leftover file or a
    // link, is deleted first and never followed), writes all of bytes, flushes them to the disk
    // and closes it.
    virtual void writeFileDurably(const std::filesystem::path& path, std::string_view bytes) = 0;
    // Renames from to to; callers only rename onto names that do not exist.
    virtual void rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Deletes a file.
    virtual void remove(const std::filesystem::path& path) = 0;
    // Creates a folder and any missing parents; nothing when it exists.
    virtual void createDirectories(const std::filesystem::path& path) = 0;
    // Makes the folder's entries (renames, new files) durable. A no-op where the platform
    // has no such operation.
    virtual void syncDirectory(const std::filesystem::path& path) = 0;
};

// A reader over text already in memory.
class TextReader : public FileReader {
public:
    explicit TextReader(std::string text) : text_(std::move(text)) {}
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t n = text_.copy(buffer, size, position_);
        position_ += n;
        return n;
    }

private:
    std::string text_;
    std::size_t position_ = 0;
};

inline std::unique_ptr<FileReader> FileSystem::openForReading(const std::filesystem::path& path) {
    return std::make_unique<TextReader>(readFile(path));
}

// The platform's file system (POSIX or Win32, chosen at build time).
std::shared_ptr<FileSystem> platformFileSystem();

}  // namespace plotwright::storage
