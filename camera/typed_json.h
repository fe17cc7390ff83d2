// The typed JSON form of the game's stored texts, as far as the camera configuration files
// need it: scalars as {"$content": value, "$type": name}, maps with "$type" as their last member,
// arrays as plain arrays of typed items. Single-precision numbers are written rounded to 7
// significant digits, so 0.7f is written 0.7 and 60 is written 60.0.
#pragma once

#include "platform/json.h"

namespace typed_json {

// The plain value: scalars taken out of their "$content", "$type" members dropped.
engine::Json Plain(const engine::Json& typed);

// A text-to-value map of plain values in typed form; numbers with a fraction part or a float
// kind are written as single-precision numbers, integers as 32-bit integers.
engine::Json Typed(const engine::Json& plain);

}  // namespace typed_json
