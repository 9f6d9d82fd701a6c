/*
 * Runs the expr verb on expressions from the command line and compares exit code, standard output
 * and standard error. Results are expected as text with up to 15 significant digits, or with
 * --json as one object that also holds the unshortened value. An expression that cannot be
 * evaluated gives 2 and its message, and a wrong number of expressions gives 64 and the usage
 * text; in both cases standard output stays empty.
 */
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli_run.h"

namespace plotwright::cli {
namespace {

using testing::run;

TEST(CliExpr, PrintsTheKeypadResultText) {
    // Powers group from the right, so 2^3^2 is 2^9 = 512, and bind tighter than a leading minus,
    // so -2^2 is -4. Negative zero prints without its sign.
    const struct {
        const char* expression;
        const char* out;
    } cases[] = {
        {"2^3^2", "512\n"},    {"sin(30)", "0.5\n"},  // 0.49999999999999994 shown with 15 digits
        {"2 + 3 * 4", "14\n"}, {"0.1+0.2", "0.3\n"}, {"1/3", "0.333333333333333\n"},
        {"10^15", "1e+15\n"},  {"-0", "0\n"},        {"-2^2", "-4\n"},
    };
    for (const auto& c : cases) {
        auto r = run({"expr", c.expression});
        EXPECT_EQ(r.code, 0) << c.expression << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.expression;
        EXPECT_EQ(r.err, "");
    }
}

TEST(CliExpr, JsonCarriesValueTextAndDisplay) {
    auto r = run({"expr", "--json", "1/3-pi*2"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"expression\":\"1/3-pi*2\",\"value\":-5.949851973846253,"
              "\"text\":\"-5.94985197384625\",\"display\":\"1÷3−π×2\"}\n");

    auto whole = run({"expr", "2^3^2", "--json"});
    ASSERT_EQ(whole.code, 0) << whole.err;
    auto j = nlohmann::json::parse(whole.out);
    EXPECT_EQ(j["value"].get<double>(), 512);
    // Looked for in the raw output because parsing would hide it: a whole value is written as
    // 512.0, while text stays 512.
    EXPECT_NE(whole.out.find("\"value\":512.0,"), std::string::npos) << whole.out;
    EXPECT_EQ(j["text"], "512");

    auto tiny = run({"expr", "1e-7", "--json"});
    EXPECT_EQ(tiny.out,
              "{\"expression\":\"1e-7\",\"value\":1e-7,\"text\":\"1e-7\",\"display\":\"1e−7\"}\n");
}

TEST(CliExpr, ErrorsExitWithTheirMessage) {
    const struct {
        std::vector<std::string> args;
        int code;
        const char* err;
    } cases[] = {
        {{"expr", "1/0"}, 2, "Cannot divide by zero\n"},
        {{"expr", "1/0", "--json"}, 2, "Cannot divide by zero\n"},
        {{"expr", "2(3)"}, 2, "Unexpected input\n"},
        {{"expr", "tan(90)"}, 2, "Undefined tangent\n"},
        {{"expr", "sqrt(-4)"}, 2, "Square root requires a finite, nonnegative number\n"},
        {{"expr", ""}, 2, "Enter a number or complete the expression\n"},
        {{"expr", "2×3"}, 2, "Unexpected input\n"},  // display symbols are not accepted
        {{"expr", std::string(5000, '(')}, 2, "Expression is nested too deeply\n"},
    };
    for (const auto& c : cases) {
        auto r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[1];
        EXPECT_EQ(r.err, c.err) << c.args[1];
        EXPECT_EQ(r.out, "");
    }
    // An empty string still counts as an expression and gives 2 above; here there is no expression
    // at all, or three separate arguments.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"expr"}, {"expr", "--json"}, {"expr", "2", "+", "3"}}) {
        auto r = run(args);
        EXPECT_EQ(r.code, 64);
        EXPECT_NE(r.err.find("Usage: plotwright-calc expr"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace plotwright::cli
