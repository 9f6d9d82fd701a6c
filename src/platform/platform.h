#pragma once

// The platform layer: the few operating-system services that the desktop program (src/host) and
// the command-line tool (src/cli) need beyond the standard library and Qt. On Windows they talk to
// Win32; elsewhere they do nothing (arguments come from argv as given). No Qt.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plotwright::platform {

// ---- Plain logic, the same on every system ----

// A window's position and size, in logical or physical pixels.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

inline constexpr unsigned defaultDpi = 96;

// Logical pixels to physical ones: each value × (dpi ÷ 96), truncated towards zero.
WindowRect scaleWindowRect(WindowRect logical, unsigned dpi);

// Longest argument element read, in UTF-16 units.
inline constexpr std::size_t maxArgumentUnits = 32767;

// UTF-16 to UTF-8; nullopt when the text is not valid UTF-16 (an unpaired surrogate).
std::optional<std::string> utf8FromUtf16(std::u16string_view text);

// A split command line (program path first) to the program's arguments: the first element is
// skipped; each other is read up to maxArgumentUnits units and converted to UTF-8, and one that
// cannot be converted becomes an empty text.
std::vector<std::string> argumentsFromUtf16(const std::vector<std::u16string>& commandLine);

// Whether the title bar should be dark, given the registry's "AppsUseLightTheme" value:
// 0 → dark, any other value → light, missing → nullopt (leave the title bar alone).
std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme);

// ---- Operating-system services (no-ops outside Windows) ----

enum class ConsoleState {
    none,      // no console: output goes wherever the standard streams already pointed
    attached,  // the parent process's console
    allocated  // a new console, opened because a debugger is present
};

// Attaches to the parent's console; failing that, under a debugger, opens a new console,
// re-opens standard output and error on it and then calls reattachStreams (for libraries that
// hold their own output streams).
ConsoleState attachConsole(const std::function<void()>& reattachStreams = {});

// COM for this thread, apartment-threaded, for the lifetime of the object.
class ComScope {
public:
    ComScope();
    ~ComScope();
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    // True when this scope initialised COM (and so will release it).
    bool initialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

// The program's arguments as UTF-8, without the program path. On Windows they are read from the
// process's UTF-16 command line (argv is ignored); elsewhere argv[1..] as given.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// For the life of the object the standard streams carry the program's UTF-8 bytes unchanged on
// every system: on Windows output and error are switched to binary mode (so "\n" is not written
// as "\r\n" and pipes get the same bytes as on Linux) and a console is told the bytes are UTF-8.
// The console's previous code page is put back at the end, as it belongs to the user's shell.
// Elsewhere it does nothing.
class Utf8StandardStreams {
public:
    Utf8StandardStreams();
    ~Utf8StandardStreams();
    Utf8StandardStreams(const Utf8StandardStreams&) = delete;
    Utf8StandardStreams& operator=(const Utf8StandardStreams&) = delete;

private:
    [[maybe_unused]] unsigned previousOutputCodePage_ = 0;  // used on Windows only
};

// The current user's "AppsUseLightTheme" value; nullopt when missing or not on Windows.
std::optional<std::uint32_t> appsUseLightTheme();

// Whether a native message (a Windows MSG, as Qt's native event filters get it) says that the app
// theme may have changed: WM_SETTINGCHANGE naming "ImmersiveColorSet". False outside Windows.
bool isAppThemeChange(const void* nativeMessage);

// Makes the native window's title bar follow the app theme (DWM attribute 20). Returns the dark
// flag applied, or nullopt when nothing was changed (no theme value, no window, not Windows).
std::optional<bool> updateTitleBarTheme(void* nativeWindowHandle);

// The program's icon group in its Windows resources.
inline constexpr int programIconId = 101;

// Makes icon 101 of the program file the icon of the native window's class (large and small), as
// the toolkit registers the class itself. False when nothing was changed (no window, no such
// resource, not Windows).
bool applyProgramIcon(void* nativeWindowHandle);

// Lets the process `processId` bring its window to the front (Windows gives that right only to
// the program the user just started, which hands it on). False when nothing was granted.
bool allowForegroundFor(std::int64_t processId);

}  // namespace plotwright::platform
