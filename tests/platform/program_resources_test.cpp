// The program's Windows resources, read back from this test program, which links the same
// resource script as plotwright.exe: icon group 101, version information and the manifest.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/version.h"

namespace plotwright::platform {
namespace {

#pragma pack(push, 2)
// Packed to 2 bytes an entry takes 14: four BYTEs, two WORDs, a DWORD and a WORD. Default
// alignment would pad it to 16, and reading the second image of a group would start in the wrong
// place.
struct GroupIconEntry {  // GRPICONDIRENTRY: one image of an icon group
    BYTE width;          // 0 means 256
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    WORD id;
};
struct GroupIconHeader {  // GRPICONDIR without its entries
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

// Resource types by number: the RT_ names follow the build's ANSI or Unicode setting.
const LPCWSTR iconType = MAKEINTRESOURCEW(3);
const LPCWSTR groupIconType = MAKEINTRESOURCEW(14);
const LPCWSTR manifestType = MAKEINTRESOURCEW(24);

// A null module means the running program itself. The returned pointer leads into its loaded
// image, so it stays valid while the program runs and must not be freed. A resource that is not
// found gives a null pointer and size 0.
std::pair<const BYTE*, DWORD> resourceBytes(LPCWSTR name, LPCWSTR type) {
    HRSRC found = FindResourceW(nullptr, name, type);
    if (found == nullptr) {
        return {nullptr, 0};
    }
    HGLOBAL loaded = LoadResource(nullptr, found);
    return {static_cast<const BYTE*>(LockResource(loaded)), SizeofResource(nullptr, found)};
}

// The version functions below read a file by its path, not a loaded module, so the test needs its
// own path.
std::wstring programPath() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length);
}

std::string narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());  // the expected texts are ASCII
}

TEST(ProgramResources, IconGroupHoldsTheTenImages) {
    const auto [bytes, size] = resourceBytes(MAKEINTRESOURCEW(programIconId), groupIconType);
    ASSERT_NE(bytes, nullptr) << "no icon group " << programIconId;
    // The size is checked before each copy, so a cut-off resource fails an assertion instead of
    // being read past its end.
    ASSERT_GE(size, sizeof(GroupIconHeader));
    GroupIconHeader header;
    std::memcpy(&header, bytes, sizeof header);
    EXPECT_EQ(header.type, 1);
    ASSERT_EQ(header.count, 10);
    // The header takes 6 bytes and the entries 10 × 14, so at least 146 bytes are needed.
    ASSERT_GE(size, sizeof header + header.count * sizeof(GroupIconEntry));

    // A multiset ignores the order of the images in the group but keeps duplicates, so a doubled
    // image cannot hide a missing one.
    std::multiset<std::pair<int, int>> images;  // (side, bits per pixel)
    for (int i = 0; i < header.count; ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, bytes + sizeof header + i * sizeof entry, sizeof entry);
        EXPECT_EQ(entry.width, entry.height);
        images.emplace(entry.width == 0 ? 256 : entry.width, entry.bitCount);
        // Each image is its own RT_ICON resource of the size the group announces.
        const auto [image, imageSize] = resourceBytes(MAKEINTRESOURCEW(entry.id), iconType);
        EXPECT_NE(image, nullptr);
        EXPECT_EQ(imageSize, entry.bytesInResource);
    }
    // Three sides (16, 32, 48) in three depths (4, 8, 32) make nine images; the 256 one comes in
    // 32 bits only, which makes ten.
    const std::multiset<std::pair<int, int>> expected = {{256, 32}, {48, 4}, {48, 8},  {48, 32},
                                                         {32, 4},   {32, 8}, {32, 32}, {16, 4},
                                                         {16, 8},   {16, 32}};
    EXPECT_EQ(images, expected);
}

TEST(ProgramResources, IconLoadsAtEverySize) {
    // LoadIconW returns a shared icon, which must not be destroyed. The LoadImageW icons in the
    // loop are loaded without LR_SHARED, so each belongs to the test and ends in DestroyIcon.
    HICON standard = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(programIconId));
    ASSERT_NE(standard, nullptr);
    for (int side : {16, 32, 48, 256}) {
        HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(programIconId),
                                 IMAGE_ICON, side, side, 0);
        ASSERT_NE(icon, nullptr) << side;
        ICONINFO info{};
        // GetIconInfo creates two new bitmaps, colour and mask, which the caller has to delete.
        // The colour bitmap shows the real side of the loaded image.
        ASSERT_TRUE(GetIconInfo(static_cast<HICON>(icon), &info)) << side;
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, side);
        EXPECT_EQ(bitmap.bmHeight, side);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(static_cast<HICON>(icon));
    }
}

TEST(ProgramResources, VersionInformation) {
    const std::wstring path = programPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version information";
    // The pointers that VerQueryValueW hands out below lead into this block, so it must live, and
    // not be resized, until the last of them is used.
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const auto& v = versionNumbers;
    EXPECT_EQ(fixed->dwFileVersionMS, (v[0] << 16) | v[1]);
    EXPECT_EQ(fixed->dwFileVersionLS, (v[2] << 16) | v[3]);
    EXPECT_EQ(fixed->dwProductVersionMS, (v[0] << 16) | v[1]);
    EXPECT_EQ(fixed->dwProductVersionLS, (v[2] << 16) | v[3]);
    // The text form and the numbers agree: "0.3.2+6" is 0.3.2.6.
    EXPECT_EQ(std::string(versionText), std::to_string(v[0]) + "." + std::to_string(v[1]) + "." +
                                            std::to_string(v[2]) + "+" + std::to_string(v[3]));

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // The length is in bytes: two WORDs, the language and the code page. Written as hex one after
    // the other they form the 040904e4 in the path the strings are looked up under.
    ASSERT_GE(length, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 0x04e4);

    const std::vector<std::pair<std::wstring, std::string>> strings = {
        {L"FileDescription", "plotwright"},
        {L"InternalName", "plotwright"},
        {L"ProductName", "plotwright"},
        {L"OriginalFilename", "plotwright.exe"},
        {L"FileVersion", versionText},
        {L"ProductVersion", versionText},
        {L"CompanyName", "The Plotwright project"},
    };
    // A string that is not there gives "<missing>", so the comparison fails with a readable text
    // and no null pointer is used.
    const auto value = [&block](const std::wstring& name) {
        wchar_t* text = nullptr;
        UINT units = 0;
        const std::wstring query = L"\\StringFileInfo\\040904e4\\" + name;
        if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&text), &units) ||
            text == nullptr) {
            return std::string("<missing>");
        }
        return narrow(std::wstring(text));
    };
    for (const auto& [name, expected] : strings) {
        EXPECT_EQ(value(name), expected) << narrow(name);
    }
    EXPECT_THAT(value(L"LegalCopyright"),
                testing::MatchesRegex("Copyright .* the Plotwright project"));
}

TEST(ProgramResources, ManifestSettings) {
    const auto [bytes, size] = resourceBytes(MAKEINTRESOURCEW(1), manifestType);
    ASSERT_NE(bytes, nullptr) << "no manifest";
    // The text is built from the resource's size, because nothing guarantees a terminating zero
    // after the manifest.
    const std::string manifest(reinterpret_cast<const char*>(bytes), size);
    const auto has = [&manifest](const char* pattern) {
        // The pattern may match anywhere in the manifest, and the \s parts let its layout change.
        // The order of the attributes within an element is still fixed.
        return std::regex_search(manifest, std::regex(pattern));
    };
    EXPECT_TRUE(has(R"(<requestedExecutionLevel\s+level="asInvoker"\s+uiAccess="false"\s*/>)"));
    EXPECT_TRUE(has(R"(<dpiAwareness[^>]*>\s*PerMonitorV2\s*</dpiAwareness>)"));
    // Windows 10's compatibility identifier.
    EXPECT_TRUE(has(R"(<supportedOS\s+Id="\{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a\}"\s*/>)"));
}

LRESULT CALLBACK plainWindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcW(window, message, w, l);
}

TEST(ProgramResources, WindowClassTakesTheProgramIcon) {
    EXPECT_FALSE(applyProgramIcon(nullptr));
    // The zeroed structure registers the class without an icon, so the handle read before
    // applyProgramIcon is 0 and the one read after it can only come from that call.
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = plainWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"PlotwrightIconTest";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"plotwright", WS_OVERLAPPEDWINDOW,
                                  0, 0, 100, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetClassLongPtrW(window, GCLP_HICON), 0);

    EXPECT_TRUE(applyProgramIcon(window));
    // A shared icon: loading 101 again at the standard size gives the very handle the class holds.
    const auto classIcon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
    EXPECT_EQ(classIcon, LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(programIconId)));
    EXPECT_NE(GetClassLongPtrW(window, GCLP_HICONSM), 0);

    // The window has to go first: a class cannot be unregistered while a window of it exists.
    DestroyWindow(window);
    UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
}

}  // namespace
}  // namespace plotwright::platform
