// The Win32 side of the platform layer.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: these need its types.
#include <dwmapi.h>
#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <iostream>

#include "platform/platform.h"

namespace plotwright::platform {
namespace {

// The casts between wchar_t and char16_t pointers below need units of equal size.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD darkModeAttribute = 20;

// Re-opens a standard stream on the console; when that fails, the descriptor becomes a copy of
// standard output's so writes still land somewhere sensible.
void reopenOnConsole(FILE* stream, int descriptor) {
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0) {
        _dup2(_fileno(stdout), descriptor);
    }
}

}  // namespace

std::optional<std::string> utf8FromUtf16(std::u16string_view text) {
    // WideCharToMultiByte reports a length of zero as an error, which would turn a valid empty
    // text into nullopt.
    if (text.empty()) {
        return std::string();
    }
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    // The first call only measures. The error flag makes an unpaired surrogate fail instead of
    // becoming a replacement character, and the explicit length keeps a terminator out of the
    // count.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, length, nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0) {
        return std::nullopt;
    }
    std::string out(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, length, out.data(), size, nullptr,
                            nullptr) != size) {
        return std::nullopt;
    }
    return out;
}

ConsoleState attachConsole(const std::function<void()>& reattachStreams) {
    // With the parent's console the streams stay as they are and reattachStreams is not called.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        return ConsoleState::attached;
    }
    if (!IsDebuggerPresent() || !AllocConsole()) {
        return ConsoleState::none;
    }
    // Output goes first, because the fallback for standard error copies standard output's
    // descriptor.
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    std::ios::sync_with_stdio();
    // Runs last, so that other libraries find the streams already reopened. Calling an empty
    // function would throw.
    if (reattachStreams) {
        reattachStreams();
    }
    return ConsoleState::allocated;
}

ComScope::ComScope() {
    // S_FALSE means COM was already initialised on this thread; it still needs its release.
    initialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

ComScope::~ComScope() {
    // A failed CoInitializeEx, as on a thread that already uses the multithreaded model, must not
    // be balanced by a release: that would undo another caller's initialisation.
    if (initialized_) {
        CoUninitialize();
    }
}

std::vector<std::string> commandLineArguments(int, char**) {
    int count = 0;
    // The pointers and their texts share one block, so a single LocalFree releases it all, once
    // the loop has copied each text.
    LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (split == nullptr) {
        return {};
    }
    std::vector<std::u16string> commandLine;
    commandLine.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        commandLine.emplace_back(reinterpret_cast<const char16_t*>(split[i]));
    }
    LocalFree(split);
    // The program path is still the first element here; argumentsFromUtf16 skips it.
    return argumentsFromUtf16(commandLine);
}

Utf8StandardStreams::Utf8StandardStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    previousOutputCodePage_ = GetConsoleOutputCP();  // 0 without a console
    // A console on code page 850 is switched to UTF-8 and later back; one already on UTF-8 is left
    // alone both times.
    if (previousOutputCodePage_ != 0 && previousOutputCodePage_ != CP_UTF8) {
        SetConsoleOutputCP(CP_UTF8);
    }
}

Utf8StandardStreams::~Utf8StandardStreams() {
    // Buffered bytes must reach the console while it still reads them as UTF-8, so the flushes
    // precede the code page's return. The C++ streams go first, as they may pass their bytes on to
    // the C streams.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    if (previousOutputCodePage_ != 0 && previousOutputCodePage_ != CP_UTF8) {
        SetConsoleOutputCP(previousOutputCodePage_);
    }
}

std::optional<std::uint32_t> appsUseLightTheme() {
    DWORD value = 0;
    DWORD size = sizeof(value);
    // The type filter makes a value that is not a DWORD fail, so it counts as missing.
    const LSTATUS status = RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

bool isAppThemeChange(const void* nativeMessage) {
    if (nativeMessage == nullptr) {
        return false;
    }
    const MSG& message = *static_cast<const MSG*>(nativeMessage);
    // The order matters: lParam is read as a text pointer only for this message, and only when it
    // is not null.
    return message.message == WM_SETTINGCHANGE && message.lParam != 0 &&
           std::wcscmp(reinterpret_cast<const wchar_t*>(message.lParam), L"ImmersiveColorSet") == 0;
}

std::optional<bool> updateTitleBarTheme(void* nativeWindowHandle) {
    if (nativeWindowHandle == nullptr) {
        return std::nullopt;
    }
    const std::optional<bool> dark = darkTitleBarFor(appsUseLightTheme());
    if (!dark) {
        return std::nullopt;
    }
    // The attribute is read as a four-byte BOOL, so a C++ bool of another size would not do.
    const BOOL useDark = *dark ? TRUE : FALSE;
    if (FAILED(DwmSetWindowAttribute(static_cast<HWND>(nativeWindowHandle), darkModeAttribute,
                                     &useDark, sizeof(useDark)))) {
        return std::nullopt;
    }
    return dark;
}

bool applyProgramIcon(void* nativeWindowHandle) {
    if (nativeWindowHandle == nullptr) {
        return false;
    }
    HINSTANCE program = GetModuleHandleW(nullptr);
    const auto load = [program](int widthMetric, int heightMetric) {
        // Shared: the system keeps the icon for the life of the program, as a class icon needs.
        return static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(programIconId), IMAGE_ICON,
                                             GetSystemMetrics(widthMetric),
                                             GetSystemMetrics(heightMetric), LR_SHARED));
    };
    HICON largeIcon = load(SM_CXICON, SM_CYICON);
    HICON smallIcon = load(SM_CXSMICON, SM_CYSMICON);
    // Both icons must load before either is set, so a missing one leaves the class unchanged.
    if (largeIcon == nullptr || smallIcon == nullptr) {
        return false;
    }
    auto* window = static_cast<HWND>(nativeWindowHandle);
    // SetClassLongPtrW returns the previous value, which is also zero when the class had no icon.
    // Only the last error tells failure apart, and success does not reset it, so it is cleared
    // first.
    SetLastError(ERROR_SUCCESS);
    SetClassLongPtrW(window, GCLP_HICON, reinterpret_cast<LONG_PTR>(largeIcon));
    SetClassLongPtrW(window, GCLP_HICONSM, reinterpret_cast<LONG_PTR>(smallIcon));
    return GetLastError() == ERROR_SUCCESS;
}

bool allowForegroundFor(std::int64_t processId) {
    // The sign test also keeps -1 out: as a DWORD it is ASFW_ANY, which would grant the right to
    // every process.
    return processId > 0 && AllowSetForegroundWindow(static_cast<DWORD>(processId)) != 0;
}

}  // namespace plotwright::platform
