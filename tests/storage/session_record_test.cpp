/*
 * Checks the text form of a session record and the pair of files that holds it. The text tests
 * pass records through sessionText and readSessionText; the file tests save and load them through
 * SessionFile in a fresh folder. Where the order of steps or a failure matters, FaultyFileSystem
 * stands between SessionFile and the real disk to log each step or to throw in its place.
 */
#include "storage/session_record.h"

#include <gtest/gtest.h>

#include "storage/local_store.h"
#include "storage_test_support.h"

namespace plotwright::storage {
namespace {

using testing::FaultyFileSystem;
using testing::FileOp;
using testing::readText;
using testing::TempDir;
using testing::writeText;

// Builds the record most tests here start from. Its values are ones a text form could easily
// spoil: a decimal comma, a blank inside a number, curly quotes, a fraction sign, an empty text, a
// page without rows and a negative window position.
SessionRecord sampleRecord() {
    SessionRecord record;
    record.section = "landscape";
    record.setCalculator("irrigation", "irrigation.run");
    record.setCalculator("landscape", "landscape.material-estimate");
    record.setPage("irrigation.run", {{{"pressure", "60"}, {"flow", "12,5"}},
                                      {{{"type", "pipe"}, {"length", "1 000"}},
                                       {{"type", "joint"}, {"jointKind", "elbow-90"}, {"k", ""}},
                                       {{"type", "outlet"}, {"outlet", "2 ½"}}}});
    record.setPage("basic", {{{"expression", "sqrt(2)*“3”"}}, {}});
    // The order is x, y, width, height. The last flag is true because a text without it reads as
    // false, so a flag lost on the way would show.
    record.window = WindowSession{-1200, 40, 900, 700, true};
    return record;
}

TEST(SessionRecordTest, TextReadsBackAsTheSameRecord) {
    const SessionRecord record = sampleRecord();
    const std::string text = sessionText(record);
    // The whole record is one line, without a line break at its end either.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const auto read = readSessionText(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, record);
    EXPECT_EQ(read->page("irrigation.run")->rows.size(), 3u);
    EXPECT_EQ(read->calculator("landscape"), "landscape.material-estimate");
}

TEST(SessionRecordTest, SettersReplaceInPlace) {
    SessionRecord record = sampleRecord();
    record.setCalculator("irrigation", "irrigation.velocity");
    record.setPage("basic", {{{"expression", "1"}}, {}});
    record.erasePage("irrigation.run");
    // Erasing a page that is not there must change nothing: of the two sample pages, one is left
    // after both calls.
    record.erasePage("never.there");
    // The sample sets irrigation before landscape. Finding it still in front shows that the value
    // was replaced in its place and not erased and added at the end.
    EXPECT_EQ(record.calculators.front().second, "irrigation.velocity");
    EXPECT_EQ(record.pages.size(), 1u);
    EXPECT_EQ(record.page("basic")->field("expression"), "1");
    EXPECT_EQ(record.page("irrigation.run"), nullptr);
}

// Texts that are no session record at all give none.
TEST(SessionRecordTest, TextThatIsNoRecordGivesNone) {
    const std::string whole = sessionText(sampleRecord());
    const std::vector<std::string> texts = {
        "",
        whole.substr(0, whole.size() / 2),  // truncated
        "\x00\xff garbage",
        "[1,2,3]",
        "\"a string\"",
        R"({"section":"basic"})",                // no version
        R"({"version":2,"section":"basic"})",    // a newer format
        R"({"version":"1","section":"basic"})",  // version of the wrong type
        std::string(5u << 20, ' ') + "{}",       // far larger than a record
    };
    for (const auto& text : texts) {
        // Cut to 60 characters, so that a failure on the text of five million blanks does not
        // flood the output.
        EXPECT_FALSE(readSessionText(text).has_value()) << text.substr(0, 60);
    }
}

// Members of the wrong type are left out one by one; the rest of the record stands.
TEST(SessionRecordTest, MembersOfTheWrongTypeAreLeftOut) {
    // The adjacent literals join into one JSON text. Wrong members sit beside right ones, so the
    // checks below also show that the neighbours survive.
    const auto read = readSessionText(
        R"({"version":1,"section":7,"calculators":{"irrigation":"irrigation.run","landscape":3},)"
        R"("pages":{"basic":{"fields":{"expression":"1+2","scientific":true}},"bad":[],)"
        R"("irrigation.run":{"fields":"x","rows":[{"type":"pipe"},5,{"length":null}]}},)"
        R"("window":{"x":10,"y":"10","width":800,"height":600}})");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->section, "");
    EXPECT_EQ(read->calculators, (KeyedTexts{{"irrigation", "irrigation.run"}}));
    EXPECT_EQ(read->page("basic")->fields, (KeyedTexts{{"expression", "1+2"}}));
    // A page that is an array is dropped whole, while a page object whose fields are of the wrong
    // type stays, with empty fields.
    EXPECT_EQ(read->page("bad"), nullptr);
    const auto* run = read->page("irrigation.run");
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->fields.empty());
    // Three rows go in and two come out: the number 5 is no row and is dropped, while the row with
    // a null length loses that member and stays as an empty row.
    EXPECT_EQ(run->rows, (std::vector<KeyedTexts>{{{"type", "pipe"}}, {}}));
    // The window is kept whole or not at all: y given as a text costs the other three numbers too.
    EXPECT_FALSE(read->window.has_value());
}

TEST(SessionRecordTest, WindowNeedsAPositiveSizeAndSaneCoordinates) {
    // Puts the members into an otherwise valid version 1 text and returns the window read from it.
    // The first check below shows that this wrapping can be read.
    const auto window = [](const std::string& members) {
        const auto read = readSessionText(R"({"version":1,"window":{)" + members + "}}");
        return read ? read->window : std::nullopt;
    };
    EXPECT_EQ(window(R"("x":-5,"y":0,"width":420,"height":480)"),
              (WindowSession{-5, 0, 420, 480, false}));
    EXPECT_FALSE(window(R"("x":0,"y":0,"width":0,"height":480)"));
    EXPECT_FALSE(window(R"("x":0,"y":0,"width":420,"height":-1)"));
    EXPECT_FALSE(window(R"("x":0,"y":0,"width":420.5,"height":480)"));
    // This x is beyond 2147483647, the largest 32-bit integer, so the window is refused instead of
    // being given a wrapped position.
    EXPECT_FALSE(window(R"("x":99999999999,"y":0,"width":420,"height":480)"));
    EXPECT_FALSE(window(R"("x":0,"y":0,"width":420)"));
}

TEST(SessionFileTest, SavesThroughATemporaryFileAndKeepsTheLastAsBackup) {
    TempDir dir;
    const auto folder = dir.path() / "plotwright";
    auto files = std::make_shared<FaultyFileSystem>(platformFileSystem());
    SessionFile session(folder, files);
    EXPECT_FALSE(session.load().has_value());  // none yet, and nothing created
    EXPECT_FALSE(std::filesystem::exists(folder));

    SessionRecord first = sampleRecord();
    session.save(first);
    SessionRecord second = first;
    second.section = "basic";
    // The log still holds the steps of the first save; its length now marks where the second save
    // begins.
    const std::size_t logged = files->log.size();
    session.save(second);
    const std::vector<std::string> secondSave(files->log.begin() + static_cast<long>(logged),
                                              files->log.end());

    EXPECT_EQ(readSessionText(readText(folder / sessionFileName)), second);
    EXPECT_EQ(readSessionText(readText(folder / sessionBackupFileName)), first);
    EXPECT_FALSE(std::filesystem::exists(folder / sessionTemporaryFileName));
    EXPECT_EQ(session.load(), second);
    // The same order of steps as the document's saves: the new text is on the disk before the
    // old one is moved aside.
    EXPECT_EQ(secondSave, (std::vector<std::string>{
                              "mkdir plotwright", "write session.tmp", "exists session.json",
                              "exists session.backup.json", "rename session.json",
                              "rename session.tmp", "syncdir plotwright"}));
}

// A damaged main file falls back to the backup, and nothing is renamed or set aside for it; a
// damaged pair is simply no session.
TEST(SessionFileTest, DamagedFilesAreIgnoredWithoutTouchingThem) {
    TempDir dir;
    SessionFile session(dir.path(), platformFileSystem());
    const SessionRecord record = sampleRecord();
    writeText(dir.path() / sessionBackupFileName, sessionText(record));
    writeText(dir.path() / sessionFileName, "{\"version\":1,\"pages\":{");
    const auto before = testing::folderContents(dir.path());
    EXPECT_EQ(session.load(), record);
    EXPECT_EQ(testing::folderContents(dir.path()), before);

    writeText(dir.path() / sessionBackupFileName, "garbage");
    EXPECT_FALSE(session.load().has_value());
    // Still just the two files written above, so no copy of the damaged ones was set aside.
    EXPECT_EQ(testing::folderContents(dir.path()).size(), 2u);

    // The next save replaces the damage.
    session.save(record);
    EXPECT_EQ(session.load(), record);
}

TEST(SessionFileTest, AnUnreadableFolderIsNoSession) {
    TempDir dir;
    auto files = std::make_shared<FaultyFileSystem>(platformFileSystem());
    // Every operation throws, even the check whether a file exists, and load must answer with no
    // record instead of passing the error on.
    files->hook = [](FileOp, const std::filesystem::path&, int) {
        throw FileError("Cannot read: Permission denied.", 13, true);
    };
    EXPECT_FALSE(SessionFile(dir.path(), files).load().has_value());
}

// A save that fails before its final rename leaves the previous record readable.
TEST(SessionFileTest, AFailedSaveKeepsThePreviousRecord) {
    TempDir dir;
    auto files = std::make_shared<FaultyFileSystem>(platformFileSystem());
    SessionFile session(dir.path(), files);
    const SessionRecord first = sampleRecord();
    session.save(first);
    for (const FileOp failing : {FileOp::writeFile, FileOp::rename}) {
        files->hook = [failing](FileOp op, const std::filesystem::path& path, int) {
            // The name matters for the rename: moving the old main file to the backup is a rename
            // too and must go through. The failure then comes when the main file has already been
            // moved aside, the hardest moment for keeping the first record.
            if (op == failing && path.filename() == sessionTemporaryFileName) {
                throw FileError("Cannot write: No space left on device.", 28);
            }
        };
        SessionRecord second = first;
        second.section = "fertilizer";
        EXPECT_THROW(session.save(second), FileError);
        // Takes the fault away, so load is judged on what the failed save left behind.
        files->hook = nullptr;
        EXPECT_EQ(session.load(), first);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / sessionTemporaryFileName));
    }
}

}  // namespace
}  // namespace plotwright::storage
