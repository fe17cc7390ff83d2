/*
 * Tests AnimationCurve, which joins keys of time, value, in tangent and out tangent with cubic
 * Hermite segments. Building a curve sorts its keys, and Evaluate finds the segment around a time
 * and blends its two keys. FromJson builds the same curve from an array of objects and throws
 * JsonError on a malformed key.
 */
#include "platform/json.h"
#include "platform/math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimationCurve, EvaluatesHermiteSegmentsBetweenKeys) {
    // Slope 1 at both ends of 0 -> 1 is the straight line.
    AnimationCurve line({{0, 0, 1, 1}, {1, 1, 1, 1}});
    EXPECT_FLOAT_EQ(line.Evaluate(0.25f), 0.25f);
    // Flat tangents ease in and out: 3s^2 - 2s^3.
    AnimationCurve ease({{0, 0, 0, 0}, {2, 10, 0, 0}});
    // Time 0.5 on a segment 2 long is s = 0.25, so s^2 = 0.0625 and s^3 = 0.015625, giving 1.5625.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 10.0f * (3 * 0.0625f - 2 * 0.015625f));
    EXPECT_FLOAT_EQ(ease.Evaluate(1.0f), 5.0f);
    // A key's out tangent and the next key's in tangent shape the segment between them: at the
    // midpoint their weights are 1/8 and -1/8.
    AnimationCurve bump({{0, 0, 0, 4}, {1, 0, -4, 0}});
    // 4/8 - (-4)/8 = 1, although both keys have the value 0.
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1.0f);
    AnimationCurve ignoresOuterTangents({{0, 0, 9, 0}, {1, 0, 0, 9}});
    EXPECT_EQ(ignoresOuterTangents.Evaluate(0.5f), 0.0f);
}

TEST(AnimationCurve, HoldsTheEndValuesOutsideTheKeys) {
    // The slopes of 5 must not carry on past the keys: extended in a line, time 50 would give 247
    // instead of 7.
    AnimationCurve curve({{1, 3, 5, 5}, {2, 7, 5, 5}});
    EXPECT_EQ(curve.Evaluate(-10.0f), 3.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 3.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 7.0f);
    EXPECT_EQ(curve.Evaluate(50.0f), 7.0f);
    // A single key holds its value at any time, and a curve without keys reads 0.
    EXPECT_EQ(AnimationCurve({{4, 9, 0, 0}}).Evaluate(0.0f), 9.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
}

TEST(AnimationCurve, SortsKeysByTime) {
    AnimationCurve curve({{2, 20, 0, 0}, {0, 0, 0, 0}, {1, 10, 0, 0}});
    EXPECT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    // Halfway between the keys at 1 and 2, flat tangents give the mean of 10 and 20. Unsorted keys
    // would pair the wrong neighbours.
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 15.0f);
}

TEST(AnimationCurve, ReadsKeysFromJson) {
    Json keys = ParseJson(R"([{"time": 0, "value": 0, "inTangent": 2, "outTangent": 2},
                               {"time": 0.5, "value": 1, "inTangent": 2, "outTangent": 2}])",
                          "inline");
    AnimationCurve curve = AnimationCurve::FromJson(keys);
    EXPECT_EQ(curve.length(), 2);
    EXPECT_EQ(curve.keys()[1].inTangent, 2.0f);
    // Tangents are slopes per unit of time and are scaled by the segment length: 2 * 0.5 = 1 at
    // both ends, so the curve is straight and its middle is 0.5.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.5f);
}

TEST(AnimationCurve, BadJsonNamesTheKeyAndMember) {
    struct Case { const char* text; const char* message; };
    // The texts are valid JSON, so the errors come from FromJson and not from the parser. Keys
    // count from 0, and the text "0" is refused as a time, not converted. Naming Case in the first
    // entry lets the loop deduce the list's type.
    for (Case c : {Case{R"({"time": 0})", "curve: keys must be an array"},
                   {R"([3])", "curve key 0: must be an object"},
                   {R"([{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                        {"time": 1, "value": 1, "inTangent": 0}])",
                    "curve key 1: \"outTangent\" must be a number"},
                   {R"([{"time": "0", "value": 0, "inTangent": 0, "outTangent": 0}])",
                    "curve key 0: \"time\" must be a number"}}) {
        try {
            AnimationCurve::FromJson(ParseJson(c.text, "inline"));
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const JsonError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace engine
