#include "platform/json.h"

namespace engine {
namespace {

// Far above any content the game writes, low enough that the library's recursive copy and
// dump stay well inside a thread's stack.
constexpr int kMaxJsonDepth = 2048;

// The byte of the first bracket that opens a level past the limit, or npos.
std::size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// The library's own reader, with every error (a number out of range too) given its byte.
class DomReader : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    DomReader(Json& result, std::string_view source) : json_sax_dom_parser(result, true), source(source) {}

    template <class Exception>
    bool parse_error(std::size_t byte, const std::string&, const Exception& e) {
        // The library's message without its "[json.exception.kind.id] " tag.
        std::string_view message = e.what();
        if (const std::size_t tag = message.find("] "); message.starts_with('[') && tag != std::string_view::npos) message.remove_prefix(tag + 2);
        throw JsonError(std::string(source) + ": at byte " + std::to_string(byte) + ": " + std::string(message));
    }

private:
    std::string_view source;
};

}  // namespace

Json ParseJson(std::string_view text, std::string_view source) {
    if (const std::size_t at = TooDeepAt(text); at != std::string_view::npos) {
        throw JsonError(std::string(source) + ": at byte " + std::to_string(at) + ": nested deeper than " +
                        std::to_string(kMaxJsonDepth) + " levels");
    }
    Json result;
    DomReader reader(result, source);
    Json::sax_parse(text.begin(), text.end(), &reader);
    return result;
}

Json TryParseJson(std::string_view text) {
    if (TooDeepAt(text) != std::string_view::npos) return Json(Json::value_t::discarded);
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

std::string DumpJson(const Json& value) {
    return value.dump();
}

}  // namespace engine
