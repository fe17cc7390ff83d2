#include "platform/text.h"

namespace engine {
namespace {

void AppendUnit(std::string& out, char32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(unit >> shift) & 0xF];
    }
}

const char* ShortEscape(char32_t c) {
    switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\0': return "\\0";
    default: return nullptr;
    }
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
    for (std::size_t position = 0; position < text.size();) {
        char32_t c = NextCodePoint(text, position);
        if (const char* escape = ShortEscape(c)) {
            out += escape;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x10000) {
            AppendUnit(out, c);
        } else {
            char32_t offset = c - 0x10000;
            AppendUnit(out, 0xD800 + (offset >> 10));
            AppendUnit(out, 0xDC00 + (offset & 0x3FF));
        }
    }
}

}  // namespace engine
