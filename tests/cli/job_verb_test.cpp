/*
 * Exercises the list, show and export actions of the job verb against a document stored in a
 * temporary folder. smithDocument builds the data, save writes it through LocalStore, and run
 * calls the tool in-process and returns its exit code and both streams. Expected JSON and CSV are
 * not spelled out but made by jobToJson and writeJobCsv from a fresh smithDocument, so that
 * function has to return equal data at every call. Failures are told apart by exit code:
 * unreadable data, no such job, failed output and wrong usage.
 */
#include <stdlib.h>

#include <sstream>

#include <gtest/gtest.h>

#include "cli/cli.h"
#include "core/json_text.h"
#include "core/number_text.h"
#include "storage/job_csv.h"
#include "storage/local_store.h"
#include "storage/storage_test_support.h"

namespace plotwright::storage {
namespace {

using namespace testing;

// The tool against a document in a temporary application-support folder.
class JobVerb : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_DATA_HOME", root.path().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }

    struct Run {
        int code;
        std::string out;
        std::string err;
    };
    Run run(std::vector<std::string> args) {
        args.insert(args.begin(), "job");
        std::ostringstream out;
        std::ostringstream err;
        const int code = cli::runCli(args, out, err);
        return {code, out.str(), err.str()};
    }

    fs::path folder() const { return root.path() / "plotwright" / "plotwright"; }

    // A priced job with two mulch beds, a gravel path in a different unit and a drip run; and a
    // second, empty job that is current.
    LocalData smithDocument() const {
        Job smith = sampleJob("j1", "Smith backyard", 0);
        // Builds a line priced in cubic yards. The result text is rounded to two places while
        // quantity keeps the number itself, so 1.1 is shown as 1.10 yd³ and still adds up as 1.1.
        auto bed = [](const char* id, const char* label, double yd3, double packages, double lb,
                      double usd) {
            JobLine line;
            line.id = id;
            line.calculatorKey = "landscape.material-estimate";
            line.label = label;
            line.fields = {{"material", "mulch"}, {"waste", "10"}};
            line.summary.result = core::fixedText(yd3, 2) + " yd³";
            line.summary.quantity = yd3;
            line.summary.unit = "yd³";
            line.summary.material = "Mulch";
            line.summary.packages = packages;
            line.summary.weightLb = lb;
            line.summary.costUsd = usd;
            return line;
        };
        smith.lines = {bed("a", "Front bed", 1.25, 17, 620, 74.5),
                       bed("b", "Back bed", 1.1, 14, 550, 65)};
        // Starts as a bed and then replaces what differs; the quantity of 12.5 stays and now
        // counts tonnes.
        JobLine path = bed("c", "Gravel path", 12.5, 0, 2400, 1000.25);
        path.summary.material = "Gravel";
        path.summary.unit = "t";
        path.summary.result = "12.5 t";
        // Clearing the value is not the same as a count of 0: with none present, the shown line
        // leaves packages out and begins with the weight.
        path.summary.packages.reset();
        path.note = "Edge with steel";
        // Has no quantity, material or cost, so it is listed among the lines but appears in no
        // total.
        JobLine run;
        run.id = "d";
        run.calculatorKey = "irrigation.run";
        run.label = "Drip zone";
        run.summary.result = "End pressure 41.2 psi";
        run.summary.endPressurePsi = 41.2;
        run.summary.warning = "Velocity above 5 ft/s in part B";
        smith.lines.push_back(path);
        smith.lines.push_back(run);
        Job lee = sampleJob("j2", "Lee front", 0);
        // An empty client must make list drop the parentheses and show drop its Client row.
        lee.client.clear();
        LocalData::Changes changes{.decimals = 2,
                                   .jobs = Jobs{std::make_shared<const Job>(smith),
                                                std::make_shared<const Job>(lee)}};
        // Makes the second job current, so the marker in the listing can't be mistaken for one
        // that just falls on the first row.
        changes.currentJobId.emplace("j2");
        return LocalData().copyWith(std::move(changes));
    }

    void save(const LocalData& data) {
        LocalStore(folder(), platformFileSystem(), systemNow).save(data);
    }

    TempDir root;
};

TEST_F(JobVerb, ListsJobsInOrderWithTheCurrentOneMarked) {
    auto r = run({"list"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "No jobs.\n");
    EXPECT_FALSE(fs::exists(root.path() / "plotwright"));  // reading creates nothing

    save(smithDocument());
    const auto before = folderContents(folder());
    r = run({"list"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The amount is the sum of the line costs: 74.50 + 65.00 + 1,000.25 = 1,139.75. A job without
    // costs shows no amount instead of $0.00.
    EXPECT_EQ(r.out,
              "  Smith backyard (Ann “Smith”)  4 lines  $1,139.75\n"
              "* Lee front  0 lines\n");
    EXPECT_EQ(folderContents(folder()), before);
}

TEST_F(JobVerb, ShowsLinesAndTotalsThatNeverMixUnits) {
    save(smithDocument());
    const auto r = run({"show", "Smith backyard"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Quantities are added per material: mulch gives 1.25 + 1.1 = 2.35 yd³, 17 + 14 = 31 packages
    // and 620 + 550 = 1,170 lb, and gravel keeps its own row in tonnes. Money is the one figure
    // summed over the whole job. The second line of the site address is indented to stand under
    // the first.
    EXPECT_EQ(r.out,
              "Smith backyard\n"
              "Client: Ann “Smith”\n"
              "Site: 12 Elm St.\n"
              "      Back gate\n"
              "Notes: Gate code 4471\n"
              "\n"
              "1. Front bed · Material quantity, weight & cost\n"
              "   1.25 yd³\n"
              "   17 packages · 620.00 lb · $74.50\n"
              "2. Back bed · Material quantity, weight & cost\n"
              "   1.10 yd³\n"
              "   14 packages · 550.00 lb · $65.00\n"
              "3. Gravel path · Material quantity, weight & cost\n"
              "   12.5 t\n"
              "   2,400.00 lb · $1,000.25\n"
              "   Note: Edge with steel\n"
              "4. Drip zone · Multi-part pipe, joint & riser run\n"
              "   End pressure 41.2 psi\n"
              "   Velocity above 5 ft/s in part B\n"
              "\n"
              "Totals\n"
              "Mulch · 2 lines · 2.35 yd³ · 31 packages · 1,170.00 lb · $139.50\n"
              "Gravel · 1 line · 12.50 t · 2,400.00 lb · $1,000.25\n"
              "Total cost: $1,139.75\n");
    EXPECT_EQ(run({"show", "Lee front"}).out, "Lee front\nSite: 12 Elm St.\n      Back gate\n"
                                              "Notes: Gate code 4471\n\nNo lines.\n");
}

TEST_F(JobVerb, NamesMatchAsTheUserSeesThemOrById) {
    save(smithDocument());
    // The compact JSON of the job followed by one line break must be the entire output, whichever
    // way the job was named.
    const std::string stored = core::writeJson(jobToJson(*smithDocument().jobs()[0])) + "\n";
    // Covers the exact name, the name with outer spaces and different case, and the id.
    for (const char* name : {"Smith backyard", "  smith BACKYARD ", "j1"}) {
        SCOPED_TRACE(name);
        const auto r = run({"show", name, "--json"});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, stored);
    }
    const auto unknown = run({"show", "Jones"});
    EXPECT_EQ(unknown.code, cli::exitNoSuchJob);
    // The message goes to standard error, which leaves standard output empty for a caller that
    // pipes it.
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err,
              "plotwright-calc job show: no job named “Jones”. plotwright-calc job list shows the "
              "jobs.\n");

    // Two jobs under one name (a document edited by hand): neither is guessed.
    LocalData twins = smithDocument();
    // The stored jobs are shared as const, so a changed one has to be a copy with its own id.
    Job copy = *twins.jobs()[0];
    copy.id = "j3";
    Jobs jobs = twins.jobs();
    jobs.push_back(std::make_shared<const Job>(copy));
    save(twins.copyWith({.jobs = jobs}));
    const auto ambiguous = run({"export", "Smith backyard", "--csv", "-"});
    // An ambiguous name ends with the same exit code as an unknown one; the message tells them
    // apart by listing the ids to choose from.
    EXPECT_EQ(ambiguous.code, cli::exitNoSuchJob);
    EXPECT_NE(ambiguous.err.find("2 jobs are named “Smith backyard”; name one by its id: j1 j3"),
              std::string::npos)
        << ambiguous.err;
    // The id still picks one job when the name no longer can.
    EXPECT_EQ(run({"export", "j3", "--csv", "-"}).code, 0);
}

TEST_F(JobVerb, ExportWritesTheSameCsvAsTheProgram) {
    save(smithDocument());
    // Written by the library function itself, so the test holds the tool to the same bytes without
    // repeating the CSV format here.
    std::ostringstream expected;
    writeJobCsv(expected, *smithDocument().jobs()[0]);

    const auto toStdout = run({"export", "smith backyard", "--csv", "-"});
    ASSERT_EQ(toStdout.code, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, expected.str());

    // The file name has spaces and a dash outside ASCII, and the file already exists, so the
    // export has to replace old content under such a name.
    const fs::path target = root.path() / "out" / "Smith – backyard.csv";
    fs::create_directories(target.parent_path());
    writeText(target, "an older export");
    const auto toFile = run({"export", "Smith backyard", "--csv", target.string()});
    ASSERT_EQ(toFile.code, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "Wrote 4 lines of “Smith backyard” to " + target.string() + "\n");
    EXPECT_EQ(readText(target), expected.str());
    // A count of one shows that no temporary file stays next to the finished export.
    EXPECT_EQ(folderContents(target.parent_path()).size(), 1u);  // nothing left beside it

    // The parent folder doesn't exist. The export must fail and not create it.
    const fs::path nowhere = root.path() / "missing" / "x.csv";
    const auto failed = run({"export", "Smith backyard", "--csv", nowhere.string()});
    EXPECT_EQ(failed.code, cli::exitOutputFailed);
    EXPECT_FALSE(fs::exists(nowhere.parent_path()));
}

TEST_F(JobVerb, UnreadableDataAndUsageErrors) {
    // There is no backup beside this torn file, so nothing can be shown in its place.
    writeText(folder() / activeFileName, "{\"version\":1,");
    const auto before = folderContents(folder());
    // The first element spells out its type because the element type of the list is deduced from
    // it; the braces that follow convert to it. No job is called x, yet the unreadable data has to
    // be reported and not a missing job.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, {"show", "x"}, {"export", "x", "--csv", "-"}}) {
        const auto r = run(args);
        EXPECT_EQ(r.code, cli::exitDataUnreadable) << args[0];
        EXPECT_NE(r.err.find("Local storage unavailable: "), std::string::npos) << r.err;
    }
    EXPECT_EQ(folderContents(folder()), before);

    // The torn file is still in place, so getting exitUsage here also shows that wrong arguments
    // are refused before the data is read. The cases include a missing action, an unknown one, a
    // missing name and an export without a destination.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"delete", "x"}, {"list", "extra"}, {"show"},
          {"show", "--json"}, {"show", "x", "y"}, {"export", "x"}, {"export", "x", "--csv"}}) {
        EXPECT_EQ(run(args).code, cli::exitUsage) << ::testing::PrintToString(args);
    }
}

}  // namespace
}  // namespace plotwright::storage
