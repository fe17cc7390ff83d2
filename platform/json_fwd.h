// The JSON type by name only, for headers that pass it by reference.
//
// The whole library (platform/json.h) costs most of a unit's parse time, so headers that are
// included widely name `Json` through this file and leave reading and writing to their .cpp.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>

namespace engine {

using Json = nlohmann::ordered_json;

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
