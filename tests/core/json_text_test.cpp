/*
 * Pins the exact text of writeJson: keys stay in insertion order, whole doubles keep their .0,
 * negative zero loses its sign, and control characters are escaped while other Unicode stays
 * readable.
 */
#include "core/json_text.h"

#include <gtest/gtest.h>

namespace plotwright::core {
namespace {

TEST(JsonText, CompactWithPlainNumbersAndUnescapedUnicode) {
    nlohmann::ordered_json value;
    value["b"] = 40.0;
    value["a"] = 3;
    value["text"] = "P₂O₅ “x”\n\"q\"\\\x01";
    value["list"] = {0.5, 1e21, -0.0};
    value["flag"] = true;
    value["none"] = nullptr;
    EXPECT_EQ(
        writeJson(value),
        R"({"b":40.0,"a":3,"text":"P₂O₅ “x”\n\"q\"\\\u0001","list":[0.5,1e+21,0.0],"flag":true,"none":null})");
}

}  // namespace
}  // namespace plotwright::core
