/*
 * Checks the reading and writing of the road map's JSON text. The format nests a point inside the
 * first link that reaches it and names it by "$ref" elsewhere, so the tests look at whether
 * references resolve to shared records and whether the writer reproduces the text. Bad input must
 * be refused with the file's name and the byte where the problem is. Further tests cover unknown
 * and missing members, very deep nesting and numbers too large for a float.
 */
#include "core/sorvale_text.h"
#include "vehicles/road_map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using Game::GlobalComponent::SorvaleError;
using Game::Traffic::RoadMap;
using Game::Traffic::RoadPoint;
using ::testing::HasSubstr;

namespace {

// A → B, 40 m, width 0.5; A has a speed limit, B none.
constexpr const char* kTwoPoints =
    R"({"$content":[{"Point":{"x":0.0,"y":0.0,"z":0.0},"RoadLinks":[{"Link":{"Point":{"x":40.0,"y":0.0,"z":0.0},"RoadLinks":[{"Link":{"$ref":"1"},"SpacerLineWidth":0.5}],"LineCount":2,"SpeedLimit":3.40282346638529E+38,"$id":"3"},"SpacerLineWidth":0.5}],"LineCount":2,"SpeedLimit":40.0,"$id":"1"},{"$ref":"3"}],"$type":"Game.Traffic.RoadPoint[]"})";

// Returns the message of the expected error. A text that is accepted gives "no error", which
// matches none of the expected messages and so shows up in the failed comparison; exceptions of
// other types pass through and fail the test.
std::string ReadError(const std::string& text) {
    try {
        RoadMap::Read(text, "Traffic/TestMap");
    } catch (const SorvaleError& error) {
        return error.what();
    }
    return "no error";
}

// B is nested in A's link and appears in the array only as a reference. B's link back names "1"
// while A is still being read, and A's "$id" stands at the end of its object, so the reader can't
// resolve that reference on the spot.
TEST(RoadMapTest, TheTwoPointExampleLoadsOneSharedRecordPerPoint) {
    const RoadMap map = RoadMap::Read(kTwoPoints, "Traffic/TestMap");
    ASSERT_EQ(map.records.size(), 2u);
    ASSERT_EQ(map.points.size(), 2u);
    RoadPoint* a = map.points[0];
    RoadPoint* b = map.points[1];
    EXPECT_EQ(a->Point, engine::Vector3(0, 0, 0));
    EXPECT_EQ(b->Point, engine::Vector3(40, 0, 0));
    ASSERT_EQ(a->RoadLinks.size(), 1u);
    ASSERT_EQ(b->RoadLinks.size(), 1u);
    // The very records of the array: the enclosing reference and the later one resolve to them.
    EXPECT_EQ(a->RoadLinks[0].Link, b);
    EXPECT_EQ(b->RoadLinks[0].Link, a);
    EXPECT_FLOAT_EQ(a->RoadLinks[0].SpacerLineWidth, 0.5f);
    EXPECT_EQ(a->LineCount, 2);
    EXPECT_FLOAT_EQ(a->SpeedLimit, 40);
    EXPECT_EQ(b->SpeedLimit, RoadPoint::NoSpeedLimit);
}

// Covers what a comparison of values would miss: the order of the members, the ids, "0.0" for a
// whole number and the digits of the largest single.
TEST(RoadMapTest, TheWriterGivesTheExampleBackByteForByte) {
    const RoadMap map = RoadMap::Read(kTwoPoints, "Traffic/TestMap");
    const RoadPoint* points[] = {map.points[0], map.points[1]};
    EXPECT_EQ(RoadMap::Write(points), kTwoPoints);
}

TEST(RoadMapTest, ABadTextIsRefusedWithTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Offsets count from 0. `{"$content":[` takes up 13 bytes, so the first element begins at byte
    // 13, and the value of a "LineCount" that opens it at byte 26. Depending on the error, the
    // offset is that of the object, the member's name or its value.
    const Case cases[] = {
        // A reference to no earlier record, and a forward one.
        {R"({"$content":[{"$ref":"9"}]})", "Traffic/TestMap: at byte 13: reference \"9\" names no record"},
        {R"({"$content":[{"$ref":"2"},{"Point":{"x":1,"y":0,"z":0},"RoadLinks":[],"LineCount":1,"SpeedLimit":1,"$id":"2"}]})",
         "Traffic/TestMap: at byte 13: reference \"2\" names a record that begins later"},
        // Not an array of road points.
        {R"([1,2,3])", "Traffic/TestMap: at byte 0: expected the road map object"},
        {R"({"$content":{"Point":{}}})", "Traffic/TestMap: at byte 12: \"$content\" must be an array of road points"},
        {R"({"$content":[1]})", "Traffic/TestMap: at byte 13: a road point expected"},
        {R"({"$content":[],"$type":"Game.Quest[]"})", "Traffic/TestMap: at byte 15: \"$type\" does not name Game.Traffic.RoadPoint[]"},
        {R"({"$type":"Game.Traffic.RoadPoint[]"})", "Traffic/TestMap: at byte 0: no \"$content\" array"},
        {R"({"$content":[{"LineCount":1.5}]})", "Traffic/TestMap: at byte 26: \"LineCount\" must be a whole number"},
        {R"({"$content":[{"RoadLinks":[{"SpacerLineWidth":1}]}]})", "Traffic/TestMap: at byte 27: a link without \"Link\""},
        {R"({"$content":[{"RoadLinks":[{"Link":null}]}]})", "Traffic/TestMap: at byte 35: \"Link\" must be a road point"},
        {R"({"$content":[{"$ref":"1","LineCount":2}]})", "Traffic/TestMap: at byte 25: a reference holds nothing but \"$ref\""},
        {R"({"$content":[{"$id":"1"},{"$id":"1"}]})", "Traffic/TestMap: at byte 26: \"$id\" \"1\" given twice"},
        {R"({"$content":[]} 1)", "Traffic/TestMap: at byte 16: text after the road map"},
        {R"({"$content":[{"Point":{"x":1,)", "Traffic/TestMap: at byte 29: expected a member name"},
        {"", "Traffic/TestMap: at byte 0: expected the road map object"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(ReadError(c.text), HasSubstr(c.message)) << c.text;
    }
}

// Unknown members are skipped whatever they contain, including nested arrays and objects. Missing
// coordinates read as 0, a missing lane count as 1 and a missing limit as none; the record needs
// no "$id" either.
TEST(RoadMapTest, UnknownMembersAreSkippedAndMissingOnesKeepTheirDefaults) {
    const RoadMap map = RoadMap::Read(R"({"$content":[{"Extra":{"a":[1,{"b":null}]},"Point":{"x":2,"w":7}}],"More":[[]]})", "Traffic/TestMap");
    ASSERT_EQ(map.points.size(), 1u);
    EXPECT_EQ(map.points[0]->Point, engine::Vector3(2, 0, 0));
    EXPECT_EQ(map.points[0]->LineCount, 1);
    EXPECT_EQ(map.points[0]->SpeedLimit, RoadPoint::NoSpeedLimit);
}

// A chain of n points, each nested in the link of the one before, as a depth-first writer
// produces for one long street.
std::string Chain(int n) {
    std::vector<std::unique_ptr<RoadPoint>> points;
    for (int i = 0; i < n; ++i) {
        points.push_back(std::make_unique<RoadPoint>());
        points.back()->Point = engine::Vector3(static_cast<float>(i), 0, 0);
    }
    // For each inner point the link back is added in one round and the link onward in the next, so
    // the onward link is its last. The final point has only the link back.
    for (int i = 0; i + 1 < n; ++i) {
        points[static_cast<std::size_t>(i)]->RoadLinks.push_back({points[static_cast<std::size_t>(i + 1)].get(), 0.5f});
        points[static_cast<std::size_t>(i + 1)]->RoadLinks.push_back({points[static_cast<std::size_t>(i)].get(), 0.5f});
    }
    std::vector<const RoadPoint*> all;
    for (const auto& p : points) all.push_back(p.get());
    return RoadMap::Write(all);
}

TEST(RoadMapTest, ADeepMapLoadsWhole) {
    // Each point adds several levels of nesting, so 5000 points go far beyond what a parser with a
    // modest depth limit accepts.
    for (int n : {300, 5000}) {
        const std::string text = Chain(n);
        ASSERT_GT(text.find("\"$id\""), 0u);
        const RoadMap map = RoadMap::Read(text, "Traffic/Deep");
        ASSERT_EQ(map.points.size(), static_cast<std::size_t>(n));
        // Walked to the end along the links, the chain is whole and in order.
        const RoadPoint* p = map.points[0];
        for (int i = 1; i < n; ++i) {
            // The last link is the onward one, as Chain adds it after the link back. The loop ends
            // on the final point and doesn't follow its link, which would lead back.
            p = p->RoadLinks.back().Link;
            ASSERT_EQ(p->Point.x, static_cast<float>(i));
        }
        EXPECT_EQ(p, map.points.back());
    }
}

// Out-of-range values are clamped with their sign kept and don't become infinity. NoSpeedLimit
// stands for the largest single here. The limit as the writer prints it, 3.40282346638529E+38, is
// itself slightly above that value because of its rounded digits, and it too has to read back as
// NoSpeedLimit.
TEST(RoadMapTest, NumbersBeyondTheSingleRangeReadAsTheLargestSingle) {
    const RoadMap map = RoadMap::Read(R"({"$content":[{"Point":{"x":1e300,"y":-1e300,"z":0},"SpeedLimit":3.5E+38}]})", "m");
    EXPECT_EQ(map.points[0]->Point.x, RoadPoint::NoSpeedLimit);
    EXPECT_EQ(map.points[0]->Point.y, -RoadPoint::NoSpeedLimit);
    EXPECT_EQ(map.points[0]->SpeedLimit, RoadPoint::NoSpeedLimit);
}

}  // namespace
