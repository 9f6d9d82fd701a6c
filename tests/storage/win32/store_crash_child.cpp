// Runs one store operation and stops the process dead before file operation K (counted from 0)
// of that operation, the way a power cut or a killed process would; the crash tests start it.
//   store_crash_child save <folder> <K> <theme>   saves the default document with that theme
//   store_crash_child load <folder> <K>           loads (and so recovers) the document
// Exit code 0 when the operation ended before reaching K, 3 on a failure, 77 for the crash.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "storage/file_system_win32.h"
#include "storage/local_store.h"

namespace {

using namespace plotwright::storage;
namespace fs = std::filesystem;

class CrashingFileSystem : public FileSystem {
public:
    CrashingFileSystem(std::shared_ptr<FileSystem> inner, long crashAt)
        : inner_(std::move(inner)), crashAt_(crashAt) {}

    bool exists(const fs::path& path) override {
        step();
        return inner_->exists(path);
    }
    std::string readFile(const fs::path& path) override {
        step();
        return inner_->readFile(path);
    }
    void writeFileDurably(const fs::path& path, std::string_view bytes) override {
        if (count_ == crashAt_) {
            // Dies half-way through the write: a torn temporary file is left behind.
            inner_->writeFileDurably(path, bytes.substr(0, bytes.size() / 2));
        }
        step();
        inner_->writeFileDurably(path, bytes);
    }
    void rename(const fs::path& from, const fs::path& to) override {
        step();
        inner_->rename(from, to);
    }
    void remove(const fs::path& path) override {
        step();
        inner_->remove(path);
    }
    void createDirectories(const fs::path& path) override {
        step();
        inner_->createDirectories(path);
    }
    void syncDirectory(const fs::path& path) override {
        step();
        inner_->syncDirectory(path);
    }

private:
    void step() {
        if (count_++ == crashAt_) {
            TerminateProcess(GetCurrentProcess(), 77);
        }
    }

    std::shared_ptr<FileSystem> inner_;
    long crashAt_;
    long count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const auto args = plotwright::platform::commandLineArguments(argc, argv);
    if (args.size() < 3) {
        std::fputs("usage: store_crash_child save|load <folder> <K> [theme]\n", stderr);
        return 2;
    }
    const fs::path folder(std::u8string(args[1].begin(), args[1].end()));
    auto fileSystem = std::make_shared<CrashingFileSystem>(win32FileSystem(), std::stol(args[2]));
    LocalStore store(folder, fileSystem, systemNow);
    try {
        if (args[0] == "save" && args.size() == 4) {
            store.save(LocalData().copyWith({.themeName = args[3]}));
        } else if (args[0] == "load") {
            store.load();
        } else {
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    return 0;
}
