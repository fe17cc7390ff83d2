/*
 * Appends numbers and strings to JSON text and parses such text into engine::Json. Parse creates a
 * Reader, whose Document reads one value; Value chooses by the first character and, through Object
 * and Array, calls itself with a greater depth. The inherited Scanner methods read the tokens,
 * sharing the position `pos`, which moves past each token as it is read. A syntax error goes to
 * Fail, which throws with the byte position.
 */
#include "core/sorvale_text.h"

#include "platform/json.h"
#include "platform/text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace Game::GlobalComponent::sorvale {

void AppendDouble(std::string& out, double value) {
    // `out` may already hold earlier text, so the search for a point starts at this number. 5
    // becomes 5.0, which Number then reads as a double and not as an integer.
    const std::size_t start = out.size();
    out += engine::FormatDouble(value);
    if (out.find_first_of(".eE", start) == std::string::npos) out += ".0";
}

void AppendSingle(std::string& out, float value) {
    // The decimal step cannot hold magnitudes beyond about 7.9e28; those go out as they are.
    constexpr float kDecimalLimit = 7.9228162514264337593543950335e28f;
    // NaN needs the isfinite test, as it compares false with the limit.
    if (!std::isfinite(value) || std::fabs(value) >= kDecimalLimit) {
        AppendDouble(out, value);
        return;
    }
    // Rounding to seven digits first lets 0.1f go out as 0.1; widened directly it would show
    // 0.10000000149011612. Digits past the seventh are lost, so 16777216 goes out as 16777220.
    const std::string rounded = engine::Format(value, "G7");
    double widened = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), widened);
    AppendDouble(out, widened);
}

void AppendString(std::string& out, std::string_view text) {
    out += '"';
    engine::AppendEscaped(out, text);
    out += '"';
}

// The smallest range that fits picks the length: U+20AC falls in the third and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void Scanner::SkipSpace() {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r')) ++pos;
}

// Moves `pos` only on a match and does not look at what follows: in "truest" the word "true" is
// taken and the caller then fails on "st".
bool Scanner::Take(std::string_view word) {
    if (text.substr(pos, word.size()) != word) return false;
    pos += word.size();
    return true;
}

unsigned Scanner::Hex4() {
    if (pos + 4 > text.size()) Fail(pos, "short \\u escape");
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data() + pos, text.data() + pos + 4, value, 16);
    // from_chars stops at the first character that is not a hex digit, so "12G4" parses as 12 and
    // only the `end` comparison rejects it.
    if (ec != std::errc() || end != text.data() + pos + 4) Fail(pos, "bad \\u escape");
    pos += 4;
    return value;
}

char32_t Scanner::CodeUnits() {
    const unsigned first = Hex4();
    if (first < 0xD800 || first > 0xDFFF) return first;
    if (first <= 0xDBFF && text.substr(pos, 2) == "\\u") {
        const std::size_t mark = pos;
        pos += 2;
        const unsigned second = Hex4();
        if (second >= 0xDC00 && second <= 0xDFFF) return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
        pos = mark;
    }
    return 0xFFFD;
}

std::string Scanner::String() {
    // Skips the opening quote unchecked; Value and Object have tested for it.
    ++pos;
    std::string out;
    while (true) {
        if (pos >= text.size()) Fail(pos, "unterminated text");
        const char c = text[pos++];
        if (c == '"') return out;
        if (c != '\\') {
            out += c;  // raw control characters are the writer's own form
            continue;
        }
        if (pos >= text.size()) Fail(pos, "unterminated escape");
        switch (text[pos++]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '0': out += '\0'; break;
            case 'u': AppendUtf8(out, CodeUnits()); break;
            default: Fail(pos - 1, "unknown escape");
        }
    }
}

ScannedNumber Scanner::Number() {
    const bool negative = pos < text.size() && text[pos] == '-';
    // These words must be tried before the digits. The ".0" that AppendDouble adds is part of
    // them, so a bare NaN is refused.
    if (Take("NaN.0")) return {std::numeric_limits<double>::quiet_NaN()};
    if (Take("Infinity.0")) return {std::numeric_limits<double>::infinity()};
    if (negative && Take("-Infinity.0")) return {-std::numeric_limits<double>::infinity()};
    const std::size_t start = pos;
    if (negative) ++pos;
    auto digits = [&](std::string_view what) {
        const std::size_t from = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
        if (pos == from) Fail(pos, what);
    };
    digits("unexpected character");
    bool integral = true;
    if (pos < text.size() && text[pos] == '.') {
        integral = false;
        ++pos;
        digits("digits expected after '.'");
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        integral = false;
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        digits("digits expected in the exponent");
    }
    const char* first = text.data() + start;
    const char* last = text.data() + pos;
    ScannedNumber number;
    // A whole number too large for `integer` falls through and is read as a double, so the integer
    // codecs refuse it later.
    if (integral && std::from_chars(first, last, number.integer).ec == std::errc()) {
        number.integral = true;
        number.value = static_cast<double>(number.integer);
        return number;
    }
    const auto [end, ec] = std::from_chars(first, last, number.value);
    // A number outside the double range, such as 1e999, fails here instead of turning into
    // infinity.
    if (ec != std::errc() || end != last) Fail(start, "bad number");
    return number;
}

namespace {

class Reader final : public Scanner {
public:
    explicit Reader(std::string_view text) : Scanner(text) {}

    engine::Json Document() {
        SkipSpace();
        if (pos == text.size()) throw SorvaleError("No input");
        engine::Json value = Value(0);
        SkipSpace();
        if (pos != text.size()) Fail(pos, "text after the value");
        return value;
    }

private:
    // Far above the deepest stored graph; low enough that the recursive readers and writers of
    // what this returns stay well inside a thread's stack.
    static constexpr int kMaxDepth = 4096;

    // Must not return: the scanning code goes straight on after a failed check, for instance to
    // index the text at a position past its end.
    [[noreturn]] void Fail(std::size_t at, std::string_view what) const override {
        throw SorvaleError("JSON: " + std::string(what) + " at byte " + std::to_string(at));
    }

    void Expect(char c) {
        SkipSpace();
        if (pos >= text.size() || text[pos] != c) Fail(pos, std::string("expected '") + c + "'");
        ++pos;
    }

    engine::Json Value(int depth) {
        SkipSpace();
        if (pos >= text.size()) Fail(pos, "unexpected end");
        const char c = text[pos];
        // `depth` counts the containers already open, so 4096 nested levels pass and the next
        // bracket fails. Scalars are exempt because they do not recurse.
        if ((c == '{' || c == '[') && depth >= kMaxDepth) Fail(pos, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
        if (c == '{') return Object(depth);
        if (c == '[') return Array(depth);
        if (c == '"') return String();
        if (Take("true")) return true;
        if (Take("false")) return false;
        if (Take("null")) return nullptr;
        const ScannedNumber number = Number();
        if (number.integral) return number.integer;
        return number.value;
    }

    engine::Json Object(int depth) {
        ++pos;
        // The members are gathered first: the library's ordered map copies its members (their
        // whole subtrees) each time it grows, which deep texts would pay at every level.
        std::vector<std::pair<std::string, engine::Json>> members;
        SkipSpace();
        if (pos < text.size() && text[pos] == '}') {
            ++pos;
        } else {
            while (true) {
                SkipSpace();
                // Reached again after a comma, so a trailing one as in {"a":1,} is refused.
                if (pos >= text.size() || text[pos] != '"') Fail(pos, "expected a member name");
                std::string name = String();
                Expect(':');
                members.emplace_back(std::move(name), Value(depth + 1));
                SkipSpace();
                if (pos < text.size() && text[pos] == ',') {
                    ++pos;
                    continue;
                }
                Expect('}');
                break;
            }
        }
        engine::Json object = engine::Json::object();
        auto& map = object.get_ref<engine::Json::object_t&>();
        map.reserve(members.size());
        for (auto& [name, value] : members) {
            // A repeated name keeps its last value.
            if (auto [it, added] = map.emplace(std::move(name), std::move(value)); !added) it->second = std::move(value);
        }
        return object;
    }

    engine::Json Array(int depth) {
        ++pos;
        engine::Json array = engine::Json::array();
        SkipSpace();
        if (pos < text.size() && text[pos] == ']') {
            ++pos;
            return array;
        }
        while (true) {
            array.push_back(Value(depth + 1));
            SkipSpace();
            if (pos < text.size() && text[pos] == ',') {
                ++pos;
                continue;
            }
            Expect(']');
            return array;
        }
    }
};

}  // namespace

// Strings are copied while scanning, so the result does not refer to `text`, which need only last
// for the call.
engine::Json Parse(std::string_view text) {
    return Reader(text).Document();
}

}  // namespace Game::GlobalComponent::sorvale
