/*
 * Provides a scratch folder that lives as long as its object, the path of a program beside the
 * running executable, and a path's text as UTF-8 bytes.
 */
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <filesystem>
#include <string>

namespace plotwright::storage::testing {

// A fresh folder under the temporary folder whose name has non-ASCII letters, as many users'
// profile paths do; removed with its content at the end.
class WideTempDir {
public:
    WideTempDir() {
        wchar_t temp[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, temp);
        // The process id keeps test processes that run together apart, the counter the folders of
        // one process.
        static int counter = 0;
        path_ = std::filesystem::path(temp) /
                (L"plotwright Jürgen Ω " + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++counter));
        // Process ids are reused, so a killed run may have left a folder of this name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~WideTempDir() {
        // With an error code a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    WideTempDir(const WideTempDir&) = delete;
    WideTempDir& operator=(const WideTempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::filesystem::path siblingProgram(const wchar_t* name) {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(std::wstring(self, length)).parent_path() / name;
}

inline std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace plotwright::storage::testing
