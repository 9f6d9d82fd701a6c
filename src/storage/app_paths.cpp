#include "storage/app_paths.h"

#include <cstdlib>

#include "storage/file_system.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: these need its types.
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include "storage/file_system_win32.h"
#endif

namespace plotwright::storage {

#ifndef _WIN32
std::filesystem::path applicationSupportFolder() {
    // An empty or relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "plotwright";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        throw FileError("No home folder to keep local data in (HOME is not set)", 0);
    }
    return std::filesystem::path(home) / ".local" / "share" / "plotwright";
}
#else
std::filesystem::path applicationSupportFolder() {
    // The roaming profile folder, then company and product as in the program's version
    // information. Wide paths throughout: user names are often not ASCII.
    PWSTR roaming = nullptr;
    const HRESULT result =
        SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &roaming);
    if (FAILED(result) || roaming == nullptr) {
        CoTaskMemFree(roaming);
        throw FileError("No application data folder to keep local data in: " +
                            win32ErrorText(static_cast<DWORD>(result)),
                        static_cast<int>(result));
    }
    std::filesystem::path folder(roaming);
    CoTaskMemFree(roaming);
    return folder / L"Plotwright" / L"plotwright";
}
#endif

std::filesystem::path appDataFolder() {
    return applicationSupportFolder() / "plotwright";
}

}  // namespace plotwright::storage
