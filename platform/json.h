// JSON for the game's own readers and writers.
//
// `Json` is an ordered DOM: members keep the order they were written in, which the stored
// texts and the plain-record utility rely on. `ParseJson` turns a parse failure into a
// `JsonError` that names the source and the byte offset, so a bad content file can be reported.
// The only header that includes the library itself: others name `Json` through json_fwd.h.
#pragma once

#include "platform/json_fwd.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

// Parses `text`; `source` names it in the error ("content/scenes/Game.json").
Json ParseJson(std::string_view text, std::string_view source);

// Parses `text`, or returns a discarded value (`is_discarded()`) when it is not JSON.
Json TryParseJson(std::string_view text);

// Compact text with no whitespace; non-ASCII is kept as UTF-8.
std::string DumpJson(const Json& value);

}  // namespace engine
