#include "platform/json.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Json, KeepsMemberOrderAndDumpsCompact) {
    Json value = ParseJson(R"({"b": 1, "a": [true, "x"]})", "inline");
    EXPECT_EQ(DumpJson(value), R"({"b":1,"a":[true,"x"]})");
}

TEST(Json, ParseErrorNamesSourceAndOffset) {
    try {
        ParseJson("{\"a\": }", "content/scenes/Broken.json");
        FAIL() << "no error";
    } catch (const JsonError& e) {
        std::string text = e.what();
        EXPECT_NE(text.find("content/scenes/Broken.json: at byte 7"), std::string::npos) << text;
    }
}

TEST(Json, TryParseMarksBadTextDiscarded) {
    EXPECT_TRUE(TryParseJson("not json").is_discarded());
    EXPECT_EQ(TryParseJson("[1]").size(), 1u);
}

}  // namespace
}  // namespace engine
