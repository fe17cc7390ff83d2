/*
 * Decodes UTF-8 strictly, and counts and cuts text by code points on top of that one decoder.
 * Malformed input yields U+FFFD and moves on by a single byte, so a loop over the text makes
 * progress and picks up again at the next valid lead byte.
 */
#include "platform/text.h"

namespace engine {

// The caller must keep position below text.size(), as the lead byte is read unchecked.
char32_t NextCodePoint(std::string_view text, std::size_t& position) {
    constexpr char32_t kReplacement = 0xFFFD;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(position);
    int length;
    char32_t codePoint;
    char32_t minimum;
    if (lead < 0x80) {
        ++position;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        // The minimum is the smallest value that needs this length; C0 80 decodes to 0, below
        // 0x80, and is refused.
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        ++position;
        return kReplacement;
    }
    if (position + length > text.size()) {
        ++position;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(position + i);
        if ((next & 0xC0) != 0x80) {
            ++position;
            return kReplacement;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not valid UTF-8.
    if (codePoint < minimum || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        ++position;
        return kReplacement;
    }
    position += length;
    return codePoint;
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t position = 0; position < text.size(); ++count) {
        NextCodePoint(text, position);
    }
    return count;
}

// The view shares the bytes of text, and a count past the end gives the whole text.
std::string_view CodePointPrefix(std::string_view text, std::size_t count) {
    std::size_t position = 0;
    for (std::size_t i = 0; i < count && position < text.size(); ++i) {
        NextCodePoint(text, position);
    }
    return text.substr(0, position);
}

}  // namespace engine
