// The platform layer's plain logic; on Windows the same tests also exercise the Win32 converter.

#include "platform/platform.h"

#include <gtest/gtest.h>

namespace plotwright::platform {
namespace {

// Each value becomes value × dpi / 96 with the fraction dropped: 10 at 120 dpi is 12.5 and gives
// 12, and at 72 dpi 7.5 gives 7. Position and size follow the same rule.
TEST(ScaleWindowRect, ScalesEachValueAndTruncatesTowardsZero) {
    const WindowRect window{10, 10, 1280, 720};
    struct Case {
        unsigned dpi;
        WindowRect expected;
    } cases[] = {
        {96, {10, 10, 1280, 720}},   {120, {12, 12, 1600, 900}},  {144, {15, 15, 1920, 1080}},
        {168, {17, 17, 2240, 1260}}, {192, {20, 20, 2560, 1440}}, {72, {7, 7, 960, 540}},
    };
    for (const auto& c : cases) {
        const WindowRect got = scaleWindowRect(window, c.dpi);
        EXPECT_EQ(got, c.expected) << c.dpi << " dpi gave (" << got.x << ", " << got.y << ") "
                                   << got.width << " × " << got.height;
    }
    // Negative origins (a monitor left of the primary one) truncate towards zero, not down.
    EXPECT_EQ(scaleWindowRect({-5, -11, 1, 3}, 144), (WindowRect{-7, -16, 1, 4}));
}

// The last case sits on the edges of the encoding: U+07FF is the highest character with two bytes
// and U+0800 the lowest with three. U+FFFD in the input is ordinary text and must not be taken for
// a failed conversion.
TEST(Utf8FromUtf16, ConvertsValidTextIncludingSurrogatePairs) {
    struct Case {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"", ""},
        {u"plain ascii", "plain ascii"},
        {u"ft²", "ft\xC2\xB2"},
        {u"Hazen–Williams", "Hazen\xE2\x80\x93Williams"},
        {u"Jürgen Ω", "J\xC3\xBCrgen \xCE\xA9"},
        {u"\U0001F331", "\xF0\x9F\x8C\xB1"},
        {u"\uFFFD\u07FF\u0800", "\xEF\xBF\xBD\xDF\xBF\xE0\xA0\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8FromUtf16(c.in), c.out);
    }
}

// One bad unit makes the whole text fail: a, a lone D83C and b give nullopt, not the valid letters
// or a replacement character.
TEST(Utf8FromUtf16, RejectsUnpairedSurrogates) {
    const std::u16string bad[] = {
        {char16_t(0xD800)},
        {char16_t(0xDC00)},
        {u'a', char16_t(0xD83C), u'b'},
        {char16_t(0xDF31), char16_t(0xD83C)},  // a pair in the wrong order
        {u'x', char16_t(0xDBFF)},              // high surrogate at the very end
    };
    for (const auto& text : bad) {
        EXPECT_EQ(utf8FromUtf16(text), std::nullopt) << text.size() << " units";
    }
}

TEST(ArgumentsFromUtf16, SkipsProgramPathAndEmptiesUnconvertibleElements) {
    EXPECT_TRUE(argumentsFromUtf16({}).empty());
    EXPECT_TRUE(argumentsFromUtf16({u"C:\\plotwright.exe"}).empty());

    // A bad element keeps its place as an empty text, so the arguments after it do not move up.
    // The result cannot tell the third element here from the really empty fourth.
    const std::vector<std::u16string> commandLine = {
        u"C:\\Programme\\Plotwright\\plotwright.exe",
        u"--flag",
        {u'a', char16_t(0xD800)},
        u"",
        u"Müller Ω ²",
    };
    EXPECT_EQ(argumentsFromUtf16(commandLine),
              (std::vector<std::string>{"--flag", "", "", "M\xC3\xBCller \xCE\xA9 \xC2\xB2"}));
}

TEST(ArgumentsFromUtf16, ReadsAtMost32767UnitsOfAnElement) {
    const std::u16string longElement(40000, u'a');
    auto args = argumentsFromUtf16({u"p", longElement});
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0], std::string(maxArgumentUnits, 'a'));

    // The limit falls between the two halves of a pair: what is read is not valid UTF-16.
    std::u16string split(maxArgumentUnits - 1, u'a');
    // 32766 letters and two surrogate units make 32768, so the cut leaves a high surrogate at the
    // end and the whole argument becomes empty.
    split += u"\U0001F331";
    EXPECT_EQ(argumentsFromUtf16({u"p", split}), std::vector<std::string>{""});

    std::u16string fits(maxArgumentUnits - 2, u'a');
    fits += u"\U0001F331";
    // The limit counts UTF-16 units before conversion, not bytes: 32765 letters and a pair just
    // fit, and the pair's two units become four bytes.
    EXPECT_EQ(argumentsFromUtf16({u"p", fits})[0].size(), maxArgumentUnits - 2 + 4);
}

TEST(DarkTitleBarFor, ZeroMeansDarkMissingMeansNoChange) {
    EXPECT_EQ(darkTitleBarFor(std::nullopt), std::nullopt);
    EXPECT_EQ(darkTitleBarFor(0u), true);
    EXPECT_EQ(darkTitleBarFor(1u), false);
    EXPECT_EQ(darkTitleBarFor(2u), false);
}

#ifndef _WIN32
TEST(PlatformServices, DoNothingOutsideWindows) {
    EXPECT_EQ(attachConsole([] { FAIL() << "no console is created here"; }), ConsoleState::none);
    ComScope com;
    EXPECT_FALSE(com.initialized());
    EXPECT_EQ(appsUseLightTheme(), std::nullopt);
    int window = 0;
    EXPECT_EQ(updateTitleBarTheme(&window), std::nullopt);

    char program[] = "plotwright";
    char first[] = "Grün²";
    char second[] = "";
    char* argv[] = {program, first, second, nullptr};
    // The count decides where the list ends: the same array with a count of 1 yields no arguments,
    // whatever follows the program name.
    EXPECT_EQ(commandLineArguments(3, argv), (std::vector<std::string>{"Grün²", ""}));
    EXPECT_TRUE(commandLineArguments(1, argv).empty());
}
#endif

}  // namespace
}  // namespace plotwright::platform
