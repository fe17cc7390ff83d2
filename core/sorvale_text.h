// The profile's JSON text: the number and text forms its writer uses, and a reader that takes
// back everything the writer produces (the \a and \0 escapes, raw control characters inside
// texts, and the non-finite numbers written as "Infinity.0", "-Infinity.0" and "NaN.0").
#pragma once

#include "platform/json_fwd.h"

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

}  // namespace sorvale
}  // namespace Game::GlobalComponent
