/*
 * Writes a struct with many kinds of field to JSON, compares the exact text, reads it back and
 * compares again. A second test hands single codecs a value of the wrong kind and checks the exact
 * error message. Both rest on the Describe functions, which name the fields and bind them to
 * members.
 */
#include "engine_test_support.h"

#include "platform/json.h"

#include <cstdint>

namespace engine::testing {
namespace {

// The gap between 0 and 7 shows that JSON carries the enumerator's value, not its position.
enum class Mode : std::uint8_t { Off, On = 7 };

struct Inner {
    bool on = false;
    Mode mode = Mode::Off;
    static void Describe(TypeBuilder<Inner>& t) {
        t.Field("on", &Inner::on);
        t.Field("mode", &Inner::mode);
    }
    bool operator==(const Inner&) const = default;
};

// The order of the calls in Describe is the order of the members in the expected JSON, so a new
// field has to be added in both places.
struct Every {
    std::uint32_t count = 0;
    std::int64_t big = 0;
    double precise = 0;
    Vector2 v2;
    Vector4 v4;
    Quaternion turn = Quaternion::identity;
    Color tint;
    std::vector<Inner> inner;
    std::vector<std::string> names;
    Ref<GameObject> target;
    static void Describe(TypeBuilder<Every>& t) {
        t.Field("count", &Every::count);
        t.Field("big", &Every::big);
        t.Field("precise", &Every::precise);
        t.Field("v2", &Every::v2);
        t.Field("v4", &Every::v4);
        t.Field("turn", &Every::turn);
        t.Field("tint", &Every::tint);
        t.Field("inner", &Every::inner);
        t.Field("names", &Every::names);
        t.Field("target", &Every::target);
    }
};

class FieldCodecs : public EngineTest {};

TEST_F(FieldCodecs, EveryKindOfFieldGoesToJsonAndBackUnchanged) {
    Every every;
    // This is above 2147483647, the largest signed 32-bit value, and the next number needs more
    // than 32 bits, so a codec that went through int would fail.
    every.count = 4000000000u;
    every.big = -9000000000;
    // A detour through float would turn this into about 0.100000001.
    every.precise = 0.1;
    every.v2 = {1, -2};
    every.v4 = {1, 2, 3, 4};
    every.tint = {1, 0.5f, 0.25f, 1};
    every.inner = {{true, Mode::On}, {false, Mode::Off}};
    every.names = {"a", "б"};
    // The rotation is written as three numbers although a quaternion has four parts; the identity
    // gives three zeros. Whole floating-point values keep their ".0", and the empty reference
    // becomes null.
    const std::string text =
        R"({"count":4000000000,"big":-9000000000,"precise":0.1,"v2":[1.0,-2.0],"v4":[1.0,2.0,3.0,4.0],)"
        R"("turn":[0.0,0.0,0.0],"tint":[1.0,0.5,0.25,1.0],"inner":[{"on":true,"mode":7},{"on":false,"mode":0}],)"
        R"("names":["a","б"],"target":null})";
    EXPECT_EQ(ToJson(every), text);

    Every back;
    // Reading must replace the list, not append to it.
    back.names = {"dropped"};
    ASSERT_TRUE(FromJson(text, back));
    EXPECT_EQ(back.count, every.count);
    EXPECT_EQ(back.big, every.big);
    EXPECT_EQ(back.precise, every.precise);
    EXPECT_EQ(back.inner, every.inner);
    EXPECT_EQ(back.names, every.names);
    EXPECT_EQ(back.target.Get(), nullptr);
    // Comparing the text again also covers the vectors, the rotation and the colour, which are not
    // compared one by one above.
    EXPECT_EQ(ToJson(back), text);
}

// What a field of each kind says when the content gives it the wrong kind of value.
TEST_F(FieldCodecs, AValueOfTheWrongKindNamesWhatWasExpected) {
    // Runs one read and returns the message of its ContentError, or "no error" if nothing was
    // thrown. An exception of an unrelated type passes through and fails the test.
    const auto error = [](auto&& read) -> std::string {
        try {
            read();
        } catch (const ContentError& e) {
            return e.what();
        }
        return "no error";
    };
    int number = 0;
    Mode mode{};
    bool flag = false;
    std::vector<std::string> names;
    Vector2 v2;
    EXPECT_EQ(error([&] { FieldCodec<int>::Read(Json("x"), number, nullptr); }), R"(expected a number, got "x")");
    // A fraction must be refused, not cut down to 1.
    EXPECT_EQ(error([&] { FieldCodec<int>::Read(Json(1.5), number, nullptr); }), "expected a whole number, got 1.5");
    EXPECT_EQ(error([&] { FieldCodec<Mode>::Read(Json("On"), mode, nullptr); }), R"(expected a whole number, got "On")");
    EXPECT_EQ(error([&] { FieldCodec<bool>::Read(Json(1), flag, nullptr); }), "expected true or false, got 1");
    EXPECT_EQ(error([&] { FieldCodec<std::vector<std::string>>::Read(Json(3), names, nullptr); }), "expected a list, got 3");
    // The bad element's index, counted from 0, stands before the message: "a" at 0 is accepted and
    // the number at 1 is not.
    EXPECT_EQ(error([&] { FieldCodec<std::vector<std::string>>::Read(Json::array({"a", 2}), names, nullptr); }),
              "[1]: expected a text, got 2");
    EXPECT_EQ(error([&] { FieldCodec<Vector2>::Read(Json::array({1}), v2, nullptr); }), "expected [x, y], got [1]");
}

}  // namespace
}  // namespace engine::testing
