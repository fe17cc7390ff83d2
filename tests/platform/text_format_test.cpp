/*
 * Pins the text produced for numbers by FormatDouble, FormatFloat and Format, mostly through
 * tables of value and expected text. The cases sit on the edges where output changes shape: the
 * switch to exponent form, dropped zeros, negative zero, midpoints and non-finite values. Rounding
 * works on the decimal text of a number, not on its exact binary value, so float and double inputs
 * can need different handling. Formats outside the supported set must throw.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

TEST(FormatDouble, FifteenSignificantDigitsWithoutTrailingZeros) {
    struct Case { double value; const char* text; };
    // 0.1 + 0.2 is stored as 0.30000000000000004; cut to 15 significant digits it becomes 0.3.
    // Negative zero loses its sign.
    for (Case c : {Case{1.0, "1"}, {0.5, "0.5"}, {-2.25, "-2.25"}, {0.1 + 0.2, "0.3"}, {1.0 / 3.0, "0.333333333333333"},
                   {123456789012345.0, "123456789012345"}, {2.0 / 3.0, "0.666666666666667"}, {0.0001, "0.0001"},
                   {0.0, "0"}, {-0.0, "0"}}) {
        EXPECT_EQ(FormatDouble(c.value), c.text) << c.value;
    }
}

TEST(FormatDouble, ExponentFormBelowMinus5AndFrom15) {
    struct Case { double value; const char* text; };
    // 0.0001 is still written plainly, while 0.00001 and 1e15 switch to exponent form, with at
    // least two exponent digits. The last case has 16 nines, one more than is kept, so it rounds
    // up to 1E+16.
    for (Case c : {Case{0.00001, "1E-05"}, {0.000015, "1.5E-05"}, {1e15, "1E+15"}, {1.5e15, "1.5E+15"},
                   {-1e-7, "-1E-07"}, {1e300, "1E+300"}, {1e100, "1E+100"}, {999999999999999.0, "999999999999999"},
                   {9999999999999999.0, "1E+16"}}) {
        EXPECT_EQ(FormatDouble(c.value), c.text) << c.value;
    }
}

TEST(FormatDouble, NonFiniteValues) {
    EXPECT_EQ(FormatDouble(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(FormatDouble(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(FormatDouble(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(FormatFloat, ShortestTextThatReadsBack) {
    struct Case { float value; const char* text; };
    // std::to_string would give "250.000000", and the double of 0.1f is 0.100000001490116.
    for (Case c : {Case{250.0f, "250"}, {83.25f, "83.25"}, {0.1f, "0.1"}, {0.7f, "0.7"}, {-1.5f, "-1.5"},
                   {16777216.0f, "16777216"}, {3.4028235e38f, "3.4028235E+38"}, {1e-5f, "1E-05"}, {0.0f, "0"}}) {
        EXPECT_EQ(FormatFloat(c.value), c.text) << c.value;
    }
    EXPECT_EQ(FormatFloat(std::numeric_limits<float>::infinity()), "Infinity");
}

TEST(Format, SignificantDigits) {
    // A float cannot hold 16777217 and stores 16777216. That has eight digits, more than the seven
    // asked for, so exponent form is used.
    EXPECT_EQ(Format(16777217.0f, "G7"), "1.677722E+07");
    EXPECT_EQ(Format(0.7f, "G7"), "0.7");
    EXPECT_EQ(Format(1.0f / 3.0f, "G7"), "0.3333333");
    EXPECT_EQ(Format(0.1 + 0.2, "G15"), "0.3");
    EXPECT_EQ(Format(1234567, "G3"), "1.23E+06");
    // 125 has more digits than the two allowed, so it becomes 1.25E+02, and the midpoint rounds
    // away from zero to 1.3.
    EXPECT_EQ(Format(125, "G2"), "1.3E+02");
    EXPECT_EQ(Format(125, "G3"), "125");
}

TEST(Format, FixedDecimals) {
    struct Case { double value; const char* format; const char* text; };
    // A bare "F" means two decimals. A negative value that rounds to zero, such as -0.001, loses
    // its sign.
    for (Case c : {Case{3.14159, "F2", "3.14"}, {3.0, "F2", "3.00"}, {-0.5, "F2", "-0.50"}, {2.71828, "F0", "3"},
                   {1234.5678, "F1", "1234.6"}, {0.001, "F2", "0.00"}, {-0.001, "F2", "0.00"}, {99.999, "F2", "100.00"},
                   {1e20, "F0", "100000000000000000000"}, {7.0, "F", "7.00"}}) {
        EXPECT_EQ(Format(c.value, c.format), c.text) << c.value << " " << c.format;
    }
    EXPECT_EQ(Format(5, "F2"), "5.00");
    EXPECT_EQ(Format(-7.25f, "F1"), "-7.3");
}

TEST(Format, CustomDigitPlaceholders) {
    struct Case { double value; const char* format; const char* text; };
    // "0" forces a digit and "#" leaves it out when it is not needed, so zero under "#" gives an
    // empty text and 0.5 under "#.##" gives ".5". A trailing point, as in "0.", adds no decimals.
    for (Case c : {Case{5, "00", "05"}, {65, "00", "65"}, {123, "00", "123"}, {0, "00", "00"}, {0, "#", ""},
                   {12, "#", "12"}, {0.4, "#", ""}, {59.7, "0.", "60"}, {59.7, "0", "60"}, {3.14159, "0.00", "3.14"},
                   {3, "0.00", "3.00"}, {2.5, "0.##", "2.5"}, {2.0, "0.##", "2"}, {-0.004, "0.00", "0.00"},
                   {0.5, "#.##", ".5"}, {-12.345, "0.0", "-12.3"}}) {
        EXPECT_EQ(Format(c.value, c.format), c.text) << c.value << " " << c.format;
    }
    EXPECT_EQ(Format(5, "00"), "05");
    EXPECT_EQ(Format(0, "#"), "");
}

TEST(Format, MidpointsRoundHalfAwayFromZero) {
    struct Case { double value; const char* format; const char* text; };
    // Exact binary midpoints.
    for (Case c : {Case{2.5, "0.", "3"}, {3.5, "0.", "4"}, {-2.5, "0.", "-3"}, {0.5, "0", "1"}, {0.125, "0.00", "0.13"},
                   {-0.125, "0.00", "-0.13"}, {2.5, "F0", "3"}, {0.375, "F2", "0.38"},
                   // Decimal midpoints whose binary value lies a hair below: the text decides.
                   {1.005, "0.00", "1.01"}, {0.285, "0.00", "0.29"}, {1.005, "F2", "1.01"}, {0.15, "0.0", "0.2"}}) {
        EXPECT_EQ(Format(c.value, c.format), c.text) << c.value << " " << c.format;
    }
    // Widened to double, 1.005f is about 1.00499999523 and would round to 1.00. The expected 1.01
    // needs the float's own short text, 1.005, as the starting point.
    EXPECT_EQ(Format(1.005f, "0.00"), "1.01");
    EXPECT_EQ(Format(0.75f, "0.0"), "0.8");
    EXPECT_EQ(Format(2.5f, "0."), "3");
}

TEST(Format, NonFiniteValues) {
    // Non-finite values ignore the number of decimals and give the same words as FormatDouble.
    EXPECT_EQ(Format(std::numeric_limits<float>::quiet_NaN(), "0.00"), "NaN");
    EXPECT_EQ(Format(-std::numeric_limits<double>::infinity(), "F2"), "-Infinity");
}

TEST(Format, RejectsUnknownFormats) {
    // These include an empty format, unknown letters, a group separator, bad precisions, "G"
    // without a positive digit count, a second point, and a point with no placeholder.
    for (const char* format : {"", "X2", "0,0", "F-1", "Fx", "G", "G0", "0.0.0", "mm:ss", "."}) {
        EXPECT_THROW(Format(1.0, format), std::invalid_argument) << format;
    }
}

}  // namespace
}  // namespace engine
