/*
 * Checks the UTF-8 text helpers against literals spelled as raw bytes. Escaping appends to the
 * caller's string, upper-casing is compared byte for byte, and the code point functions walk a
 * view by a byte position that the caller holds. Malformed input is part of the contract: it is
 * replaced when escaped or read, and kept as it is when upper-cased.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// "Сar" with a Cyrillic capital Es (U+0421) in front: looks Latin, is not.
constexpr std::string_view kCyrillicCar = "\xD0\xA1" "ar";

std::string Escaped(std::string_view text) {
    std::string out;
    AppendEscaped(out, text);
    return out;
}

TEST(Escape, ShortEscapesAndPlainAscii) {
    EXPECT_EQ(Escaped("say \"hi\"\\"), "say \\\"hi\\\"\\\\");
    // The length is given because a view built from the bare literal would end before the zero
    // byte.
    EXPECT_EQ(Escaped(std::string_view("\a\b\f\n\r\t\0", 7)), "\\a\\b\\f\\n\\r\\t\\0");
    EXPECT_EQ(Escaped("a/b\x01~"), "a/b\x01~");
}

TEST(Escape, NonAsciiAsLowerCaseUtf16Units) {
    EXPECT_EQ(Escaped("\xC3\xA9"), "\\u00e9");
    EXPECT_EQ(Escaped(kCyrillicCar), "\\u0421ar");
    EXPECT_EQ(Escaped("\xE2\x82\xAC"), "\\u20ac");
    // Above U+FFFF the escape is a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose upper ten
    // bits 0x3D give d83d and lower ten bits 0x200 give de00.
    EXPECT_EQ(Escaped("\xF0\x9F\x98\x80"), "\\ud83d\\ude00");
    EXPECT_EQ(Escaped("\xFF" "x"), "\\ufffdx");
}

TEST(Escape, AppendsToWhatIsThere) {
    std::string out = "\"";
    AppendEscaped(out, "a\n");
    out += '"';
    EXPECT_EQ(out, "\"a\\n\"");
}

TEST(ToUpper, InvariantLettersOnly) {
    EXPECT_EQ(ToUpper("Rifle x2 - ok!"), "RIFLE X2 - OK!");
    EXPECT_EQ(ToUpper("caf\xC3\xA9"), "CAF\xC3\x89");
    EXPECT_EQ(ToUpper("\xC3\xBF"), "\xC5\xB8");
    // "привет ёж" -> "ПРИВЕТ ЁЖ"
    EXPECT_EQ(ToUpper("\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD1\x91\xD0\xB6"),
              "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 \xD0\x81\xD0\x96");
}

TEST(ToUpper, KeepsOtherBytesExactly) {
    EXPECT_EQ(ToUpper(kCyrillicCar), "\xD0\xA1" "AR");
    EXPECT_EQ(ToUpper("\xF0\x9F\x98\x80 \xE2\x82\xAC"), "\xF0\x9F\x98\x80 \xE2\x82\xAC");
    EXPECT_EQ(ToUpper("a\xFF" "b\xC3"), "A\xFF" "B\xC3");
    // The division sign U+00F7 sits among the lower-case Latin-1 letters but has no capital;
    // subtracting 0x20 would make it a multiplication sign.
    EXPECT_EQ(ToUpper("\xC3\xB7"), "\xC3\xB7");
}

TEST(CodePoints, IteratesWholeCharacters) {
    std::string_view text = "a\xD0\xA1\xE2\x82\xAC\xF0\x9F\x98\x80";
    std::vector<char32_t> read;
    for (std::size_t position = 0; position < text.size();) {
        read.push_back(NextCodePoint(text, position));
    }
    EXPECT_EQ(read, (std::vector<char32_t>{U'a', 0x421, 0x20AC, 0x1F600}));
    EXPECT_EQ(CodePointCount(text), 4u);
    EXPECT_EQ(CodePointCount(""), 0u);
}

TEST(CodePoints, InvalidBytesReadAsReplacementOneAtATime) {
    struct Case { std::string_view text; std::size_t count; };
    // C0 AF is an overlong slash, ED A0 80 a surrogate, F4 90 80 80 lies past U+10FFFF, and the
    // others are cut short. A reader that skipped the whole sequence would count 1 for these;
    // after D0 it would also swallow the A.
    for (Case c : {Case{"\xFF", 1}, {"\xD0", 1}, {"\xD0" "A", 2}, {"\xC0\xAF", 2}, {"\xED\xA0\x80", 3},
                   {"\xF4\x90\x80\x80", 4}, {"\xE2\x82", 2}}) {
        std::size_t position = 0;
        EXPECT_EQ(NextCodePoint(c.text, position), 0xFFFDu);
        EXPECT_EQ(position, 1u);
        EXPECT_EQ(CodePointCount(c.text), c.count);
    }
}

TEST(CodePoints, PrefixForTypingEffects) {
    // "Дом" then "!".
    std::string_view text = "\xD0\x94\xD0\xBE\xD0\xBC!";
    EXPECT_EQ(CodePointPrefix(text, 0), "");
    EXPECT_EQ(CodePointPrefix(text, 2), "\xD0\x94\xD0\xBE");
    EXPECT_EQ(CodePointPrefix(text, 4), text);
    EXPECT_EQ(CodePointPrefix(text, 99), text);
}

}  // namespace
}  // namespace engine
