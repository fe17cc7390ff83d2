/*
 * Checks the JSON wrapper's own promises: member order, compact output, errors that name the
 * source and byte, and a nesting limit of 2048 levels. ParseJson throws JsonError on bad text,
 * while TryParseJson returns a discarded value for the caller to test.
 */
#include "platform/json.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Json, KeepsMemberOrderAndDumpsCompact) {
    // Storage sorted by key would write "a" first.
    Json value = ParseJson(R"({"b": 1, "a": [true, "x"]})", "inline");
    EXPECT_EQ(DumpJson(value), R"({"b":1,"a":[true,"x"]})");
}

// The text is a std::string because one case is built from thousands of brackets; error is a part
// of the message, not the whole.
struct BadJson {
    std::string text;
    std::string error;
};

TEST(Json, ParseErrorNamesSourceAndOffset) {
    // Parser positions count from 1: the stray brace is byte 7, and an overflowing number is
    // reported at its last digit. The nesting error counts from 0, so the 2049th bracket is at
    // 2048.
    const BadJson cases[] = {
        {"{\"a\": }", "content/scenes/Broken.json: at byte 7"},
        {"{\"a\": [1, 1e999]}", "content/scenes/Broken.json: at byte 15: number overflow"},
        {"{\"a\": -1e999}", "content/scenes/Broken.json: at byte 12: number overflow"},
        {std::string(2049, '[') + std::string(2049, ']'), "content/scenes/Broken.json: at byte 2048: nested deeper than 2048 levels"},
    };
    for (const BadJson& c : cases) {
        try {
            ParseJson(c.text, "content/scenes/Broken.json");
            ADD_FAILURE() << "no error for " << c.text.substr(0, 40);
        } catch (const JsonError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(c.error), std::string::npos) << text.substr(0, 200);
        }
    }
}

TEST(Json, DeepButBoundedNestingReads) {
    // Brackets inside texts open no level.
    const std::string brackets = std::string(2047, '[') + R"({"a": "[[{\"["})" + std::string(2047, ']');
    EXPECT_EQ(ParseJson(brackets, "inline").flatten().size(), 1u);
    const std::string limit = std::string(2048, '[') + std::string(2048, ']');
    Json value = ParseJson(limit, "inline");
    EXPECT_EQ(DumpJson(value), limit);
    EXPECT_FALSE(TryParseJson(limit).is_discarded());
    EXPECT_TRUE(TryParseJson("[" + limit + "]").is_discarded());
}

TEST(Json, TryParseMarksBadTextDiscarded) {
    EXPECT_TRUE(TryParseJson("not json").is_discarded());
    EXPECT_EQ(TryParseJson("[1]").size(), 1u);
}

}  // namespace
}  // namespace engine
