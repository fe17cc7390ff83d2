// Number and text forms of the invariant culture, and UTF-8 text by code point.
//
// Numbers never depend on the machine's locale: the decimal point is ".", there are no group
// separators, NaN is "NaN" and infinities are "Infinity" and "-Infinity". A value that rounds
// to zero is written without a minus sign.
//
// Fixed and custom formats round the number's shortest exact decimal text half away from zero,
// so 2.5 gives "3", 0.125 gives "0.13", and 1.005f, whose text is "1.005", gives "1.01".
//
// Text is UTF-8 and is copied byte for byte wherever it is not transformed: Cyrillic names and
// labels come back exactly as they went in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The general form with 15 significant digits and no trailing zeros; exponent form ("1E-05",
// "1.5E+15") when the decimal exponent is -5 or below, or 15 or above.
std::string FormatDouble(double value);

// The shortest text that reads back as the same float ("250", "83.25", "0.1"), laid out like
// FormatDouble.
std::string FormatFloat(float value);

// Formats a number by a format text:
//   "F" + n  fixed with n decimals ("F0", "F2");
//   "G" + n  general with n significant digits ("G7", "G15");
//   custom   '0' a digit always shown, '#' a digit shown only when significant, one optional '.':
//            "00" pads to two digits, "#" writes nothing for 0, "0." and "0" write no decimals,
//            "0.00" always two, "0.##" at most two.
// Throws std::invalid_argument for any other format.
std::string Format(double value, std::string_view format);
std::string Format(float value, std::string_view format);
std::string Format(std::int64_t value, std::string_view format);
inline std::string Format(int value, std::string_view format) {
    return Format(std::int64_t{value}, format);
}

// Appends `text` in the game's escaped string form, without the enclosing quotes: quote and
// backslash get a backslash, bell, backspace, form feed, line feed, carriage return, tab and the
// zero character become \a \b \f \n \r \t \0, every character above 127 becomes \u and four
// lower-case hex digits (UTF-16, so two of them above U+FFFF), and the rest stands as it is.
// A byte that is not valid UTF-8 is written as \ufffd.
void AppendEscaped(std::string& out, std::string_view text);

// Upper case by the invariant culture for the ASCII, Latin-1 and basic Cyrillic (U+0430..U+045F)
// letters; every other byte is copied as it is.
std::string ToUpper(std::string_view text);

// The code point starting at byte `position`, which moves past it. A byte that does not begin
// a valid UTF-8 sequence reads as U+FFFD and is skipped on its own.
char32_t NextCodePoint(std::string_view text, std::size_t& position);
// The number of code points in the text.
std::size_t CodePointCount(std::string_view text);
// The first `count` code points of the text (all of it when it is shorter).
std::string_view CodePointPrefix(std::string_view text, std::size_t count);

}  // namespace engine
