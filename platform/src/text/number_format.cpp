/*
 * Turns doubles, floats and 64-bit integers into text under a small set of format strings. A
 * finite value is first printed by std::to_chars and read back into a Decimal, so that rounding
 * and layout work on decimal digits instead of binary fractions. General then lays the digits out
 * by significance and Fixed by number of decimals. A format string that Precision or ParseCustom
 * cannot read ends in std::invalid_argument.
 */
#include "platform/text.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

// A finite number as its decimal digits: value = 0.d1 d2 d3 ... * 10^point, with no leading or
// trailing zero digits (no digits at all for zero).
struct Decimal {
    // Stays set when rounding reaches zero; AppendSign drops the minus in that case.
    bool negative = false;
    // The longest inputs are 17 significant digits and the 19 digits of a 64-bit integer, so
    // filling this needs no bounds check.
    char digits[32] = {};
    int count = 0;
    // 83.25 is digits 8325 with point 2, and 0.05 is digit 5 with point -1.
    int point = 0;

    void TrimTrailingZeros() {
        while (count > 0 && digits[count - 1] == '0') {
            --count;
        }
        if (count == 0) {
            point = 0;
        }
    }

    // Keeps the first `keep` digits, rounding the rest half away from zero.
    void RoundTo(int keep) {
        if (keep >= count) {
            return;
        }
        // The first digit lies at least two places below the last kept one, so the value is under
        // half a unit: 0.006 to one decimal asks for -1 digits and becomes zero.
        if (keep < 0) {
            count = 0;
            point = 0;
            return;
        }
        // The first dropped digit alone decides, and the carry runs left over nines: 1.995 kept to
        // three digits goes from 199 to 200, which trims to 2.
        bool up = digits[keep] >= '5';
        count = keep;
        if (up) {
            int i = count - 1;
            while (i >= 0 && digits[i] == '9') {
                digits[i--] = '0';
            }
            if (i >= 0) {
                ++digits[i];
            } else {
                // All nines (or nothing kept): the number gains a leading 1.
                digits[0] = '1';
                count = 1;
                // 9.99 kept to two digits becomes digit 1 with point 2, which is 10; 0.6 kept to
                // none becomes digit 1 with point 1.
                ++point;
            }
        }
        TrimTrailingZeros();
    }

    // Reading 0 outside the stored digits restores the trimmed zeros of 1200 and the zeros that
    // follow the point in 0.05.
    char DigitAt(int index) const { return index >= 0 && index < count ? digits[index] : '0'; }
    bool IsZero() const { return count == 0; }
};

// Reads to_chars' scientific text ("-8.325e+01") into a Decimal.
Decimal FromScientific(const char* begin, const char* end) {
    Decimal d;
    const char* p = begin;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.') {
            d.digits[d.count++] = *p;
        }
    }
    int exponent = 0;
    // std::from_chars accepts a minus but not a plus, so a plus after the 'e' is stepped over.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    // The text has one digit before its point and Decimal has none, hence the added 1.
    d.point = exponent + 1;
    d.TrimTrailingZeros();
    return d;
}

template <typename T>
Decimal Shortest(T value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    return FromScientific(text, result.ptr);
}

template <typename T>
Decimal Significant(T value, int digits) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
    return FromScientific(text, result.ptr);
}

// Reads the sign from the text instead of negating the value, which would overflow for the lowest
// 64-bit integer.
Decimal FromInteger(std::int64_t value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    Decimal d;
    const char* p = text;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p != result.ptr; ++p) {
        d.digits[d.count++] = *p;
    }
    // Set before trimming, so the dropped zeros still count: 1200 becomes digits 12 with point 4.
    d.point = d.count;
    d.TrimTrailingZeros();
    return d;
}

void AppendSign(std::string& out, const Decimal& d) {
    if (d.negative && !d.IsZero()) {
        out += '-';
    }
}

// Significant digits only, switching to "dE+XX" outside exponents -4 .. limit - 1.
std::string General(const Decimal& d, int exponentLimit) {
    std::string out;
    if (d.IsZero()) {
        return "0";
    }
    AppendSign(out, d);
    int exponent = d.point - 1;
    // With a limit of 15, 1e14 is written out and 1e15 becomes 1E+15; 0.0001 stays plain and
    // 0.00001 becomes 1E-05.
    if (exponent > -5 && exponent < exponentLimit) {
        for (int i = 0; i < d.point; ++i) {
            out += d.DigitAt(i);
        }
        if (d.point <= 0) {
            out += '0';
        }
        if (d.count > d.point) {
            out += '.';
            for (int i = d.point < 0 ? d.point : 0; i < 0; ++i) {
                out += '0';
            }
            for (int i = d.point > 0 ? d.point : 0; i < d.count; ++i) {
                out += d.digits[i];
            }
        }
        return out;
    }
    out += d.digits[0];
    if (d.count > 1) {
        out += '.';
        out.append(d.digits + 1, d.count - 1);
    }
    out += exponent < 0 ? "E-" : "E+";
    int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) {
        out += '0';
    }
    out += std::to_string(magnitude);
    return out;
}

// Integer digits padded to minInteger (none at all for a zero integer part when it is 0), then
// at least minFraction and at most maxFraction decimals.
std::string Fixed(Decimal d, int minInteger, int minFraction, int maxFraction) {
    // Must come before the sign is written, so that -0.001 with "F2" gives 0.00 without a minus.
    d.RoundTo(d.point + maxFraction);
    std::string out;
    AppendSign(out, d);
    int integerDigits = d.point > 0 ? d.point : 0;
    for (int i = integerDigits; i < minInteger; ++i) {
        out += '0';
    }
    for (int i = 0; i < integerDigits; ++i) {
        out += d.DigitAt(i);
    }
    // Negative when zeros were trimmed from the integer part (1200 gives 2 - 4); the next line
    // raises it to minFraction.
    int fraction = d.count - d.point;
    fraction = fraction < minFraction ? minFraction : (fraction > maxFraction ? maxFraction : fraction);
    if (fraction > 0) {
        out += '.';
        for (int i = 0; i < fraction; ++i) {
            out += d.DigitAt(d.point + i);
        }
    }
    return out;
}

[[noreturn]] void Unsupported(std::string_view format) {
    throw std::invalid_argument("unsupported number format \"" + std::string(format) + "\"");
}

// The number after a standard format's letter: "F2" -> 2, "F" -> fallback.
int Precision(std::string_view format, int fallback, int min, int max) {
    // A negative fallback marks a letter that needs its number, so "G" alone is refused.
    if (format.size() == 1) {
        if (fallback < 0) {
            Unsupported(format);
        }
        return fallback;
    }
    int precision = 0;
    auto result = std::from_chars(format.data() + 1, format.data() + format.size(), precision);
    // The whole rest must be a number in range: "F2x" stops early and "F-1" parses but lies below
    // min.
    if (result.ec != std::errc() || result.ptr != format.data() + format.size() || precision < min ||
        precision > max) {
        Unsupported(format);
    }
    return precision;
}

struct Pattern {
    int minInteger = 0;
    int minFraction = 0;
    int maxFraction = 0;
};

Pattern ParseCustom(std::string_view format) {
    Pattern pattern;
    bool fraction = false;
    bool placeholder = false;
    for (char c : format) {
        if (c == '.' && !fraction) {
            fraction = true;
        } else if (c == '0' || c == '#') {
            placeholder = true;
            if (!fraction) {
                pattern.minInteger += c == '0';
            } else {
                ++pattern.maxFraction;
                if (c == '0') {
                    // A 0 also forces the decimals before it: "0.#0" needs two, "0.0#" one.
                    pattern.minFraction = pattern.maxFraction;
                }
            }
        } else {
            Unsupported(format);
        }
    }
    if (!placeholder) {
        Unsupported(format);
    }
    return pattern;
}

// Formats a finite number: `shortest` is its exact shortest decimal, `significant(n)` its
// correctly rounded n-digit decimal.
template <typename Significant>
std::string FormatDecimal(const Decimal& shortest, Significant significant, std::string_view format) {
    if (format.empty()) {
        Unsupported(format);
    }
    switch (format[0]) {
    case 'F':
    case 'f': {
        int decimals = Precision(format, 2, 0, 99);
        // Rounding the shortest decimal gives 1.01 for 1.005, although the double nearest to 1.005
        // lies slightly below it.
        return Fixed(shortest, 1, decimals, decimals);
    }
    case 'G':
    case 'g': {
        int digits = Precision(format, -1, 1, 17);
        // Takes fresh digits from the value, since more may be wanted than the shortest form has:
        // 0.1 with "G17" is 0.10000000000000001. The count is also the exponent limit, so 1234
        // with "G3" is 1.23E+03.
        return General(significant(digits), digits);
    }
    default: {
        Pattern pattern = ParseCustom(format);
        return Fixed(shortest, pattern.minInteger, pattern.minFraction, pattern.maxFraction);
    }
    }
}

template <typename T>
std::string NonFinite(T value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    return value > 0 ? "Infinity" : "-Infinity";
}

template <typename T>
std::string FormatReal(T value, std::string_view format) {
    // Decided before the format is looked at, so even an unsupported format gives text here.
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    return FormatDecimal(Shortest(value), [value](int digits) { return Significant(value, digits); }, format);
}

}  // namespace

std::string FormatDouble(double value) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    // Fifteen digits round off binary noise: 0.1 + 0.2 gives 0.3.
    return General(Significant(value, 15), 15);
}

std::string FormatFloat(float value) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    return General(Shortest(value), 15);
}

std::string Format(double value, std::string_view format) {
    return FormatReal(value, format);
}

std::string Format(float value, std::string_view format) {
    return FormatReal(value, format);
}

std::string Format(std::int64_t value, std::string_view format) {
    Decimal exact = FromInteger(value);
    return FormatDecimal(exact, [exact](int digits) {
        Decimal rounded = exact;
        rounded.RoundTo(digits);
        return rounded;
    }, format);
}

}  // namespace engine
