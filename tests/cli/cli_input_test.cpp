// Inputs of any size: `expr -`, `run --each` and `irrigation-run` read as they go, refuse what
// is past its limit with exit 65, and answer each line as soon as it is done.
#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli.h"
#include "cli/input.h"
#include "cli_run.h"

namespace plotwright::cli {
namespace {

using testing::run;

// `size` bytes of `fill` (NUL by default, as /dev/zero gives), handed out as a pipe would: a
// piece at a time, with nothing known to be waiting.
class Endless : public std::streambuf {
public:
    explicit Endless(std::size_t size, char fill = '\0') : left_(size), piece_(4096, fill) {}

protected:
    int_type underflow() override {
        if (left_ == 0) {
            return traits_type::eof();
        }
        const std::size_t n = std::min(left_, piece_.size());
        left_ -= n;
        setg(piece_.data(), piece_.data(), piece_.data() + n);
        return traits_type::to_int_type(piece_[0]);
    }

private:
    std::size_t left_;
    std::string piece_;
};

struct Result {
    int code;
    std::string out;
    std::string err;
};

Result runWith(const std::vector<std::string>& args, std::streambuf& input) {
    std::istream in(&input);
    std::ostringstream out;
    std::ostringstream err;
    const int code = runCli(args, in, out, err);
    return {code, out.str(), err.str()};
}

const std::string area = "Landscape/Rectangle area";

TEST(CliInput, PastTheLimitIsRefusedWithExit65) {
    const std::size_t mib = std::size_t{1} << 20;
    const struct {
        std::vector<std::string> args;
        std::size_t zeros;
        const char* errPart;
    } cases[] = {
        {{"expr", "-"},
         3 * mib,
         "plotwright-calc expr: line 1 of standard input is longer than 1 MiB, the most a line "
         "may hold\n"},
        {{"run", area, "--each", "-"},
         3 * mib,
         "plotwright-calc run: the CSV row at line 1 of standard input is longer than 1 MiB"},
        {{"irrigation-run", "-"},
         5 * mib,
         "plotwright-calc irrigation-run: standard input is larger than 4 MiB, the most a "
         "document may hold\n"},
        // Far more than a line may hold, yet only the limit is ever read into memory.
        {{"run", area, "--each", "-", "--json"}, 64 * mib, "longer than 1 MiB"},
    };
    for (const auto& c : cases) {
        Endless zeros(c.zeros);
        const Result r = runWith(c.args, zeros);
        EXPECT_EQ(r.code, exitInputTooLarge) << c.args[0] << ": " << r.err;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.args[0];
    }
}

TEST(CliInput, LimitsAreExactAndEarlierLinesAreAnswered) {
    const std::string longest(maxLineBytes - 3, ' ');
    // A line or row of exactly the limit is read; one byte more is refused, after the answers
    // to the lines before it.
    auto expr = run({"expr", "-"}, "1+1\n2" + longest + "+3\n4" + longest + " +5\n6\n");
    EXPECT_EQ(expr.code, exitInputTooLarge) << expr.err;
    EXPECT_EQ(expr.out, "2\n5\n");
    EXPECT_NE(expr.err.find("line 3 of standard input is longer"), std::string::npos) << expr.err;

    const std::string fullRow(maxLineBytes - 6, ' ');  // "20," and "9.5" make it the limit
    const std::string overRow(maxLineBytes - 4, ' ');  // "1,", two quotes and "2": one past it
    auto each = run({"run", area, "--each", "-"}, "length,width\n2,3\r\n20," + fullRow +
                                                      "9.5\r\n1,\"" + overRow + "2\"\n");
    EXPECT_EQ(each.code, exitInputTooLarge) << each.err;
    EXPECT_EQ(each.out,
              "length,width,value,unit,formatted,error\n2,3,6,ft²,6.000 ft²,\n20," + fullRow +
                  "9.5,189.99999999999997,ft²,190.000 ft²,\n");
    EXPECT_NE(each.err.find("the CSV row at line 4 of standard input"), std::string::npos)
        << each.err;

    const std::string run = R"({"pressurePsi":60,"flowGpm":12,"parts":[{"type":"outlet"}]})";
    const std::string padded = run + std::string(maxDocumentBytes - run.size(), '\n');
    EXPECT_EQ(testing::run({"irrigation-run", "-"}, padded).code, exitOk);
    EXPECT_EQ(testing::run({"irrigation-run", "-"}, padded + " ").code, exitInputTooLarge);
}

// An output that shows only what was flushed, as a pipe's reader sees it.
class HeldOutput : public std::stringbuf {
public:
    std::string delivered;
    int flushes = 0;

protected:
    int sync() override {
        ++flushes;
        delivered = str();
        return 0;
    }
};

// One line at a time, as a person or a script in a conversation types them; before handing out
// each further line it notes what the other side has been shown so far.
class Conversation : public std::streambuf {
public:
    Conversation(std::vector<std::string> lines, const HeldOutput& output)
        : lines_(std::move(lines)), output_(output) {}
    std::vector<std::string> seenBeforeLine;

protected:
    int_type underflow() override {
        if (next_ == lines_.size()) {
            return traits_type::eof();
        }
        seenBeforeLine.push_back(output_.delivered);
        current_ = lines_[next_++];
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        return traits_type::to_int_type(current_[0]);
    }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::string current_;
    const HeldOutput& output_;
};

TEST(CliInput, EachAnswerIsOutBeforeTheNextLineIsAwaited) {
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> lines;
        std::vector<std::string> seen;
    } cases[] = {
        {{"expr", "-"}, {"1+1\n", "1/0\n", "2*3\n"}, {"", "2\n", "2\nerror: Cannot divide by zero\n"}},
        {{"run", area, "--each", "-"},
         {"length,width\n", "2,3\n", "4,5\n"},
         {"", "", "length,width,value,unit,formatted,error\n2,3,6,ft²,6.000 ft²,\n"}},
    };
    for (const auto& c : cases) {
        HeldOutput held;
        std::ostream out(&held);
        Conversation conversation(c.lines, held);
        std::istream in(&conversation);
        std::ostringstream err;
        runCli(c.args, in, out, err);
        EXPECT_EQ(conversation.seenBeforeLine, c.seen) << c.args[0];
    }
}

TEST(CliInput, InputAtHandIsAnsweredInFewWrites) {
    std::string lines;
    for (int i = 0; i < 5000; ++i) {
        lines += "1/0\n2*3\n";
    }
    HeldOutput held;
    std::ostream out(&held);
    std::istringstream in(lines);
    // Standard error writes through at every insertion.
    HeldOutput heldErr;
    std::ostream err(&heldErr);
    err.setf(std::ios::unitbuf);
    EXPECT_EQ(runCli({"expr", "-"}, in, out, err), exitCalculationError);
    EXPECT_EQ(held.delivered.size(), 5000 * std::string("error: Cannot divide by zero\n6\n").size());
    EXPECT_LE(held.flushes, 3);
    EXPECT_EQ(heldErr.flushes, 5000);  // one write per failed line
    EXPECT_EQ(heldErr.delivered.substr(0, 60),
              "line 1: Cannot divide by zero\nline 3: Cannot divide by zero\n");
}

// A stream whose every write fails, as a full disk does.
class FullDisk : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(CliInput, UnreadableInputAndUnwritableOutputFail) {
    auto folder = run({"run", area, "--each", ::testing::TempDir()});
    EXPECT_EQ(folder.code, exitUsage);
    EXPECT_NE(folder.err.find("cannot read"), std::string::npos) << folder.err;

    FullDisk full;
    std::ostream out(&full);
    std::istringstream in;
    std::ostringstream err;
    EXPECT_EQ(runCli({"list"}, in, out, err), exitOutputFailed);
    EXPECT_EQ(err.str(), "plotwright-calc list: cannot write the output\n");

    auto help = run({"--help"});
    for (const char* code : {"65 input too large", "70 internal error", "74 output not written"}) {
        EXPECT_NE(help.out.find(code), std::string::npos) << code;
    }
}

}  // namespace
}  // namespace plotwright::cli
