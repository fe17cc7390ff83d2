/*
 * Reads a text script of timed input events and replays it into an InputSystem. Parse takes one
 * event per line through a LineReader, which splits the line into words and throws ContentError
 * with the source and line number on bad input. Load does the same with a file's text. Drive hands
 * over each entry that has come due and moves the next cursor forward; nothing here moves it back,
 * so a script plays through once and expects times that grow from call to call.
 */
#include "platform/input.h"

#include "platform/files.h"
#include "platform/reflect.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <type_traits>

namespace engine {

// One parsed event. The kind decides which of the other fields Drive reads; the rest keep their
// defaults.
struct InputScript::Entry {
    enum Kind { Key, Mouse, Move, Wheel, TouchChange, Axis, Button } kind;
    double time = 0;
    std::string name;
    KeyCode key = KeyCode::None;
    // The mouse button for Mouse, the touch's number for TouchChange.
    int number = 0;
    bool on = false;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    float value = 0;
};

// Defined here, where Entry is complete, because the entries container has to be able to destroy
// its elements.
InputScript::InputScript() = default;
InputScript::~InputScript() = default;

namespace {

// Checked access to the words of one line: word 0 is the time, word 1 the kind, and the arguments
// follow. It keeps only a view of the source name, so that text must outlive the reader.
class LineReader {
public:
    LineReader(std::string_view source, int line, std::string_view text) : source(source), line(line) {
        // Splitting at whitespace means an axis or button name cannot contain a space. It also
        // drops the carriage return of a Windows line ending.
        std::istringstream in{std::string(text)};
        for (std::string word; in >> word;) words.push_back(word);
    }

    std::size_t size() const { return words.size(); }

    [[noreturn]] void Fail(const std::string& what) const {
        throw ContentError(std::string(source) + ":" + std::to_string(line) + ": " + what);
    }

    const std::string& Word(std::size_t i) const {
        // The message counts from 1, so a missing word at index 2 is reported as value 3.
        if (i >= words.size()) Fail("missing value " + std::to_string(i + 1));
        return words[i];
    }

    template <class N>
    N Number(std::size_t i) const {
        const std::string& w = Word(i);
        N value{};
        auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), value);
        // The whole word has to be used up: "1.5" read as an int stops at the point and fails
        // instead of giving 1.
        if (error != std::errc{} || end != w.data() + w.size()) Fail("not a number: " + w);
        if constexpr (std::is_floating_point_v<N>) {
            // from_chars accepts "inf" and "nan". A NaN time would slip past both time checks in
            // Parse, since comparisons with it are false.
            if (!std::isfinite(value)) Fail("not a finite number: " + w);
        }
        return value;
    }

    bool Choice(std::size_t i, std::string_view yes, std::string_view no) const {
        const std::string& w = Word(i);
        if (w == yes) return true;
        if (w != no) Fail("expected " + std::string(yes) + " or " + std::string(no) + ", got " + w);
        return false;
    }

    // Count is how many words the event takes, so a leftover word is an error rather than being
    // ignored.
    void End(std::size_t count) const {
        if (words.size() > count) Fail("unexpected " + words[count]);
    }

private:
    std::string_view source;
    int line;
    std::vector<std::string> words;
};

TouchPhase PhaseNamed(const LineReader& r, std::size_t i) {
    const std::string& w = r.Word(i);
    if (w == "began") return TouchPhase::Began;
    if (w == "moved") return TouchPhase::Moved;
    if (w == "ended") return TouchPhase::Ended;
    if (w == "canceled") return TouchPhase::Canceled;
    r.Fail("expected began, moved, ended or canceled, got " + w);
}

}  // namespace

// Stops at the first bad line by throwing, so no partial script gets out. For "0.5 mouse 0 down"
// the time is 0.5, number is 0, on is true, and End(4) confirms that nothing follows.
std::unique_ptr<InputScript> InputScript::Parse(std::string_view text, std::string_view source) {
    auto script = std::make_unique<InputScript>();
    std::istringstream in{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // Cut before splitting, so a line with only a comment has no words and is skipped, yet
        // still counts in the line numbers.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        LineReader r(source, lineNumber, line);
        if (r.size() == 0) continue;
        Entry e{};
        e.time = r.Number<double>(0);
        if (e.time < 0) r.Fail("a negative time");
        // Drive stops at the first entry that is not due, so the list must be in time order. Equal
        // times are allowed and play in the order written.
        if (!script->entries.empty() && e.time < script->entries.back().time) r.Fail("time goes back");
        const std::string& kind = r.Word(1);
        if (kind == "key") {
            e.kind = Entry::Key;
            e.key = KeyCodeFromName(r.Word(2));
            if (e.key == KeyCode::None) r.Fail("unknown key " + r.Word(2));
            e.on = r.Choice(3, "down", "up");
            r.End(4);
        } else if (kind == "mouse") {
            e.kind = Entry::Mouse;
            e.number = r.Number<int>(2);
            if (e.number < 0 || e.number > 2) r.Fail("mouse buttons are 0, 1 and 2");
            e.on = r.Choice(3, "down", "up");
            r.End(4);
        } else if (kind == "move") {
            e.kind = Entry::Move;
            e.position = {r.Number<float>(2), r.Number<float>(3)};
            r.End(4);
        } else if (kind == "wheel") {
            e.kind = Entry::Wheel;
            e.value = r.Number<float>(2);
            r.End(3);
        } else if (kind == "touch") {
            e.kind = Entry::TouchChange;
            e.number = r.Number<int>(2);
            e.phase = PhaseNamed(r, 3);
            e.position = {r.Number<float>(4), r.Number<float>(5)};
            r.End(6);
        } else if (kind == "axis") {
            e.kind = Entry::Axis;
            e.name = r.Word(2);
            e.value = r.Number<float>(3);
            r.End(4);
        } else if (kind == "button") {
            e.kind = Entry::Button;
            e.name = r.Word(2);
            e.on = r.Choice(3, "press", "release");
            r.End(4);
        } else {
            r.Fail("unknown event " + kind);
        }
        script->entries.push_back(std::move(e));
    }
    return script;
}

std::unique_ptr<InputScript> InputScript::Load(const std::string& path) {
    // A folder opens like a file and reads as nothing: it is refused, not taken for an empty script.
    const std::optional<std::string> text = Files::ReadAllText(path);
    if (!text) throw ContentError(path + ": cannot be read (a missing file, a folder or no permission)");
    // With the path as the source, errors name the file and its line.
    return Parse(*text, path);
}

bool InputScript::finished() const { return next == entries.size(); }

// Sends everything due up to time, so a late call catches up on several events in script order.
void InputScript::Drive(InputSystem& input, double time) {
    // A little slack so an event at 0.1 is not missed by a clock that summed to 0.09999.
    for (; next < entries.size() && entries[next].time <= time + 1e-6; ++next) {
        const Entry& e = entries[next];
        switch (e.kind) {
        case Entry::Key: input.KeyEvent(e.key, e.on); break;
        case Entry::Mouse: input.MouseButtonEvent(e.number, e.on); break;
        case Entry::Move: input.MouseMoveEvent(e.position); break;
        // The script's single wheel number is the vertical part; the horizontal part stays 0.
        case Entry::Wheel: input.WheelEvent({0, e.value}); break;
        case Entry::TouchChange: input.TouchEvent(e.number, e.phase, e.position); break;
        case Entry::Axis: input.SetAxis(e.name, e.value); break;
        case Entry::Button:
            if (e.on) input.PressButton(e.name);
            else input.ReleaseButton(e.name);
            break;
        }
    }
}

}  // namespace engine
