/*
 * Drives the history verb of the command-line tool from argument list to printed text. A test
 * stores a document with saveDocument, which goes through the real LocalStore into a temporary
 * folder, and then calls run, which puts "history" before the arguments and captures both output
 * streams. The environment has to be set before either step, since it decides the data folder and
 * the time zone of the expected times. Several tests also compare snapshots of the folder taken
 * before and after a run, because reading the history must leave the files as they were. The cell
 * rules for spreadsheets are checked directly on csvField and then once more through a whole
 * export.
 */
#include <stdlib.h>
#include <time.h>

#include <sstream>

#include <gtest/gtest.h>

#include "cli/cli.h"
#include "storage/document_text.h"
#include "storage/history_csv.h"
#include "storage/local_store.h"
#include "storage/storage_test_support.h"

namespace plotwright::storage {
namespace {

using namespace testing;

// Keeps standard output and standard error apart, so a test can demand text on one and nothing on
// the other.
struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// Points the application-support folder at a temporary folder, in UTC-5 without daylight saving.
class HistoryVerb : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", root.path().c_str(), 1);
        // In a POSIX TZ string the number counts hours west of UTC, so XST5 means UTC-5, and
        // without a second zone name there is no daylight saving. The C library picks up the new
        // value at tzset.
        setenv("TZ", "XST5", 1);
        tzset();
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        unsetenv("TZ");
        // Without this call the C library could go on using the test zone after the variable is
        // gone, and later tests in the same process would see it.
        tzset();
    }

    CliRun run(std::vector<std::string> args) {
        args.insert(args.begin(), "history");
        std::ostringstream out;
        std::ostringstream err;
        int code = cli::runCli(args, out, err);
        return {code, out.str(), err.str()};
    }

    // Must match the path the tool derives from XDG_DATA_HOME. If the two differ, saveDocument
    // writes where the verb doesn't look.
    fs::path folder() const { return root.path() / "plotwright" / "plotwright"; }

    LocalData twoEntries() const {
        // 1741356309 s is 2025-03-07 14:05:09 UTC, which the fixture's zone shows as 09:05:09.
        SavedCalculation newer{"1741356309120455_1",
                               Instant(std::chrono::microseconds(1741356309120455LL)),
                               "Landscape Design",
                               "Slope / grade",
                               {"Rise: 2.5 ft", "Run: 40 ft"},
                               "6.250 %",
                               "grade = rise ÷ run × 100",
                               {"2.5 ÷ 40 = 0.0625", "× 100"}};
        // Chosen to strain the CSV writer: an input with quotes and a comma, a formula with a line
        // break, and no steps at all, which must still give an empty last cell.
        SavedCalculation older{
            "1741300000000000_0",  Instant(std::chrono::microseconds(1741300000000000LL)),
            "Basic Calculator",    "Keypad",
            {"say \"hi\", twice"}, "12",
            "line one\nline two",  {}};
        // The entries go in newest first, the same order the listing is expected to print.
        return LocalData().copyWith({.history = LocalData::History{newer, older}});
    }

    void saveDocument(const LocalData& data) {
        LocalStore(folder(), platformFileSystem(), systemNow).save(data);
    }

    TempDir root;
};

TEST_F(HistoryVerb, ListsNewestFirstInLocalTime) {
    saveDocument(twoEntries());
    const auto before = folderContents(folder());
    auto r = run({});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "2025-03-07 09:05  Landscape Design • Slope / grade  6.250 %\n"
              "2025-03-06 17:26  Basic Calculator • Keypad  12\n");
    EXPECT_EQ(folderContents(folder()), before);
}

TEST_F(HistoryVerb, JsonGivesTheEntriesAsStored) {
    saveDocument(twoEntries());
    auto r = run({"--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = encodeDocument(twoEntries());
    // The 10 is the length of "history": with its quotes and colon, so start lands on the opening
    // bracket of the array. The slice ends at the comma before materialPresets, so this test
    // depends on that key following history directly in the encoded document.
    const auto start = text.find("\"history\":") + 10;
    const auto end = text.find(",\"materialPresets\"");
    EXPECT_EQ(r.out, text.substr(start, end - start) + "\n");
}

TEST_F(HistoryVerb, CsvQuotesAndJoins) {
    saveDocument(twoEntries());
    auto r = run({"--csv"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "id,when,section,calculator,inputs,result,formula,steps\r\n"
              "1741356309120455_1,2025-03-07 09:05:09,Landscape Design,Slope / grade,"
              "Rise: 2.5 ft | Run: 40 ft,6.250 %,grade = rise ÷ run × 100,"
              "2.5 ÷ 40 = 0.0625 | × 100\r\n"
              "1741300000000000_0,2025-03-06 17:26:40,Basic Calculator,Keypad,"
              "\"say \"\"hi\"\", twice\",12,\"line one\nline two\",\r\n");
}

// A spreadsheet runs a cell that starts with =, +, -, @, a tab or a carriage return: such a cell is
// kept as text with a leading apostrophe, while a plain signed number stays a number.
TEST(SpreadsheetSafeCsv, FormulaCellsBecomeText) {
    // A sign alone isn't enough to decide: -2.5 reads as a number and stays, while -5 followed by
    // a space or -3.000 % doesn't and gets the apostrophe. The apostrophe goes in before the CSV
    // quoting, so it ends up inside the quotes. The minus sign given as bytes is split from its 5
    // because a hex escape would otherwise take the 5 as one more hex digit.
    const struct {
        const char* cell;
        const char* written;
    } cases[] = {
        {"=1+1", "'=1+1"},
        {"+1+1", "'+1+1"},
        {"-1+1", "'-1+1"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0"},
        {"-", "'-"},
        {"-3.000 %", "'-3.000 %"},
        {"-5 ", "'-5 "},
        {"-2.5", "-2.5"},
        {"+3", "+3"},
        {"-1.5e-7", "-1.5e-7"},
        {"12", "12"},
        {"", ""},
        {"a=1", "a=1"},
        {" =1", " =1"},
        {"\xE2\x88\x92" "5", "\xE2\x88\x92" "5"},  // a typographic minus starts no formula
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvField(c.cell), c.written) << c.cell;
    }
}

TEST_F(HistoryVerb, CsvKeepsFormulasAsText) {
    // Puts risky text into several columns at once. The result -5 stays a number, and the joined
    // inputs cell gets one apostrophe at its start, as '+1+1 | x.
    SavedCalculation entry{"1741356309120455_1",
                           Instant(std::chrono::microseconds(1741356309120455LL)),
                           "=cmd|' /C calc'!A0",
                           "@SUM(1)",
                           {"+1+1", "x"},
                           "-5",
                           "-3.000 %",
                           {"\tstep"}};
    saveDocument(LocalData().copyWith({.history = LocalData::History{entry}}));
    auto r = run({"--csv"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "id,when,section,calculator,inputs,result,formula,steps\r\n"
              "1741356309120455_1,2025-03-07 09:05:09,'=cmd|' /C calc'!A0,'@SUM(1),'+1+1 | x,-5,"
              "'-3.000 %,'\tstep\r\n");
}

TEST_F(HistoryVerb, NothingSavedCreatesNothing) {
    auto r = run({});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "No saved calculations.\n");
    // Looks at the outer folder, so even an empty directory left behind by a read would fail the
    // test.
    EXPECT_FALSE(fs::exists(root.path() / "plotwright"));
    EXPECT_EQ(run({"--csv"}).out, "id,when,section,calculator,inputs,result,formula,steps\r\n");
    EXPECT_EQ(run({"--json"}).out, "[]\n");
}

TEST_F(HistoryVerb, DamagedMainFileFallsBackToBackupWithoutTouchingFiles) {
    saveDocument(twoEntries());
    // The second save moves the two entries into the backup file. The main file is then torn, so
    // the entries can come from the backup alone.
    saveDocument(LocalData());
    writeText(folder() / activeFileName, "{\"version\":1,");  // torn main file
    const auto before = folderContents(folder());
    auto r = run({});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("Slope / grade"), std::string::npos);
    EXPECT_NE(r.err.find("showing the backup copy"), std::string::npos);
    EXPECT_EQ(folderContents(folder()), before);

    // With both files broken there is nothing to show. Standard output must stay empty even for
    // --json, so that a program reading it doesn't take a failure for an empty history.
    writeText(folder() / backupFileName, "garbage");
    const auto damaged = folderContents(folder());
    r = run({"--json"});
    EXPECT_EQ(r.code, cli::exitDataUnreadable);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Local storage unavailable: Local data is malformed JSON at line 1, "
                         "column 1: "),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Data folder: " + folder().string() + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(folderContents(folder()), damaged);
}

TEST_F(HistoryVerb, UsageErrors) {
    // The two formats exclude each other, and the verb takes no positional argument.
    EXPECT_EQ(run({"--json", "--csv"}).code, cli::exitUsage);
    EXPECT_EQ(run({"extra"}).code, cli::exitUsage);
}

}  // namespace
}  // namespace plotwright::storage
