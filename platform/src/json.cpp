#include "platform/json.h"

namespace engine {

Json ParseJson(std::string_view text, std::string_view source) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        throw JsonError(std::string(source) + ": at byte " + std::to_string(e.byte) + ": " + e.what());
    }
}

Json TryParseJson(std::string_view text) {
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

std::string DumpJson(const Json& value) {
    return value.dump();
}

}  // namespace engine
