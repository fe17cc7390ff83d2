// The profile's JSON text: the number and text forms its writer uses, and a reader that takes
// back everything the writer produces (the \a and \0 escapes, raw control characters inside
// texts, and the non-finite numbers written as "Infinity.0", "-Infinity.0" and "NaN.0").
#pragma once

#include "platform/json_fwd.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Game::GlobalComponent {

// A text that is not the profile's JSON, or a value that does not fit the type read.
class SorvaleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace sorvale {

// 15 significant digits, with ".0" appended when the text has no ".", "e" or "E".
void AppendDouble(std::string& out, double value);
// Rounded to 7 significant digits first, then written as a double.
void AppendSingle(std::string& out, float value);
// One code point as UTF-8.
void AppendUtf8(std::string& out, char32_t c);
// In double quotes, escaped.
void AppendString(std::string& out, std::string_view text);

// Throws SorvaleError ("No input" for an empty text).
engine::Json Parse(std::string_view text);

// A number as the text wrote it: whole when it has neither fraction nor exponent and fits.
struct ScannedNumber {
    double value = 0;
    bool integral = false;
    std::int64_t integer = 0;
};

// The lexical forms of the text, for the readers built on it: each reader keeps its own grammar
// and says how a failure at a byte reads.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text(text) {}
    virtual ~Scanner() = default;

protected:
    [[noreturn]] virtual void Fail(std::size_t at, std::string_view what) const = 0;

    void SkipSpace();
    bool Take(std::string_view word);
    // At the opening quote: the text's value, with the escapes the writer uses.
    std::string String();
    // At a number, or at "NaN.0", "Infinity.0" or "-Infinity.0".
    ScannedNumber Number();

    std::string_view text;
    std::size_t pos = 0;

private:
    unsigned Hex4();
    // One \u escape or a surrogate pair of two; a lone surrogate reads as U+FFFD.
    char32_t CodeUnits();
};

}  // namespace sorvale
}  // namespace Game::GlobalComponent
