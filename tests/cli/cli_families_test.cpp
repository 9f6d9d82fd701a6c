/*
 * Runs the irrigation, fertilizer and material commands of the tool in-process and compares exit
 * codes, standard output and standard error. Irrigation documents are written to a temporary file
 * that lasts until the run has returned; other figures go in as arguments. Whole-text comparisons
 * pin the layout of the cards and the worksheet, while JSON runs look at single fields. The two
 * error tables keep exit 2, for values a calculation refuses, apart from exit 64, for arguments or
 * documents that cannot be understood.
 */
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli_run.h"

namespace plotwright::cli {
namespace {

using testing::Run;
using testing::run;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A run document in a file of its own, removed afterwards.
class RunFile {
public:
    explicit RunFile(const std::string& text) {
        // Shared by all RunFile objects in the process, so two files alive at the same time get
        // different names; the first one ends in "-1.json".
        static int counter = 0;
        path_ =
            std::filesystem::temp_directory_path() /
            ("plotwright-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(++counter) + ".json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the tool opens it. Binary mode keeps line ends as given, so line and
        // column numbers in parse errors match the text on every platform.
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~RunFile() { std::filesystem::remove(path_); }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

Run irrigationRun(const std::string& document, std::vector<std::string> extra = {}) {
    // Must stay a named local: its destructor deletes the document, and that may happen only after
    // run has returned. The Run handed back holds its own strings and does not need the file.
    RunFile file(document);
    std::vector<std::string> args = {"irrigation-run", file.path()};
    // Extra options follow the path, so the command must accept flags such as --json after its
    // document.
    args.insert(args.end(), extra.begin(), extra.end());
    return run(args);
}

const char* defaultRun = R"({"pressurePsi": 55, "flowGpm": 12,
    "parts": [{"type": "pipe", "diameterIn": 1, "lengthFt": 100}]})";

// Takes entries of both sections by their id, mostly with default inputs, so a changed default
// shows up here as a changed answer.
TEST(CliFamilies, RunsIrrigationAndFertilizerEntries) {
    auto friction = run({"run", "Irrigation/Hazen–Williams friction loss", "--decimals", "4"});
    ASSERT_EQ(friction.code, 0) << friction.err;
    EXPECT_TRUE(friction.out.starts_with("Hazen–Williams friction loss\n4.2122 psi\n"))
        << friction.out;
    EXPECT_TRUE(contains(friction.out, "  Calculated head loss: 2.9668 m\n"));
    EXPECT_TRUE(contains(friction.out, "  Hazen–Williams C: 150.0\n"));

    // Worked through: 5 lb of product × 10% is 0.5 lb of nutrient, and spread over 1000 ft² that
    // is 0.5 lb/1000 ft². The text is compared whole because the headings, blank lines and
    // limitations are part of the output.
    auto rate = run({"run", "Fertilizer/Nutrient application per 1000 ft²"});
    ASSERT_EQ(rate.code, 0) << rate.err;
    EXPECT_EQ(rate.out,
              "Label nutrient application rate\n0.500 lb/1000 ft²\n\n"
              "Formula: Rate = product mass × label %/100 ÷ treated area\n\nSteps:\n"
              "  Product = 5.000 lb\n  Area = 1000.00 ft²\n"
              "  Label nutrient label concentration = 10.0%\n  Nutrient = 0.5000 lb\n"
              "  Rate = 0.5000 lb/1000 ft²\n\nAssumptions / limitations:\n"
              "  Rate is for the label nutrient form entered; P₂O₅ and K₂O are not elemental P "
              "and K.\n  Assumes uniform coverage over the entered area.\n");

    // Each figure is within 0–100 on its own; only the sum, 50 + 30 + 21 = 101, breaks the rule.
    auto npk = run({"run", "Fertilizer/Complete N–P₂O₅–K₂O breakdown", "n=50", "p=30", "k=21"});
    EXPECT_EQ(npk.code, 2);
    EXPECT_EQ(npk.err, "NPK percentages must be 0–100 and total at most 100%.\n");
    // A negative elevation is downhill and adds pressure: 8 ft gives about 3.462 psi on top of the
    // starting 55 psi, hence 58.462.
    auto pressure = run({"run", "Irrigation/Pressure and elevation", "elevation=-8", "--json"});
    ASSERT_EQ(pressure.code, 0) << pressure.err;
    auto j = nlohmann::json::parse(pressure.out);
    EXPECT_EQ(j["formatted"], "58.462 psi");
    // The multi-part run is listed as an entry but cannot be computed by "run", which answers with
    // the usage code; irrigation-run takes its document instead.
    EXPECT_EQ(run({"run", "Irrigation/Multi-part pipe, joint & riser run"}).code, 64);
}

TEST(CliFamilies, IrrigationRunWorksheet) {
    auto r = irrigationRun(defaultRun);
    ASSERT_EQ(r.code, 0) << r.err;
    // The columns chain from left to right: S is R × length/100 = 4.2122 × 100/100, T is 55 −
    // 4.212 = 50.788, and V is 12 − 0 = 12. The totals W to Z repeat the end state of the last
    // part.
    EXPECT_EQ(r.out,
              "R–V • Part-by-part worksheet\n"
              "Part     A • psi in  B • GPM in  C • ID (in)  D • length/kind  R • friction factor"
              "  S • psi loss  T • psi subtotal  U • flow draw  V • flow subtotal\n"
              "1: pipe      55.000      12.000        1.000  100.000 ft          4.212 psi/100 ft"
              "         4.212            50.788          0.000             12.000\n"
              "\nW • Total pressure loss: 4.212 psi\nX • Final pressure: 50.788 psi\n"
              "Y • Total outlet draw: 0.000 GPM\nZ • Remaining flow: 12.000 GPM\n\n"
              "Part 1: R × length/100 = 4.2122 psi friction; elevation 0.0000 psi; C=150.0. "
              "T=A−S=50.788 psi; V=B−U=12.000 GPM.\n");

    std::istringstream input(defaultRun);
    // This overload of run takes no input, so "-" reads std::cin; its buffer is swapped for the
    // document and the old one is kept in saved.
    auto* saved = std::cin.rdbuf(input.rdbuf());
    auto fromStdin = run({"irrigation-run", "-"});
    // Restored before any check, since input is destroyed at the end of the test and std::cin
    // would be left with a dangling buffer. Setting the buffer also clears the end-of-file state
    // left by the read.
    std::cin.rdbuf(saved);
    EXPECT_EQ(fromStdin.out, r.out);

    // Each type reads only its own fields, as the run screen does.
    auto mixed = irrigationRun(R"({"pressurePsi": 55, "flowGpm": 12, "parts": [
        {"type": "joint", "label": "Tee", "diameterIn": 1, "k": 0.75, "lengthFt": 40},
        {"type": "riser", "diameterIn": 1, "lengthFt": 2, "c": 140, "k": 0.5},
        {"type": "outlet", "diameterIn": 1, "k": -5, "outletGpm": 4},
        {"type": "valve", "diameterIn": 1, "k": 2}]})",
                               {"--json"});
    ASSERT_EQ(mixed.code, 0) << mixed.err;
    auto j = nlohmann::json::parse(mixed.out);
    // Stops the test on a wrong count, because indexing a non-const JSON array past its end would
    // quietly add null elements.
    ASSERT_EQ(j["parts"].size(), 4u);
    EXPECT_EQ(j["parts"][0]["label"], "Tee");
    EXPECT_TRUE(j["parts"][0]["lengthFt"].is_null());
    EXPECT_EQ(j["parts"][0]["note"], "S = K × ρv²/2; K=0.750, velocity=1.494 m/s.");
    // The riser takes both kinds of loss: friction over its length with its own C of 140, plus a
    // fitting loss from K.
    EXPECT_TRUE(contains(j["parts"][1]["note"], "C=140.0. Additional K=0.5 loss: "));
    EXPECT_TRUE(j["parts"][2]["insideDiameterIn"].is_null());
    EXPECT_EQ(j["parts"][2]["frictionFactorUnit"], "—");
    // Flow carries from part to part: the outlet draws 4 of the 12 GPM, so the valve after it
    // receives 8.
    EXPECT_EQ(j["parts"][3]["flowInGpm"], 8.0);
    EXPECT_EQ(j["totalOutletDrawGpm"], 4.0);
    EXPECT_EQ(j["remainingFlowGpm"], 8.0);
    // Looks at the raw text because a parsed 12 equals 12.0; only the text shows that a whole
    // number keeps its decimal point.
    EXPECT_TRUE(contains(mixed.out, "\"flowGpm\":12.0,"));
}

TEST(CliFamilies, IrrigationRunErrors) {
    struct Case {
        std::string document;
        // 2 when the document was read but the calculation refuses it, 64 when the document itself
        // is at fault. The whole document is read first: a pipe without dimensions followed by an
        // "elbow" reports the unknown type with 64, not the missing length with 2.
        int code;
        // A fragment of standard error. Calculation messages count parts from 1 ("Part 1"), while
        // document messages use zero-based paths ("parts[0]"). The cut-off document has 45
        // characters, so its error is at column 46, just past the end.
        const char* errPart;
    } cases[] = {
        {R"({"pressurePsi": 55, "flowGpm": 12, "parts": [{"type": "pipe", "diameterIn": 1}]})", 2,
         "Part 1: pipe/riser needs a length and inside diameter.\n"},
        {R"({"pressurePsi": 55, "flowGpm": 12, "parts": []})", 2,
         "Pressure and flow must be nonnegative, and a part is required.\n"},
        {R"({"pressurePsi": 5, "flowGpm": 12, "parts": [{"type": "outlet", "outletGpm": 13}]})", 2,
         "Part 1: outlet draw must be between 0 and entering flow.\n"},
        {R"({"pressurePsi": 55, "flowGpm": 12, "parts": [{"type": "joint", "diameterIn": 1}]})", 2,
         "Part 1: fitting/valve needs an inside diameter and K.\n"},
        {R"({"pressurePsi": 55, "flowGpm": 12, "parts": [)", 64,
         "malformed JSON at line 1, column 46: syntax error while parsing value"},
        {R"([1, 2])", 64, "must be a JSON object"},
        {R"({"flowGpm": 12, "parts": []})", 64, "missing pressurePsi"},
        {R"({"pressurePsi": "fifty", "flowGpm": 12, "parts": []})", 64,
         "pressurePsi must be a number, got \"fifty\""},
        {R"({"pressurePsi": 55, "flowGpm": 12, "parts": [{"type": "pipe", "diameterIn": "3 kg"}]})",
         64, "parts[0].diameterIn: “3 kg” is a mass; enter a length.\n"},
        {R"({"pressurePsi": 55, "flowGpm": 12, "parts": {}})", 64, "parts must be an array"},
        {R"({"pressurePsi": 55, "flowGpm": 12, "parts": [{"type": "pipe", "lengthFt": true}]})", 64,
         "parts[0].lengthFt must be a finite number"},
        {R"({"pressurePsi": 55, "flowGpm": 12, "parts": [{"type": "pipe"}, {"type": "elbow"}]})",
         64, "parts[1].type must be pipe, joint, riser, valve or outlet"},
        {R"({"pressurePsi": 55, "flowGpm": 12, "parts": [{"lengthFt": 3}]})", 64,
         "missing parts[0].type"},
        {R"({"pressurePsi": 55, "flowGpm": 12, "parts": [{"type": "pipe", "label": 3}]})", 64,
         "parts[0].label must be a string"},
        {R"({"pressurePsi": 55, "flowGpm": 12, "parts": [{"type": "pipe", "diameter": 1}]})", 64,
         "unknown field parts[0].diameter"},
        {R"({"pressurePsi": 1e400, "flowGpm": 12, "parts": []})", 64, "number overflow"},
    };
    for (const auto& c : cases) {
        auto r = irrigationRun(c.document);
        EXPECT_EQ(r.code, c.code) << c.document << "\n" << r.err;
        EXPECT_TRUE(contains(r.err, c.errPart)) << r.err;
        // A failed run must leave standard output empty, so a script never takes part of a
        // worksheet for an answer.
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_FALSE(contains(r.err, "json.exception")) << r.err;  // the user's words only
    }
    EXPECT_EQ(run({"irrigation-run"}).code, 64);
    auto missing = run({"irrigation-run", "/nonexistent/run.json"});
    EXPECT_EQ(missing.code, 64);
    EXPECT_TRUE(contains(missing.err, "cannot read \"/nonexistent/run.json\""));
}

// Values are read as the window reads its fields: units of the field's kind, feet and inches,
// sums and thousands commas give the same answers as the plain numbers they stand for.
TEST(CliFamilies, TypedUnitsAndSumsGiveTheSameAnswers) {
    const std::string area = "Landscape/Rectangle area";
    auto plain = run({"run", area, "length=12.5", "width=40"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    // Every pair comes to 12.5 ft × 40 ft: 150 in ÷ 12 = 12.5, 12.192 m ÷ 0.3048 = 40, and 13 yd 1
    // ft = 39 + 1 = 40.
    for (const auto& [length, width] : std::vector<std::pair<std::string, std::string>>{
             {"length=12ft6in", "width=480in"},
             {"length=12'6\"", "width=12.192 m"},
             {"length=12 ft + 6 in", "width=(30+50)/2"},
             {"length=150in", "width=13 yd 1ft"}}) {
        auto typed = run({"run", area, length, width});
        EXPECT_EQ(typed.code, 0) << typed.err;
        EXPECT_EQ(typed.out, plain.out) << length << " " << width;
    }
    EXPECT_EQ(run({"run", "landscape.rectangle-area", "length=12.5", "width=40"}).out, plain.out)
        << "a calculator may be named by its key";
    // A wrong unit here is a bad field value and gives 2; the same mistake in a material argument
    // or an irrigation document gives 64.
    auto wrongKind = run({"run", area, "length=3kg"});
    EXPECT_EQ(wrongKind.code, 2);
    EXPECT_EQ(wrongKind.err, "Length: “3kg” is a mass; enter a length.\n");
    // In US units a comma must be followed by a group of three digits, so "1,5" is refused instead
    // of being read as 1.5 or 15.
    auto comma = run({"run", area, "length=1,5"});
    EXPECT_EQ(comma.code, 2);
    EXPECT_TRUE(contains(comma.err, "a comma can only separate thousands")) << comma.err;

    // The same pipe as defaultRun: 50+5 is 55 psi, 45.42494 L/min is 12 GPM to the printed digits,
    // 25.4 mm is 1 in, and 99 ft 12 in is 100 ft.
    auto typedRun = irrigationRun(R"({"pressurePsi": "50+5", "flowGpm": "45.42494 L/min",
        "parts": [{"type": "pipe", "diameterIn": "25.4 mm", "lengthFt": "99'12\"",
                   "elevationFt": "0 m"}]})");
    ASSERT_EQ(typedRun.code, 0) << typedRun.err;
    EXPECT_EQ(typedRun.out, irrigationRun(defaultRun).out);

    // Bare numbers are feet for length and width but inches for depth, so 6.096m matches 20 and
    // 3in matches 3.
    auto material = run({"material", "--rectangle", "6.096m", "10", "3in"});
    ASSERT_EQ(material.code, 0) << material.err;
    EXPECT_EQ(material.out, run({"material", "--rectangle", "20", "10", "3"}).out);
    auto materialKind = run({"material", "--rectangle", "20", "10", "3kg"});
    EXPECT_EQ(materialKind.code, 64);
    EXPECT_TRUE(contains(materialKind.err, "depth: “3kg” is a mass; enter a length.\n"))
        << materialKind.err;
}

TEST(CliFamilies, MaterialEstimateCard) {
    // 20 × 10 = 200 ft², times 3 in = 0.25 ft, is 50 ft³, and ÷ 27 gives 1.852 yd³. Without a
    // weight or price the card still prints those lines, marked as not entered.
    auto r = run({"material", "--rectangle", "20", "10", "3"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "Material estimate\nArea: 200.00 ft²\nVolume: 1.852 yd³\n"
              "Estimated weight: not entered\nEstimated material cost: not entered\n\n"
              "Formula and steps:\n  Volume = 200.00 ft² × 0.2500 ft ÷ 27 = 1.852 yd³.\n"
              "  Weight = 1.852 yd³ × (not entered) lb/yd³.\n"
              "  Cost = 1.852 yd³ × (not entered) $/yd³.\n\n"
              "Assumptions / limitations:\n  Weight is your field estimate per cubic yard, not a "
              "measured density or material-type lookup. Cost excludes taxes, delivery, "
              "waste/overage, compaction and bag yields.\n");

    auto priced = run({"material", "--area", "200", "3", "--weight", "1500", "--price", "45"});
    ASSERT_EQ(priced.code, 0) << priced.err;
    // Both come from the unrounded volume: 50/27 × 1500 = 2777.8, whereas the printed 1.852 would
    // give 2778.0.
    EXPECT_TRUE(
        contains(priced.out, "Estimated weight: 2777.8 lb\nEstimated material cost: $83.33\n"));
    EXPECT_TRUE(contains(priced.out, "  Weight = 1.852 yd³ × 1500.00 lb/yd³.\n"));

    // A volume given directly has no area line and no volume step, since nothing was derived.
    auto known = run({"material", "--volume", "2"});
    EXPECT_TRUE(known.out.starts_with("Material estimate\nVolume: 2.000 yd³\n")) << known.out;
    EXPECT_FALSE(contains(known.out, "Volume = "));

    // 50 ft³ in packages of 2 ft³ is 25 packages, and 25 × 4.99 = 124.75. Weight stays unknown
    // because no package weight was given.
    auto packages = run({"material", "--rectangle", "20", "10", "3", "--package-volume", "2",
                         "--package-price", "4.99"});
    ASSERT_EQ(packages.code, 0) << packages.err;
    EXPECT_EQ(packages.out,
              "Material estimate\nArea: 200.00 ft²\nVolume: 1.852 yd³\n"
              "Packages: 25; weight: unknown lb; cost: 124.75 USD\n"
              "Whole packages rounded up. Coverage assumes the package specification matches the "
              "intended application depth. Excludes waste, taxes and delivery.\n");

    // Coverage counts packages by area instead of volume: 300 ft² ÷ 100 ft² is exactly 3, which
    // must not be rounded up to 4.
    auto json = run({"material", "--area", "300", "3", "--package-coverage", "100", "--json"});
    ASSERT_EQ(json.code, 0) << json.err;
    auto j = nlohmann::json::parse(json.out);
    EXPECT_EQ(j["packages"], 3);
    // The count has to be written as an integer; a parsed 3.0 would also pass the comparison
    // above.
    EXPECT_TRUE(contains(json.out, "\"packages\":3,"));
    EXPECT_EQ(j["areaSquareFeet"], 300.0);
    EXPECT_TRUE(j["cost"].is_null());
    EXPECT_EQ(j["packageSummary"], "Packages: 3; weight: unknown lb; cost: unknown USD");
}

TEST(CliFamilies, MaterialErrors) {
    struct Case {
        // Negative figures such as "-10" must reach the calculation as values and not be taken for
        // options. In the too-large case, 1e10 yd³ is 2.7e11 ft³, which in packages of 1e-10 ft³
        // makes 2.7e21 of them.
        std::vector<std::string> args;
        // 2 for figures that were read but make no valid estimate, 64 for missing, conflicting,
        // leftover or unreadable arguments.
        int code;
        const char* errPart;
    } cases[] = {
        {{"material", "--rectangle", "20", "-10", "3"},
         2,
         "Rectangle length and width cannot be negative.\n"},
        {{"material", "--rectangle", "20", "10", "-3"}, 2, "Area and depth cannot be negative.\n"},
        {{"material", "--volume", "2", "--price", "-1"},
         2,
         "Price and estimated weight must be nonnegative finite values.\n"},
        {{"material", "--volume", "2", "--package-coverage", "10"},
         2,
         "Coverage requires an area measurement.\n"},
        {{"material", "--volume", "2", "--package-volume", "0"},
         2,
         "Set positive package volume in Settings.\n"},
        {{"material", "--volume", "1e10", "--package-volume", "1e-10"},
         2,
         "Package quantity is too large.\n"},
        {{"material", "--volume", "2", "--package-volume", "2", "--package-weight", "-1"},
         2,
         "Preset amounts must be finite and nonnegative.\n"},
        {{"material"}, 64, "exactly one of --rectangle, --area and --volume"},
        {{"material", "--volume", "2", "--area", "1", "1"}, 64, "exactly one of"},
        {{"material", "--rectangle", "20", "10"}, 64, "--rectangle needs length, width, depth"},
        {{"material", "--rectangle", "20", "x", "3"}, 64, "width must be a number, got \"x\""},
        {{"material", "--volume", "2", "--price", "abc"},
         64,
         "price per cubic yard must be a number"},
        {{"material", "--volume", "2", "--package-price", "3"}, 64, "need --package-volume"},
        {{"material", "--volume", "2", "--package-volume", "2", "--package-coverage", "3"},
         64,
         "not both"},
        {{"material", "--volume", "2", "extra"}, 64, "unexpected argument \"extra\""},
    };
    for (const auto& c : cases) {
        auto r = run(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_TRUE(contains(r.err, c.errPart)) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    auto help = run({"material", "--help"});
    EXPECT_TRUE(contains(help.out, "--package-coverage ft²_per_package")) << help.out;
}

}  // namespace
}  // namespace plotwright::cli
