/*
 * Pins the conversions between doubles and text that the rest of the program prints and reads. The
 * writers are compared with a fixture of vectors and then with chosen ties, signed zeros and very
 * large values, where formatting rules tend to differ. readNumber is checked from the other side,
 * with a table of accepted and refused literals. Results are compared exactly, since a
 * neighbouring double or a different last digit counts as an error.
 */
#include "core/number_text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace plotwright::core {
namespace {

// Takes the 64 bits as hexadecimal text, so the input is the exact double, including the sign of
// zero, and doesn't depend on parsing a decimal.
double fromBits(const std::string& hex) {
    return std::bit_cast<double>(std::stoull(hex, nullptr, 16));
}

// Vectors written by Node.js (scripts/number_text_vectors.js): an independent implementation.
TEST(NumberText, MatchesEcmaScriptVectors) {
    std::ifstream file(PLOTWRIGHT_TEST_DATA "/core/data/number_text_vectors.json");
    ASSERT_TRUE(file) << "missing fixture";
    auto fixture = nlohmann::json::parse(file);
    const auto& vectors = fixture["vectors"];
    // Stops a truncated or empty fixture from passing with nothing compared.
    ASSERT_GT(vectors.size(), 250u);
    for (const auto& v : vectors) {
        double x = fromBits(v["bits"]);
        SCOPED_TRACE(v["value"].get<std::string>());
        EXPECT_EQ(ecmaNumberText(x), v["string"].get<std::string>());
        // The position in the fixed array is the number of decimals.
        for (int d = 0; d <= 12; ++d) {
            EXPECT_EQ(fixedText(x, d), v["fixed"][d].get<std::string>()) << "digits " << d;
        }
        for (const auto& pair : v["precision"]) {
            EXPECT_EQ(precisionText(x, pair[0].get<int>()), pair[1].get<std::string>())
                << "precision " << pair[0];
        }
    }
}

TEST(NumberText, FixedTiesRoundAwayFromZeroWherePrintfDoesNot) {
    // 2.5 and 0.125 are exact in binary and so are true ties, which printf normally rounds to the
    // even digit. Negative zero loses its sign, but -0.001 rounded to two places keeps it. From
    // 1e21 on, the digit count is ignored and exponent form is used.
    struct Case {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {2.5, 0, "3"},
        {0.125, 2, "0.13"},
        {-2.5, 0, "-3"},
        {-0.0, 2, "0.00"},
        {-0.001, 2, "-0.00"},
        {1e21, 2, "1e+21"},
        {-1.5e21, 3, "-1.5e+21"},
        {0.5, 0, "1"},
        {189.99999999999997, 3, "190.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixedText(c.value, c.digits), c.text) << c.value;
    }
}

TEST(NumberText, PlainTextAddsPointZeroOnlyToBareIntegers) {
    EXPECT_EQ(plainNumberText(55), "55.0");
    EXPECT_EQ(plainNumberText(0.5), "0.5");
    EXPECT_EQ(plainNumberText(1e21), "1e+21");
    EXPECT_EQ(plainNumberText(1.5e-7), "1.5e-7");
    EXPECT_EQ(plainNumberText(-0.0), "0.0");
    EXPECT_EQ(plainNumberText(-40), "-40.0");
    // Just below the switch to exponent form at 1e21, so all digits are written out and .0 is
    // added.
    EXPECT_EQ(plainNumberText(1e20), "100000000000000000000.0");
}

TEST(NumberText, PrecisionTiesRoundUpInMagnitude) {
    // The number has 16 digits and a double holds it exactly, so cutting it to 15 is a real tie.
    // Rounding to even would end in 0 instead of 1.
    EXPECT_EQ(precisionText(1000000000000005, 15), "1.00000000000001e+15");
    EXPECT_EQ(precisionText(-1000000000000005, 15), "-1.00000000000001e+15");
    EXPECT_EQ(precisionText(0.5, 15), "0.500000000000000");
    EXPECT_EQ(precisionText(1e-7, 15), "1.00000000000000e-7");
}

TEST(NumberText, ReadsDecimalLiteralsOnly) {
    // Outer white space is dropped, including the no-break and em spaces. Overflow and underflow
    // differ: 1e400 is refused, while 1e-400 becomes zero. Digits of other scripts and hexadecimal
    // are not read.
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12.5", 12.5},
        {"  -3 ", -3.0},
        {"+4", 4.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {".5", 0.5},
        {"5.", 5.0},
        {"-.5e+1", -5.0},
        {"\t7\n", 7.0},
        {"\u00a08\u2003", 8.0},
        {"0", 0.0},
        {"1e-400", 0.0},
        {"", std::nullopt},
        {" ", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"1,5", std::nullopt},
        {"0x10", std::nullopt},
        {"Infinity", std::nullopt},
        {"NaN", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
        {"1 2", std::nullopt},
        {"++1", std::nullopt},
        {"e5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1d", std::nullopt},
        {"٣", std::nullopt},
    };
    for (const auto& c : cases) {
        auto value = readNumber(c.text);
        EXPECT_EQ(value.has_value(), c.value.has_value()) << '"' << c.text << '"';
        // Guards the dereference when the line above has already reported a mismatch.
        if (value && c.value) {
            EXPECT_EQ(*value, *c.value) << c.text;
        }
    }
    // Zero and negative zero compare equal, so the sign needs its own check. It must survive even
    // when the value underflows.
    EXPECT_TRUE(std::signbit(*readNumber("-0")));
    EXPECT_TRUE(std::signbit(*readNumber("-1e-400")));
    // The largest double and the smallest positive one must both be read exactly, without being
    // taken for overflow or zero.
    EXPECT_EQ(*readNumber("1.7976931348623157e308"), std::numeric_limits<double>::max());
    EXPECT_EQ(*readNumber("4.9e-324"), std::numeric_limits<double>::denorm_min());
}

}  // namespace
}  // namespace plotwright::core
