/*
 * Parses the road-map text into owned records and the ordered list of points. The lexer hands out
 * one token at a time, and the reader keeps its own stack of open brackets: each step handles one
 * member or item of the top frame and may push a child. A finished entry is stored through a slot,
 * a pair of indices naming the content item or link that waits for it. References are only
 * collected on the way and resolved after the whole text is read, because a record's "$id" may
 * follow the links nested in it.
 */
#include "core/sorvale_text.h"
#include "vehicles/road_map.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace Game::Traffic {

namespace {

using GlobalComponent::SorvaleError;

// End is also the kind of a default token, so the lexer returns one unchanged when the text runs
// out. Literal stands for true, false and null alike; which of them it was is not kept.
enum class Tok { BeginObject, EndObject, BeginArray, EndArray, Colon, Comma, String, Number, Literal, End };

// Which value fields mean anything depends on kind: text for a String, the numeric ones for a
// Number. integer may be used only when integral is set.
struct Token {
    Tok kind = Tok::End;
    std::size_t at = 0;
    std::string text;  // a string's value
    double number = 0;
    bool integral = false;
    std::int64_t integer = 0;
};

// One token at a time; the byte of each token names the place in errors.
class Lexer final : public GlobalComponent::sorvale::Scanner {
public:
    Lexer(std::string_view text, std::string_view source) : Scanner(text), source(source) {}

    // Leaves by exception and never returns, so the code after a failed check can rely on the
    // check having passed.
    [[noreturn]] void Fail(std::size_t at, std::string_view what) const override {
        throw SorvaleError(std::string(source) + ": at byte " + std::to_string(at) + ": " + std::string(what));
    }

    Token Next() {
        SkipSpace();
        Token t;
        t.at = pos;
        if (pos == text.size()) return t;
        const char c = text[pos];
        switch (c) {
            case '{': t.kind = Tok::BeginObject; ++pos; return t;
            case '}': t.kind = Tok::EndObject; ++pos; return t;
            case '[': t.kind = Tok::BeginArray; ++pos; return t;
            case ']': t.kind = Tok::EndArray; ++pos; return t;
            case ':': t.kind = Tok::Colon; ++pos; return t;
            case ',': t.kind = Tok::Comma; ++pos; return t;
            case '"': t.kind = Tok::String; t.text = String(); return t;
            default: break;
        }
        // The literals are tried before the number test, which would reject their first letters as
        // unexpected characters.
        if (Take("true") || Take("false") || Take("null")) {
            t.kind = Tok::Literal;
            return t;
        }
        if (c != '-' && c != 'N' && c != 'I' && (c < '0' || c > '9')) Fail(pos, "unexpected character");
        t.kind = Tok::Number;
        const GlobalComponent::sorvale::ScannedNumber number = Number();
        t.number = number.value;
        t.integral = number.integral;
        t.integer = number.integer;
        // A whole number may be written with a fraction.
        if (!t.integral && std::floor(t.number) == t.number && std::fabs(t.number) < 9.0e18) {
            t.integral = true;
            t.integer = static_cast<std::int64_t>(t.number);
        }
        return t;
    }

private:
    std::string_view source;
};

// Where a finished entry's point goes: "$content" item `index` when `record` is -1, else link
// `index` of that record.
struct Slot {
    // Indices stay right while the vectors of records and links grow, where a pointer to a link
    // could be left dangling.
    int record = -1;
    int index = 0;
};

// Good for a single Read, which moves the map out and does not reset the stack, the ids or the
// pending references.
class Reader {
public:
    Reader(std::string_view text, std::string_view source) : lex(text, source) {}

    RoadMap Read() {
        const Token first = lex.Next();
        if (first.kind != Tok::BeginObject) lex.Fail(first.at, "expected the road map object {\"$content\":[...]}");
        stack.emplace_back(Kind::Root, first.at);
        // A step either consumes a member or item or pops its frame, so deep nesting costs memory
        // in the vector and not call stack.
        while (!stack.empty()) {
            switch (stack.back().kind) {
                case Kind::Root: RootStep(); break;
                case Kind::Content: ContentStep(); break;
                case Kind::Entry: EntryStep(); break;
                case Kind::Links: LinksStep(); break;
                case Kind::Link: LinkStep(); break;
            }
        }
        const Token rest = lex.Next();
        if (rest.kind != Tok::End) lex.Fail(rest.at, "text after the road map");
        // Take a first entry with "$id" 1 that links to {"$ref":"1"}. It becomes record 0, and the
        // reference waits for link 0 of record 0 with begun 1. Here the id gives record 0, which
        // is below 1, so the link ends at its own record.
        for (const Pending& ref : pending) {
            auto found = ids.find(ref.id);
            if (found == ids.end()) lex.Fail(ref.at, "reference \"" + ref.id + "\" names no record");
            // Records are numbered as they begin, so a reference met after 3 had begun may name
            // records 0 to 2, an enclosing one included.
            if (static_cast<std::size_t>(found->second) >= ref.begun) {
                lex.Fail(ref.at, "reference \"" + ref.id + "\" names a record that begins later");
            }
            Assign(ref.slot, found->second);
        }
        map.points.reserve(content.size());
        // By now no -1 is left in content: a full entry was assigned when it closed and a
        // reference in the loop above. The pointers survive the move of the map because the
        // records are heap objects held by unique_ptr.
        for (int record : content) map.points.push_back(map.records[static_cast<std::size_t>(record)].get());
        return std::move(map);
    }

private:
    enum class Kind { Root, Content, Entry, Links, Link };

    // One bracket that is still open. The kind decides which step runs and which of the later
    // fields are used.
    struct Frame {
        Frame(Kind kind, std::size_t at, Slot slot = {}) : kind(kind), at(at), slot(slot) {}
        Kind kind;
        std::size_t at;       // the opening bracket
        Slot slot;            // Entry: where it goes; Links and Link: the record (and link)
        bool started = false; // a member or item has been read
        bool afterValue = false;
        // Entry: its record once known, or the reference it holds.
        int record = -1;
        bool isRef = false;
        std::string refId;
        std::size_t begun = 0;  // records begun before this entry
        bool seen = false;      // Root: "$content"; Link: "Link"
    };

    // Keeps what is needed of a reference after its frame is popped: where the target goes, the
    // id, the byte for errors and the count that bounds which records it may name.
    struct Pending {
        Slot slot;
        std::string id;
        std::size_t at;
        std::size_t begun;
    };

    // The next member name of the object on top, or false when it closed.
    bool NextMember(std::string& key, std::size_t& keyAt) {
        Frame& f = stack.back();
        Token t = lex.Next();
        if (f.afterValue) {
            if (t.kind == Tok::EndObject) return false;
            if (t.kind != Tok::Comma) lex.Fail(t.at, "expected ',' or '}'");
            // A closing brace here is not a String, so a comma before the end of an object is
            // refused.
            t = lex.Next();
        } else if (!f.started && t.kind == Tok::EndObject) {
            return false;
        }
        if (t.kind != Tok::String) lex.Fail(t.at, "expected a member name");
        const Token colon = lex.Next();
        if (colon.kind != Tok::Colon) lex.Fail(colon.at, "expected ':'");
        f.started = true;
        // Set before the value has been read, so the caller must consume exactly one value before
        // it asks for the next member.
        f.afterValue = true;
        key = std::move(t.text);
        keyAt = t.at;
        return true;
    }

    // The first token of the next item of the array on top, or false when it closed.
    bool NextItem(Token& item) {
        Frame& f = stack.back();
        item = lex.Next();
        if (f.afterValue) {
            if (item.kind == Tok::EndArray) return false;
            if (item.kind != Tok::Comma) lex.Fail(item.at, "expected ',' or ']'");
            // A closing bracket after a comma is returned as an item; the callers refuse it
            // because they accept only an opening brace.
            item = lex.Next();
        } else if (!f.started && item.kind == Tok::EndArray) {
            return false;
        }
        f.started = true;
        f.afterValue = true;
        return true;
    }

    // Any JSON value, checked and dropped, without recursion.
    void SkipValue(Token t) {
        enum class Want { Value, KeyOrClose, Key, Colon, ValueOrClose, CommaOrClose };
        // The closing brackets still awaited, innermost last. A plain string, number or literal
        // adds none, so the loop below does not run and no further token is taken. For {"a":[1]}
        // it grows to two entries, then the ']' and the '}' empty it again.
        std::vector<char> open;
        Want want = Want::Value;
        auto begin = [&](const Token& v) {
            if (v.kind == Tok::BeginObject) {
                open.push_back('}');
                want = Want::KeyOrClose;
            } else if (v.kind == Tok::BeginArray) {
                open.push_back(']');
                want = Want::ValueOrClose;
            } else if (v.kind == Tok::String || v.kind == Tok::Number || v.kind == Tok::Literal) {
                want = Want::CommaOrClose;
            } else {
                lex.Fail(v.at, "a value expected");
            }
        };
        auto close = [&] {
            open.pop_back();
            want = Want::CommaOrClose;
        };
        begin(t);
        while (!open.empty()) {
            const Token n = lex.Next();
            switch (want) {
                case Want::KeyOrClose:
                    if (n.kind == Tok::EndObject) {
                        close();
                        break;
                    }
                    // An object that does not close at once has to continue with a member name,
                    // the same as after a comma.
                    [[fallthrough]];
                case Want::Key:
                    if (n.kind != Tok::String) lex.Fail(n.at, "expected a member name");
                    want = Want::Colon;
                    break;
                case Want::Colon:
                    if (n.kind != Tok::Colon) lex.Fail(n.at, "expected ':'");
                    want = Want::Value;
                    break;
                case Want::ValueOrClose:
                    if (n.kind == Tok::EndArray) {
                        close();
                        break;
                    }
                    [[fallthrough]];
                case Want::Value: begin(n); break;
                case Want::CommaOrClose:
                    if (n.kind == Tok::Comma) {
                        // Key and Value do not accept a closing bracket, unlike the states right
                        // after an opening one, so a trailing comma fails here as well.
                        want = open.back() == '}' ? Want::Key : Want::Value;
                    } else if ((n.kind == Tok::EndObject && open.back() == '}') || (n.kind == Tok::EndArray && open.back() == ']')) {
                        close();
                    } else {
                        lex.Fail(n.at, "expected ',' or a closing bracket");
                    }
                    break;
            }
        }
    }

    // A value beyond the single range reads as the largest single, so "no limit" stays finite.
    float ReadFloat(std::string_view member) {
        const Token t = lex.Next();
        if (t.kind != Tok::Number) lex.Fail(t.at, "\"" + std::string(member) + "\" must be a number");
        constexpr double kMax = std::numeric_limits<float>::max();
        // fmin and fmax return the other argument when one is NaN, so a NaN comes out as kMax too.
        return static_cast<float>(std::fmax(-kMax, std::fmin(kMax, t.number)));
    }

    int ReadInt(std::string_view member) {
        const Token t = lex.Next();
        // integral is tested first because integer holds nothing useful without it. The range is
        // compared in 64 bits before narrowing, so 4.0 reads as 4, while 4.5 and 3000000000 fail.
        if (t.kind != Tok::Number || !t.integral || t.integer < std::numeric_limits<int>::min() ||
            t.integer > std::numeric_limits<int>::max()) {
            lex.Fail(t.at, "\"" + std::string(member) + "\" must be a whole number");
        }
        return static_cast<int>(t.integer);
    }

    std::string ReadString(std::string_view member) {
        Token t = lex.Next();
        if (t.kind != Tok::String) lex.Fail(t.at, "\"" + std::string(member) + "\" must be a text");
        return std::move(t.text);
    }

    // Reads the whole object in its own loop instead of through the steps of Read. The pushed
    // frame serves NextMember and must be popped before returning, so that the entry is on top
    // again. Unknown members are skipped, and a missing coordinate keeps its default.
    engine::Vector3 ReadVector() {
        const Token open = lex.Next();
        if (open.kind != Tok::BeginObject) lex.Fail(open.at, "\"Point\" must be an object {\"x\":..,\"y\":..,\"z\":..}");
        stack.emplace_back(Kind::Root, open.at);  // a flat object: only its member loop is used
        engine::Vector3 v;
        std::string key;
        std::size_t keyAt = 0;
        while (NextMember(key, keyAt)) {
            if (key == "x") v.x = ReadFloat("x");
            else if (key == "y") v.y = ReadFloat("y");
            else if (key == "z") v.z = ReadFloat("z");
            else SkipValue(lex.Next());
        }
        stack.pop_back();
        return v;
    }

    // Looks the link up by index at the moment of writing, since its vector may have grown since
    // the slot was made. The target is a heap object, so the stored pointer stays good while more
    // records are added.
    void Assign(Slot slot, int record) {
        if (slot.record < 0) {
            content[static_cast<std::size_t>(slot.index)] = record;
        } else {
            RoadPoint& from = *map.records[static_cast<std::size_t>(slot.record)];
            from.RoadLinks[static_cast<std::size_t>(slot.index)].Link = map.records[static_cast<std::size_t>(record)].get();
        }
    }

    // No record is made yet, because the entry may turn out to be a reference. The count is taken
    // at the opening bracket, before anything inside the entry can add to it.
    void PushEntry(const Token& open, Slot slot) {
        Frame entry(Kind::Entry, open.at, slot);
        entry.begun = map.records.size();
        stack.push_back(std::move(entry));
    }

    void RootStep() {
        std::string key;
        std::size_t keyAt = 0;
        if (!NextMember(key, keyAt)) {
            // The members may come in any order, so a missing "$content" is known only when the
            // object closes.
            if (!stack.back().seen) lex.Fail(stack.back().at, "no \"$content\" array of road points");
            stack.pop_back();
            return;
        }
        if (key == "$content") {
            if (stack.back().seen) lex.Fail(keyAt, "\"$content\" given twice");
            stack.back().seen = true;
            const Token open = lex.Next();
            if (open.kind != Tok::BeginArray) lex.Fail(open.at, "\"$content\" must be an array of road points");
            stack.emplace_back(Kind::Content, open.at);
        } else if (key == "$type") {
            const std::size_t at = keyAt;
            // The type is checked only if it is given; a text without "$type" is accepted.
            if (ReadString("$type") != RoadMap::TypeName) lex.Fail(at, "\"$type\" does not name " + std::string(RoadMap::TypeName));
        } else {
            SkipValue(lex.Next());
        }
    }

    void ContentStep() {
        Token item;
        if (!NextItem(item)) {
            stack.pop_back();
            return;
        }
        if (item.kind != Tok::BeginObject) lex.Fail(item.at, "a road point expected");
        // The placeholder fixes the item's position now, so a reference resolved at the end still
        // lands in the order of the text.
        content.push_back(-1);
        PushEntry(item, {-1, static_cast<int>(content.size() - 1)});
    }

    void EntryStep() {
        std::string key;
        std::size_t keyAt = 0;
        if (!NextMember(key, keyAt)) {
            // The frame is moved out before the pop, since its slot and reference id are needed
            // afterwards.
            Frame f = std::move(stack.back());
            stack.pop_back();
            if (f.isRef) {
                pending.push_back({f.slot, std::move(f.refId), f.at, f.begun});
            } else {
                // An empty object {} reaches its end with neither a record nor a reference and
                // becomes a point with default values.
                if (f.record < 0) f.record = NewRecord();
                Assign(f.slot, f.record);
            }
            return;
        }
        Frame& f = stack.back();
        if (key == "$ref") {
            // Together with the test below this makes "$ref" the sole member, whether the other
            // one comes before or after it.
            if (f.record >= 0 || f.isRef) lex.Fail(keyAt, "a reference holds nothing but \"$ref\"");
            f.isRef = true;
            f.refId = ReadString("$ref");
            return;
        }
        if (f.isRef) lex.Fail(keyAt, "a reference holds nothing but \"$ref\"");
        // The first member other than "$ref" creates the record. An enclosing record thus gets a
        // lower number than those nested in it, which the check of references in Read depends on.
        if (f.record < 0) f.record = NewRecord();
        // Copied out because pushing a frame, here or in ReadVector, can move the one f refers to.
        // The reference to point is not affected, as the record itself stays in place on the heap.
        const int record = f.record;
        RoadPoint& point = *map.records[static_cast<std::size_t>(record)];
        if (key == "Point") {
            point.Point = ReadVector();
        } else if (key == "RoadLinks") {
            const Token open = lex.Next();
            if (open.kind != Tok::BeginArray) lex.Fail(open.at, "\"RoadLinks\" must be an array of links");
            if (!point.RoadLinks.empty()) lex.Fail(keyAt, "\"RoadLinks\" given twice");
            stack.emplace_back(Kind::Links, open.at, Slot{record, 0});
        } else if (key == "LineCount") {
            point.LineCount = ReadInt("LineCount");
        } else if (key == "SpeedLimit") {
            point.SpeedLimit = ReadFloat("SpeedLimit");
        } else if (key == "$id") {
            std::string id = ReadString("$id");
            // The id maps to an index and is registered even if the record's links came first;
            // references to it wait until the end in either case.
            if (!ids.emplace(id, record).second) lex.Fail(keyAt, "\"$id\" \"" + id + "\" given twice");
        } else {
            SkipValue(lex.Next());
        }
    }

    void LinksStep() {
        Token item;
        if (!NextItem(item)) {
            stack.pop_back();
            return;
        }
        if (item.kind != Tok::BeginObject) lex.Fail(item.at, "a link record {\"Link\":..,\"SpacerLineWidth\":..} expected");
        const int record = stack.back().slot.record;
        std::vector<RoadLink>& links = map.records[static_cast<std::size_t>(record)]->RoadLinks;
        // The link is added empty so that the frame pushed next has an index to write its width
        // and target to. Both may then come in either order.
        links.emplace_back();
        stack.emplace_back(Kind::Link, item.at, Slot{record, static_cast<int>(links.size() - 1)});
    }

    void LinkStep() {
        std::string key;
        std::size_t keyAt = 0;
        if (!NextMember(key, keyAt)) {
            if (!stack.back().seen) lex.Fail(stack.back().at, "a link without \"Link\"");
            stack.pop_back();
            return;
        }
        Frame& f = stack.back();
        if (key == "Link") {
            if (f.seen) lex.Fail(keyAt, "\"Link\" given twice");
            // Marked before the push below, which may move the frame behind f.
            f.seen = true;
            const Token open = lex.Next();
            if (open.kind != Tok::BeginObject) lex.Fail(open.at, "\"Link\" must be a road point");
            // The entry inherits the link's slot, so the point it yields ends up in this link.
            PushEntry(open, f.slot);
        } else if (key == "SpacerLineWidth") {
            const Slot slot = f.slot;
            const float width = ReadFloat("SpacerLineWidth");
            map.records[static_cast<std::size_t>(slot.record)]->RoadLinks[static_cast<std::size_t>(slot.index)].SpacerLineWidth = width;
        } else {
            SkipValue(lex.Next());
        }
    }

    // Hands back the index instead of a pointer, because slots, ids and the order check all work
    // with numbers.
    int NewRecord() {
        map.records.push_back(std::make_unique<RoadPoint>());
        return static_cast<int>(map.records.size() - 1);
    }

    Lexer lex;
    RoadMap map;
    std::vector<Frame> stack;
    std::vector<int> content;
    std::vector<Pending> pending;
    std::unordered_map<std::string, int> ids;
};

}  // namespace

RoadMap RoadMap::Read(std::string_view text, std::string_view source) {
    return Reader(text, source).Read();
}

}  // namespace Game::Traffic
