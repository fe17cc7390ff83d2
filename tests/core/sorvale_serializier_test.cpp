/*
 * Pins down the exact text the serializer writes and what its reader accepts or refuses. A scalar
 * becomes an object whose $content holds the value and whose $type names its type, while records
 * and maps with text keys put their members in the object itself, with $type last. Reading goes
 * into a type named by the caller, into a variant chosen by the text, or into a tree of values
 * that keeps kinds and entry order. Several tests compare whole strings, so a change of spacing,
 * order or number format shows up here.
 */
#include "core/sorvale_serializier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Game::GlobalComponent;

using TextFlags = std::map<std::string, bool>;
using IntMap = std::map<int, int>;

namespace {

enum class Mood { Calm = 0, Angry = 2 };

struct Record {
    bool isDone = false;
    int achiveCounter = 0;
    int achiveTarget = 0;
    std::vector<int> items;
    Mood mood = Mood::Calm;
    static constexpr std::string_view SorvaleTypeName = "Achievement+SaveLoadAchievmentStruct";
    // Self is deduced, so one list of members can serve a const record being written and a mutable
    // one being read. The order of the visits is the order in the text. Renaming a string here
    // would make the reader skip that member in text already stored and leave the field at its
    // default.
    template <class Self, class Visit>
    static void SorvaleMembers(Self& self, Visit&& visit) {
        visit("isDone", self.isDone);
        visit("achiveCounter", self.achiveCounter);
        visit("achiveTarget", self.achiveTarget);
        visit("items", self.items);
        visit("mood", self.mood);
    }
};

}  // namespace

// A specialisation must be declared in a namespace that encloses the template's own, so the
// unnamed namespace is closed for it and reopened after. It also has to come before the first use
// with Mood.
template <>
struct Game::GlobalComponent::EnumNames<Mood> {
    static constexpr std::string_view typeName = "Game.Test.Mood";
    static constexpr std::array<std::pair<Mood, std::string_view>, 2> values{{{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}}};
};

namespace {

TEST(SorvaleSerializier, ScalarTexts) {
    EXPECT_EQ(SorvaleSerializier::JSONSerialize(5), R"({"$content":5,"$type":"System.Int32"})");
    EXPECT_EQ(SorvaleSerializier::JSONSerialize(-5), R"({"$content":-5,"$type":"System.Int32"})");
    EXPECT_EQ(SorvaleSerializier::JSONSerialize(std::int64_t{132000000000000000}),
              R"({"$content":132000000000000000,"$type":"System.Int64"})");
    EXPECT_EQ(SorvaleSerializier::JSONSerialize(true), R"({"$content":true,"$type":"System.Boolean"})");
    EXPECT_EQ(SorvaleSerializier::JSONSerialize(std::string("Sprint")), R"({"$content":"Sprint","$type":"System.String"})");
    EXPECT_EQ(SorvaleSerializier::JSONSerialize(Mood::Angry), R"({"$content":"Angry","$type":"Game.Test.Mood"})");
}

struct NumberCase {
    double value;
    bool single;
    const char* text;
};

TEST(SorvaleSerializier, NumberTexts) {
    // A whole number gains .0, and so do the names of the non-finite values. Exponents appear at
    // 1E+15 and 1E-05, with 123456789012345 and 0.0001 still written plainly, and negative zero
    // loses its sign. The float 0.7 stays 0.7, whereas a double holding that float's value prints
    // 0.699999988079071.
    const NumberCase cases[] = {
        {1, true, "1.0"},
        {0.7, true, "0.7"},
        {0.1, true, "0.1"},
        {1, false, "1.0"},
        {0.5, false, "0.5"},
        {0.699999988079071, false, "0.699999988079071"},
        {1e-5, false, "1E-05"},
        {1e15, false, "1E+15"},
        {123456789012345.0, false, "123456789012345.0"},
        {0.0001, false, "0.0001"},
        {-0.0, false, "0.0"},
        {3.4028234663852886e38, true, "3.40282346638529E+38"},
        {std::numeric_limits<double>::infinity(), false, "Infinity.0"},
        {-std::numeric_limits<double>::infinity(), true, "-Infinity.0"},
        {std::numeric_limits<double>::quiet_NaN(), false, "NaN.0"},
    };
    for (const auto& c : cases) {
        const std::string text = c.single ? SorvaleSerializier::JSONSerialize(static_cast<float>(c.value))
                                          : SorvaleSerializier::JSONSerialize(c.value);
        const std::string type = c.single ? "System.Single" : "System.Double";
        EXPECT_EQ(text, std::string(R"({"$content":)") + c.text + R"(,"$type":")" + type + R"("})") << c.text;
    }
}

TEST(SorvaleSerializier, NonFiniteNumbersReadBack) {
    EXPECT_TRUE(std::isinf(SorvaleSerializier::JSONDeserialize<double>(SorvaleSerializier::JSONSerialize(
        std::numeric_limits<double>::infinity()))));
    EXPECT_EQ(SorvaleSerializier::JSONDeserialize<float>(SorvaleSerializier::JSONSerialize(
                  -std::numeric_limits<float>::infinity())),
              -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(SorvaleSerializier::JSONDeserialize<double>(SorvaleSerializier::JSONSerialize(
        std::numeric_limits<double>::quiet_NaN()))));
}

TEST(SorvaleSerializier, TextEscapesAndReadsBack) {
    // The null character is added as a char, because a string literal converted to std::string
    // would end at it.
    const std::string text = std::string("q\" b\\ \a\b\f\n\r\t") + '\0' + "\x01 é ж 😀";
    const std::string json = SorvaleSerializier::JSONSerialize(text);
    // The escapes \a and \0 go beyond standard JSON, the byte 1 is written raw, and text outside
    // ASCII becomes UTF-16 units: the emoji U+1F600 needs the pair d83d and de00.
    EXPECT_EQ(json, std::string(R"({"$content":"q\" b\\ \a\b\f\n\r\t\0)") + "\x01" +
                        R"( \u00e9 \u0436 \ud83d\ude00","$type":"System.String"})");
    EXPECT_EQ(SorvaleSerializier::JSONDeserialize<std::string>(json), text);
}

TEST(SorvaleSerializier, RecordTextHasTypeLastAndReadsBack) {
    Record record{false, 3, 10, {1, 2}, Mood::Angry};
    const std::string json = SorvaleSerializier::JSONSerialize(record);
    // Inside a record the members are bare, without their own $content and $type, since the
    // record's member list already fixes their types.
    EXPECT_EQ(json, R"({"isDone":false,"achiveCounter":3,"achiveTarget":10,"items":[1,2],"mood":"Angry",)"
                    R"("$type":"Achievement+SaveLoadAchievmentStruct"})");
    const Record back = SorvaleSerializier::JSONDeserialize<Record>(json);
    EXPECT_EQ(back.achiveCounter, 3);
    EXPECT_EQ(back.achiveTarget, 10);
    EXPECT_EQ(back.items, (std::vector<int>{1, 2}));
    EXPECT_EQ(back.mood, Mood::Angry);
}

TEST(SorvaleSerializier, RecordReadSkipsUnknownMembersAndKeepsDefaultsOfMissingOnes) {
    // The member "other" holds a list with a map in it, so the reader has to step over a whole
    // nested value to reach the rest. The counter, absent from the text, keeps its initial 0.
    const Record back = SorvaleSerializier::JSONDeserialize<Record>(
        R"( { "achiveTarget" : 4 , "other": [1, {"a": null}], "$type":"Achievement+SaveLoadAchievmentStruct" } )");
    EXPECT_EQ(back.achiveTarget, 4);
    EXPECT_EQ(back.achiveCounter, 0);
}

TEST(SorvaleSerializier, DictionaryTexts) {
    const std::string assembly = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    const std::map<std::string, bool> states{{"First", true}, {"Second", false}};
    const std::string textJson = SorvaleSerializier::JSONSerialize(states);
    EXPECT_EQ(textJson, R"({"First":true,"Second":false,"$type":"System.Collections.Generic.Dictionary`2[[System.String)" +
                            assembly + "],[System.Boolean" + assembly + "]]\"}");
    // The TextFlags and IntMap aliases keep the comma of std::map's arguments away from the test
    // macros, which would take it as the start of another argument.
    EXPECT_EQ(SorvaleSerializier::JSONDeserialize<TextFlags>(textJson), states);

    // An integer key cannot be a JSON member name, so such a map is written as a list of Key and
    // Value pairs under $content. Both map forms follow std::map's key order.
    const std::map<int, int> sales{{3, 40}, {7, 10}};
    const std::string intJson = SorvaleSerializier::JSONSerialize(sales);
    EXPECT_EQ(intJson, R"({"$content":[{"Key":3,"Value":40},{"Key":7,"Value":10}],)"
                       R"("$type":"System.Collections.Generic.Dictionary`2[[System.Int32)" +
                           assembly + "],[System.Int32" + assembly + "]]\"}");
    EXPECT_EQ(SorvaleSerializier::JSONDeserialize<IntMap>(intJson), sales);
    EXPECT_TRUE(SorvaleSerializier::JSONDeserialize<IntMap>(
                    SorvaleSerializier::JSONSerialize(IntMap{})).empty());
}

TEST(SorvaleSerializier, ReaderTakesTheWritersEscapesAndRawControlCharacters) {
    // Bytes 7 and 31 stand unescaped in the text, which strict JSON forbids, next to the escapes
    // \a and \0. The reader takes both forms.
    const std::string raw = std::string("{\"$content\":\"a\x07\x1f\\a\\0b\",\"$type\":\"System.String\"}");
    EXPECT_EQ(SorvaleSerializier::JSONDeserialize<std::string>(raw), std::string("a\x07\x1f\a") + '\0' + "b");
}

TEST(SorvaleSerializier, BadTextsFail) {
    const char* texts[] = {
        "",                                                  // No input
        "Sprint",                                            // not JSON
        R"({"$content":5,"$type":"System.Int32")",           // unterminated
        R"({"$content":"a\q","$type":"System.String"})",     // unknown escape
        R"({"$content":5,"$type":"System.Int32"} x)",        // trailing text
        R"({"$content":"\ud83","$type":"System.String"})",   // short escape
        "[1,]",
        "01x",
    };
    for (const char* text : texts) {
        EXPECT_THROW(SorvaleSerializier::JSONDeserialize<int>(text), SorvaleError) << text;
    }
    try {
        SorvaleSerializier::JSONDeserialize<int>("  ");
        FAIL();
    } catch (const SorvaleError& e) {
        EXPECT_STREQ(e.what(), "No input");
    }
}

TEST(SorvaleSerializier, TypeNamesComeOnlyFromTheTypeAskedFor) {
    // The text cannot choose what gets built: another record's, or an unknown, "$type" fails.
    EXPECT_THROW(SorvaleSerializier::JSONDeserialize<Record>(R"({"achiveTarget":4,"$type":"Game.Shop.Loadout"})"),
                 SorvaleError);
    EXPECT_THROW(SorvaleSerializier::JSONDeserialize<Record>(R"({"achiveTarget":4,"$type":"System.IO.FileInfo"})"),
                 SorvaleError);
    EXPECT_THROW(SorvaleSerializier::JSONDeserialize<int>(R"({"$content":5,"$type":"System.Int64"})"), SorvaleError);
    EXPECT_THROW(SorvaleSerializier::JSONDeserialize<Mood>(R"({"$content":"Angry","$type":"Game.Other"})"), SorvaleError);
}

TEST(SorvaleSerializier, AHalfReadRecordFails) {
    // A missing member keeps its default, but one of the wrong kind fails the whole read, so the
    // caller gets an exception instead of a partly filled record.
    EXPECT_THROW(SorvaleSerializier::JSONDeserialize<Record>(R"({"achiveCounter":"three"})"), SorvaleError);
    EXPECT_THROW(SorvaleSerializier::JSONDeserialize<Record>(R"({"items":[1,"x"]})"), SorvaleError);
    EXPECT_THROW(SorvaleSerializier::JSONDeserialize<Record>(R"({"mood":"Sleepy"})"), SorvaleError);
    EXPECT_THROW(SorvaleSerializier::JSONDeserialize<Record>("[]"), SorvaleError);
}

TEST(SorvaleSerializier, UntypedReadGivesTheStoredKind) {
    // Without a requested type the $type name picks the variant's alternative, and a bare whole
    // number becomes a 64-bit integer.
    EXPECT_EQ(std::get<int>(SorvaleSerializier::JSONDeserialize(R"({"$content":5,"$type":"System.Int32"})")), 5);
    EXPECT_EQ(std::get<float>(SorvaleSerializier::JSONDeserialize(R"({"$content":0.7,"$type":"System.Single"})")), 0.7f);
    EXPECT_EQ(std::get<std::int64_t>(SorvaleSerializier::JSONDeserialize("12")), 12);
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(SorvaleSerializier::JSONDeserialize("null")));
    const auto e = std::get<SorvaleEnumValue>(SorvaleSerializier::JSONDeserialize(R"({"$content":"Angry","$type":"Game.Test.Mood"})"));
    EXPECT_EQ(e.typeName, "Game.Test.Mood");
    EXPECT_THROW(SorvaleSerializier::JSONDeserialize(R"({"isDone":true,"$type":"Achievement+SaveLoadAchievmentStruct"})"),
                 SorvaleError);
    EXPECT_THROW(SorvaleSerializier::JSONDeserialize(R"({"$content":"five","$type":"System.Int32"})"), SorvaleError);
}

TEST(SorvaleSerializier, ValueTreeTextNamesEveryScalarAndMap) {
    const std::string assembly = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    const std::string mapType = "System.Collections.Generic.Dictionary`2[[System.String" + assembly + "],[System.Object" +
                                assembly + "]]";
    // The tree keeps its entries in the order given, so Zoom stays before Aim. Scalars carry their
    // own $content and $type so that 1, -3 and 1.0 return in their own kinds, null and lists are
    // bare, and each map is named as a dictionary of objects.
    const SorvaleValue tree(SorvaleValue::Map{
        {"Zoom", SorvaleValue::Map{{"FOV", SorvaleValue::Array{"Range", 60.0f, 0.7f, 1.0}}}},
        {"Aim", SorvaleValue::Array{"Selection", 1, std::int64_t{-3}, true, nullptr, SorvaleValue::Array{}}},
        {"Empty", SorvaleValue::Map{}},
    });
    const std::string text = SorvaleSerializier::JSONSerialize(tree);
    EXPECT_EQ(text, R"({"Zoom":{"FOV":[{"$content":"Range","$type":"System.String"},)"
                    R"({"$content":60.0,"$type":"System.Single"},{"$content":0.7,"$type":"System.Single"},)"
                    R"({"$content":1.0,"$type":"System.Double"}],"$type":")" + mapType + R"("},)"
                    R"("Aim":[{"$content":"Selection","$type":"System.String"},{"$content":1,"$type":"System.Int32"},)"
                    R"({"$content":-3,"$type":"System.Int64"},{"$content":true,"$type":"System.Boolean"},null,[]],)"
                    R"("Empty":{"$type":")" + mapType + R"("},"$type":")" + mapType + R"("})");
    // Every kind and the entry order come back as written.
    EXPECT_EQ(SorvaleSerializier::JSONDeserialize<SorvaleValue>(text), tree);
    EXPECT_EQ(SorvaleSerializier::JSONSerialize(SorvaleValue(2.5f)), R"({"$content":2.5,"$type":"System.Single"})");
}

TEST(SorvaleSerializier, ValueTreeReadsBareJsonInItsOwnKinds) {
    // Bare numbers carry no width, so 3 becomes a 64-bit integer and 2.5 a double. The $type
    // inside "a" is dropped instead of becoming an entry, which leaves only n.
    const auto tree = SorvaleSerializier::JSONDeserialize<SorvaleValue>(
        R"({"b":["Range", 3, 2.5, "x", false], "a":{"$type":"Any.Name", "n":null}})");
    const auto& entries = *tree.As<SorvaleValue::Map>();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, "b");
    EXPECT_EQ(entries[0].second, (SorvaleValue::Array{"Range", std::int64_t{3}, 2.5, "x", false}));
    EXPECT_EQ(entries[1].first, "a");
    EXPECT_EQ(entries[1].second, (SorvaleValue::Map{{"n", nullptr}}));
    // Number widens an integer to double, but Integer gives nothing for a float even when it is
    // whole, and text is not parsed as a number.
    EXPECT_EQ(*SorvaleValue(7).Number(), 7.0);
    EXPECT_FALSE(SorvaleValue(7.0f).Integer());
    EXPECT_FALSE(SorvaleValue("7").Number());
}

TEST(SorvaleSerializier, ValueTreeRefusesWhatItCannotHold) {
    // Inside a tree, $content marks a typed scalar, so it needs a $type that names a known scalar
    // and content that fits it; 1.5 is not rounded for an Int32.
    const char* texts[] = {
        R"({"a":{"$content":1,"$type":"Game.Shop.Loadout"}})",  // not a system scalar
        R"({"a":{"$content":1}})",                              // content without a type
        R"({"a":{"$content":"x","$type":"System.Single"}})",    // content of another kind
        R"({"a":{"$content":1.5,"$type":"System.Int32"}})",
        R"({"a":[1,2})",                                        // not JSON
        "",
    };
    for (const char* text : texts) {
        EXPECT_THROW(SorvaleSerializier::JSONDeserialize<SorvaleValue>(text), SorvaleError) << text;
    }
}

}  // namespace


// Maps holding maps, `levels` deep, with null innermost.
std::string NestedText(int levels) {
    // NestedText(2) gives {"n":{"n":null}}, with five bytes for each opening.
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"n":)";
    text += "null";
    return text + std::string(static_cast<std::size_t>(levels), '}');
}

TEST(SorvaleSerializier, DeepTextsReadUpToTheLimitAndFailNamedPastIt) {
    // Each level of a road graph is three levels of text; cities run to hundreds of graph levels.
    const SorvaleValue deep = SorvaleSerializier::JSONDeserialize<SorvaleValue>(NestedText(4096));
    // Writing adds a $type to each map but no further nesting, so the written text stays within
    // the limit of 4096 too.
    EXPECT_EQ(SorvaleSerializier::JSONDeserialize<SorvaleValue>(SorvaleSerializier::JSONSerialize(deep)), deep);

    try {
        SorvaleSerializier::JSONDeserialize<SorvaleValue>(NestedText(4097));
        FAIL() << "no error";
    } catch (const SorvaleError& e) {
        // The 4097th opening brace follows 4096 openings of five bytes each, so the error points
        // at byte 4096 * 5 = 20480, counted from 0.
        EXPECT_STREQ(e.what(), "JSON: nested deeper than 4096 levels at byte 20480");
    }
}
