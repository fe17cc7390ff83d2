/*
 * Lays out and runs the rows of an immediate-mode editor window. BeginRows opens a pass; each
 * editor then takes its rectangle from NextRow, draws its controls and writes the edited value
 * back to the caller. The layout and the little that outlives a pass sit in one shared Rows, so
 * one area is filled at a time and BeginRows has to come before the editors.
 */
#include "camera/gui_utils.h"

#include "camera/popup.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

using namespace engine;

namespace {

constexpr float kRowGap = 2.0f;
constexpr float kFieldGap = 4.0f;
// About one character of the overlay's font, for a label that takes its own width.
constexpr float kCharWidth = 7.0f;
constexpr float kMinimumSquaredMove = 1e-10f;

// The layout of the rows, and what the editors keep from one pass to the next: the open list,
// and the text typed into the number field that has the typing focus. Both end when a frame
// passes without rows.
struct Rows {
    const Runtime* runtime = nullptr;
    int frame = -1;
    Rect area;
    float scroll = 0.0f;
    float used = 0.0f;
    int openList = 0;
    int editField = 0;
    std::string editText;
};

Rows& State() {
    static Rows rows;
    return rows;
}

GuiSystem& Gui() { return Runtime::Current().System<GuiSystem>(); }

// The next row, or none when it is not wholly in view.
std::optional<Rect> NextRow(float height) {
    Rows& rows = State();
    const Rect row(rows.area.x, rows.area.y + rows.used - rows.scroll, rows.area.width, height);
    // Counted before the view test, so rows out of view still push the later ones down and add to
    // RowsHeight.
    rows.used += height + kRowGap;
    // In an area from 0 to 50, unscrolled, rows of 20 start at 0, 22 and 44; the third would end
    // at 64 and is left out.
    if (row.y < rows.area.y || row.yMax() > rows.area.yMax()) return std::nullopt;
    return row;
}

Rect LabelRect(const Rect& row, float width) { return {row.x, row.y, width, GUIUtils::RowHeight}; }

Rect ControlRect(const Rect& row, float labelWidth) {
    return {row.x + labelWidth, row.y, std::max(0.0f, row.width - labelWidth), GUIUtils::RowHeight};
}

std::optional<float> ParseNumber(const std::string& text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be one finite number: an empty text, "1.5x", "inf" and a value too
    // large for a float are all refused.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A number's text field. While it has the typing focus it shows what was typed, so that "0."
// can grow into "0.5"; otherwise the number's own text.
std::string NumberField(const Rect& rect, float value) {
    Rows& rows = State();
    GuiSystem& gui = Gui();
    // Read before the field is drawn, as drawing moves nextId on; no other control may take an id
    // in between.
    const int id = gui.nextId + 1;  // the one the field takes
    const bool editing = rows.editField == id && gui.keyboard == id;
    std::string typed = GUI::TextField(rect, editing ? rows.editText : FormatFloat(value));
    if (gui.keyboard == id) {
        rows.editField = id;
        rows.editText = typed;
    } else if (rows.editField == id) {
        rows.editField = 0;
    }
    return typed;
}

template <std::size_t N>
bool EditComponents(const std::string& label, std::array<float, N>& components) {
    const std::optional<Rect> row = NextRow(GUIUtils::RowHeight);
    if (!row) return false;
    GUI::Label(LabelRect(*row, GUIUtils::labelMaxWidth), label);
    const Rect control = ControlRect(*row, GUIUtils::labelMaxWidth);
    // With three fields in a control 218 wide, each is (218 - 8) / 3 = 70 wide and they start at
    // 0, 74 and 148.
    const float width = (control.width - kFieldGap * static_cast<float>(N - 1)) / static_cast<float>(N);
    std::array<float, N> parsed = components;
    bool parsing = true;
    for (std::size_t i = 0; i < N; ++i) {
        const Rect field(control.x + (width + kFieldGap) * static_cast<float>(i), control.y, width, control.height);
        const std::string text = NumberField(field, components[i]);
        // The fields after a bad one are still drawn, only not read: 1, "", 3 typed over 0, 0, 0
        // gives 1, 0, 0.
        if (!parsing) continue;
        if (const std::optional<float> number = ParseNumber(text)) {
            parsed[i] = *number;
        } else {
            parsing = false;
        }
    }
    float squared = 0.0f;
    for (std::size_t i = 0; i < N; ++i) squared += (parsed[i] - components[i]) * (parsed[i] - components[i]);
    // Each field is read back from its text even when nobody types, so a tiny difference from
    // formatting must not count as an edit; a change of 0.000001 squares to 1e-12 and is dropped.
    if (squared < kMinimumSquaredMove) return false;
    components = parsed;
    return true;
}

}  // namespace

void GUIUtils::BeginRows(Rect area, float scroll) {
    Rows& rows = State();
    const int now = Time::frameCount();
    // Further passes in the same frame or the next one keep the state. After a pass in frame 10,
    // one in frame 11 goes on with it and one in frame 12 starts empty.
    if (rows.runtime != Runtime::TryCurrent() || (now != rows.frame && now != rows.frame + 1)) {
        rows = Rows();
        rows.runtime = Runtime::TryCurrent();
    }
    rows.frame = now;
    rows.area = area;
    rows.scroll = scroll;
    rows.used = 0.0f;
}

// Includes the gap after the last row: three rows of 20 give 66.
float GUIUtils::RowsHeight() { return State().used; }

bool GUIUtils::SliderEdit(const std::string& label, float min, float max, float& value) {
    const std::optional<Rect> row = NextRow(RowHeight);
    if (!row) return false;
    GUI::Label(LabelRect(*row, labelMaxWidth), label);
    const float slid = GUI::HorizontalSlider(ControlRect(*row, labelMaxWidth), value, min, max);
    const float clamped = Mathf::Clamp(slid, min, max);
    const bool changed = clamped != value;
    value = clamped;
    return changed;
}

bool GUIUtils::SliderEdit(const std::string& label, int min, int max, int& value) {
    const std::optional<Rect> row = NextRow(RowHeight);
    if (!row) return false;
    // Counted in code points, not bytes, so a letter of several bytes takes one character's width.
    const float labelWidth = kCharWidth * static_cast<float>(CodePointCount(label));
    GUI::Label(LabelRect(*row, labelWidth), label);
    const float slid = GUI::HorizontalSlider(ControlRect(*row, labelWidth), static_cast<float>(value), static_cast<float>(min),
                                             static_cast<float>(max));
    // The cast drops the fraction, so 3.9 becomes 3 and -0.5 becomes 0. min must not be above max,
    // or std::clamp is undefined.
    const int clamped = std::clamp(static_cast<int>(slid), min, max);
    const bool changed = clamped != value;
    value = clamped;
    return changed;
}

bool GUIUtils::Toggle(const std::string& label, bool& value) {
    const std::optional<Rect> row = NextRow(RowHeight);
    if (!row) return false;
    GUI::Label(LabelRect(*row, labelMaxWidth), label);
    const Rect control = ControlRect(*row, labelMaxWidth);
    const bool toggled = GUI::Toggle({control.x, control.y, RowHeight, RowHeight}, value, {});
    const bool changed = toggled != value;
    value = toggled;
    return changed;
}

bool GUIUtils::String(const std::string& label, std::string& text) {
    const std::optional<Rect> row = NextRow(RowHeight);
    if (!row) return false;
    GUI::Label(LabelRect(*row, labelMaxWidth), label);
    std::string edited = GUI::TextField(ControlRect(*row, labelMaxWidth), text);
    if (edited == text) return false;
    text = std::move(edited);
    return true;
}

bool GUIUtils::Vector2(const std::string& label, engine::Vector2& value) {
    std::array<float, 2> components{value.x, value.y};
    if (!EditComponents(label, components)) return false;
    value = {components[0], components[1]};
    return true;
}

bool GUIUtils::Vector3(const std::string& label, engine::Vector3& value) {
    std::array<float, 3> components{value.x, value.y, value.z};
    if (!EditComponents(label, components)) return false;
    value = {components[0], components[1], components[2]};
    return true;
}

void GUIUtils::Separator(const std::string& label, float height) {
    if (const std::optional<Rect> row = NextRow(height)) GUI::Box(*row, label);
}

bool GUIUtils::Selection(const std::string& label, const std::vector<std::string>& labels, int& index) {
    Rows& rows = State();
    // Taken ahead of the row, whose height depends on whether this list is open.
    const int key = GUIUtility::GetControlID();  // names this editor's list while it is open
    bool open = rows.openList == key;
    const float listHeight = Popup::ItemHeight * static_cast<float>(labels.size());
    const std::optional<Rect> row = NextRow(open ? RowHeight + listHeight : RowHeight);
    if (!row) {
        // An open list that no longer fits is closed, or it would ask for the tall row again on
        // the next pass and stay hidden.
        if (open) rows.openList = 0;
        return false;
    }
    GUI::Label(LabelRect(*row, labelMaxWidth), label);
    const bool known = index >= 0 && index < static_cast<int>(labels.size());
    int chosen = index;
    Popup::List(ControlRect(*row, labelMaxWidth), open, chosen, known ? labels[static_cast<std::size_t>(index)] : std::string(),
                labels);
    if (open) {
        rows.openList = key;
    } else if (rows.openList == key) {
        // Cleared only when it was this list, so a closed editor does not shut the one open
        // elsewhere.
        rows.openList = 0;
    }
    const bool changed = chosen != index;
    index = chosen;
    return changed;
}
