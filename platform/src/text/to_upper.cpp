/*
 * Upper-cases UTF-8 text by decoding one code point at a time, mapping it through UpperOf and
 * encoding the capital again. Code points without a mapping keep their bytes.
 */
#include "platform/text.h"

namespace engine {
namespace {

char32_t UpperOf(char32_t c) {
    if (c >= 'a' && c <= 'z') {
        return c - 0x20;
    }
    if (c == 0xB5) {
        return 0x39C;  // micro sign -> Greek capital mu
    }
    // 0xF7 is the division sign; shifting it would give the multiplication sign.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return c - 0x20;
    }
    if (c == 0xFF) {
        return 0x178;
    }
    if (c >= 0x430 && c <= 0x44F) {
        return c - 0x20;
    }
    if (c >= 0x450 && c <= 0x45F) {
        return c - 0x50;
    }
    return c;
}

// Every capital UpperOf gives outside ASCII lies in U+0080..U+07FF: two bytes.
void AppendTwoByteUtf8(std::string& out, char32_t c) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

std::string ToUpper(std::string_view text) {
    std::string out;
    // A mapped letter and its capital take the same number of bytes, so this is the exact final
    // size.
    out.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        std::size_t start = position;
        char32_t c = NextCodePoint(text, position);
        char32_t upper = UpperOf(c);
        if (upper == c) {
            // Copying the source bytes keeps malformed input as it was, although it decoded to
            // U+FFFD.
            out.append(text.substr(start, position - start));
        } else if (upper < 0x80) {
            out += static_cast<char>(upper);
        } else {
            AppendTwoByteUtf8(out, upper);
        }
    }
    return out;
}

}  // namespace engine
