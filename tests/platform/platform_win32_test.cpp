// The Win32 side of the platform layer, run under Windows (or Wine).

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first.
#include <objbase.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/platform.h"

namespace plotwright::platform {
namespace {

// Keeps the path up to and including its last separator. Without one, find_last_of gives npos,
// npos + 1 wraps to 0 and the bare name is returned.
std::wstring siblingProgram(const wchar_t* name) {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// Starts a program with exactly this UTF-16 command line and returns its standard output.
std::string runWithCommandLine(std::wstring commandLine) {
    // TRUE makes both pipe handles inheritable, which the child needs for its output; the read end
    // is taken out again below.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        ADD_FAILURE() << "CreatePipe failed: " << GetLastError();
        return {};
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets this function's own copy. With no
    // application name given, the program is taken from the first part of that text, which is why
    // the caller quotes the path.
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    // This process must drop its own write end before reading: while a write end is open, ReadFile
    // waits for more data instead of reporting the end.
    CloseHandle(writeEnd);
    std::string output;
    if (!started) {
        ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
        CloseHandle(readEnd);
        return output;
    }
    char buffer[4096];
    DWORD read = 0;
    // The pipe is drained before the wait below, because a child that fills the pipe blocks until
    // someone reads. Once the child has ended and the pipe is empty, ReadFile fails and the loop
    // stops.
    while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        for (DWORD i = 0; i < read; ++i) {
            if (buffer[i] != '\r') {  // the probe writes in text mode
                output.push_back(buffer[i]);
            }
        }
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(readEnd);
    return output;
}

// The first word is not "theme", so the probe prints it like the other arguments, and the output
// starts with the bytes of "args".
TEST(Win32CommandLine, ArgumentsArriveAsUtf8AndInvalidOnesAsEmptyTexts) {
    std::wstring commandLine = L"\"" + siblingProgram(L"platform_probe.exe") + L"\"";
    commandLine += L" args Gr\u00fcn\u00b2 \"Hazen\u2013Williams \u03a9\" \"\" ";
    commandLine += std::wstring{L'x', wchar_t(0xD800), L'y'};  // unpaired surrogate
    commandLine += L" \U0001F331";
    const std::string output = runWithCommandLine(commandLine);
    EXPECT_EQ(output,
              "[61726773]\n"                                // args
              "[4772c3bc6ec2b2]\n"                          // Grün²
              "[48617a656ee2809357696c6c69616d7320cea9]\n"  // Hazen–Williams Ω
              "[]\n"                                        // ""
              "[]\n"                                        // x, lone D800, y
              "[f09f8cb1]\n");                              // U+1F331
}

// These tests change the real registry value of the current user. SetUp keeps what was there and
// TearDown puts it back, also after a failed assertion; a value that was missing is removed again,
// since missing and 0 mean different things to the code under test.
class AppsUseLightTheme : public ::testing::Test {
protected:
    static constexpr const wchar_t* key =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

    void SetUp() override { saved_ = appsUseLightTheme(); }
    void TearDown() override {
        if (saved_) {
            set(*saved_);
        } else {
            remove();
        }
    }
    static void set(DWORD value) {
        // A failed assertion leaves only this helper, not the test that called it; the reads that
        // follow would then report the old value.
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key, L"AppsUseLightTheme", REG_DWORD, &value,
                                  sizeof value),
                  ERROR_SUCCESS);
    }
    static void remove() { RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"AppsUseLightTheme"); }

    std::optional<std::uint32_t> saved_;
};

TEST_F(AppsUseLightTheme, IsReadFromTheCurrentUsersPersonalizeKey) {
    set(0);
    EXPECT_EQ(appsUseLightTheme(), 0u);
    set(1);
    EXPECT_EQ(appsUseLightTheme(), 1u);
    remove();
    EXPECT_EQ(appsUseLightTheme(), std::nullopt);
}

TEST_F(AppsUseLightTheme, TitleBarFollowsTheValueAndIsLeftAloneWithoutOne) {
    // The window is created without being shown, and the title-bar calls need only its handle.
    HWND window = CreateWindowExW(0, L"STATIC", L"plotwright", WS_OVERLAPPEDWINDOW, 10, 10, 100,
                                  100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        GTEST_SKIP() << "no window can be created here (error " << GetLastError() << ")";
    }
    set(0);
    EXPECT_EQ(updateTitleBarTheme(window), true);
    set(1);
    EXPECT_EQ(updateTitleBarTheme(window), false);
    remove();
    EXPECT_EQ(updateTitleBarTheme(window), std::nullopt);
    EXPECT_EQ(updateTitleBarTheme(nullptr), std::nullopt);
    DestroyWindow(window);
}

TEST(AppThemeChange, OnlyTheImmersiveColorSetSettingChange) {
    wchar_t colorSet[] = L"ImmersiveColorSet";
    wchar_t policy[] = L"Policy";
    MSG message{};
    message.message = WM_SETTINGCHANGE;
    // For this message lParam points to the name of the changed setting and may be null, so both
    // the message number and the pointer have to be checked before any text is compared.
    message.lParam = reinterpret_cast<LPARAM>(colorSet);
    EXPECT_TRUE(isAppThemeChange(&message));
    message.lParam = reinterpret_cast<LPARAM>(policy);
    EXPECT_FALSE(isAppThemeChange(&message));
    message.lParam = 0;
    EXPECT_FALSE(isAppThemeChange(&message));
    message.message = WM_PAINT;
    message.lParam = reinterpret_cast<LPARAM>(colorSet);
    EXPECT_FALSE(isAppThemeChange(&message));
    EXPECT_FALSE(isAppThemeChange(nullptr));
}

TEST(ComScope, InitialisesThisThreadApartmentThreadedAndReleasesIt) {
    {
        ComScope outer;
        ASSERT_TRUE(outer.initialized());
        // An apartment-threaded thread cannot be made multi-threaded.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
        // The refused call above took no reference and needs no CoUninitialize. This nested start
        // succeeds and counts, so each scope has to undo its own.
        ComScope nested;
        EXPECT_TRUE(nested.initialized());
    }
    // Both scopes released COM, so the thread is free to choose again.
    const HRESULT again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // S_OK means COM was not initialised on this thread any more. One reference left over from the
    // scopes would give RPC_E_CHANGED_MODE instead.
    EXPECT_EQ(again, S_OK);
    if (SUCCEEDED(again)) {
        CoUninitialize();
    }
}

TEST(AttachConsole, NeverOpensAConsoleWithoutADebugger) {
    // With a debugger attached the test stops here, because its expectations hold only without
    // one.
    ASSERT_FALSE(IsDebuggerPresent());
    bool reattached = false;
    const ConsoleState state = attachConsole([&] { reattached = true; });
    EXPECT_NE(state, ConsoleState::allocated);
    EXPECT_FALSE(reattached);
}

}  // namespace
}  // namespace plotwright::platform
