/*
 * Covers the general commands of the tool: list, run, --help and --version. Each check calls the
 * tool in-process with a list of arguments and examines the exit code and the captured output.
 * Successful runs are checked as printed text and as JSON; failures go through one table that
 * pairs arguments with an exit code and part of the message.
 */
#include "cli/cli.h"
#include "cli_run.h"
#include "platform/version.h"

#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace plotwright::cli {
namespace {

using testing::run;

TEST(Cli, ListShowsSectionsIdsAndInputs) {
    auto r = run({"list"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("Landscape/Rectangle area"), std::string::npos);
    // The value shown is the default that "run" uses when the input is left out, which is why the
    // next test gets 20 × 9 without naming a length.
    EXPECT_NE(r.out.find("length=20 ft  Length"), std::string::npos);
    EXPECT_NE(r.out.find("Basic Calculator"), std::string::npos);
}

TEST(Cli, RunPrintsResultWithSteps) {
    auto r = run({"run", "Landscape/Rectangle area"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "Rectangle area\n180.000 ft²\n\nFormula: A = length × width\n\nSteps:\n"
              "  20.0000 ft × 9.0000 ft\n  Area = 180.0000 ft²\n");
}

TEST(Cli, RunJsonAndDecimals) {
    // The length keeps its default of 20 ft. --decimals rounds only "formatted"; "value" keeps the
    // full double, here 189.99999999999997 and not 190.
    auto r = run({"run", "Landscape/Rectangle area", "width=9.5", "--decimals", "2", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["title"], "Rectangle area");
    EXPECT_EQ(j["value"].get<double>(), 189.99999999999997);
    // Parsing would accept any spelling of the same double, so the raw text is searched for the
    // exact digits.
    EXPECT_NE(r.out.find("\"value\":189.99999999999997"), std::string::npos);
    EXPECT_EQ(j["unit"], "ft²");
    EXPECT_EQ(j["formatted"], "190.00 ft²");
    EXPECT_EQ(j["steps"].size(), 2u);
    EXPECT_TRUE(j["assumptions"].is_array());
}

TEST(Cli, ErrorsAndExitCodes) {
    struct Case {
        // Ids may themselves contain " / ", so each is passed as a single argument. "rise=" counts
        // as an invalid number and does not fall back to the default, and --version followed by
        // another word is an unknown command.
        std::vector<std::string> args;
        int code;
        // Searched for as a part of standard error; a closing newline in it also pins the end of
        // the message.
        const char* errPart;
    } cases[] = {
        {{"run", "Landscape/Slope / grade", "run=0"}, 2, "Horizontal run must be positive\n"},
        {{"run", "Landscape/Slope / grade", "rise=abc"}, 2, "Enter a valid number for “Rise”.\n"},
        {{"run", "Landscape/Slope / grade", "rise="}, 2, "Enter a valid number for “Rise”.\n"},
        // The first invalid field in the form's order, whatever the order of the arguments.
        {{"run", "Irrigation/Pressure and elevation", "elevation=down", "pressure=1,5"},
         2,
         "Starting pressure: in “1,5” a comma can only separate thousands"},
        {{"run", "Landscape/Slope / grade", "height=3"}, 64, "unknown input \"height\""},
        {{"run", "Landscape/Nope"}, 64, "unknown calculator \"Landscape/Nope\""},
        {{"run"}, 64, "missing calculator id"},
        {{"run", "Landscape/Slope / grade", "--decimals", "13"}, 64, "--decimals"},
        {{"run", "Landscape/Slope / grade", "--decimals"}, 64, "--decimals needs a value"},
        {{"run", "Landscape/Material quantity, weight & cost"}, 64, "own screen"},
        {{"frobnicate"}, 64, "unknown command"},
        {{"--version", "list"}, 64, "unknown command"},
        {{}, 64, "Usage"},
    };
    for (const auto& c : cases) {
        auto r = run(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    auto help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("plotwright-calc run"), std::string::npos);
    // Every exit code a verb can return is listed.
    EXPECT_NE(help.out.find("66 local data\nunreadable"), std::string::npos) << help.out;

    auto version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    // Compared whole, so the version must be the only thing printed.
    EXPECT_EQ(version.out, std::string("plotwright-calc ") + platform::versionText + "\n");
    EXPECT_TRUE(version.err.empty()) << version.err;
}

}  // namespace
}  // namespace plotwright::cli
