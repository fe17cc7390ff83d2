/*
 * Immediate-mode GUI: each control call appends a draw record and answers at once whether the user
 * acted on it. BeginGUI starts a pass by emptying the records, resetting tint and matrix, and
 * reducing the mouse to one event, which the controls then read through Clicked. The pressed
 * control and the typing focus last from one pass to the next as control IDs. IDs come from call
 * order, so controls must be issued in the same order on each pass for a press and its release to
 * meet.
 */
#include "platform/gui.h"

#include "platform/input.h"

namespace engine {

namespace {

GuiSystem& Gui() { return Runtime::Current().System<GuiSystem>(); }
InputSystem& Devices() { return Runtime::Current().System<InputSystem>(); }

}  // namespace

GuiEvent& GuiEvent::current() { return Gui().event; }

// Made by the first GUI call, inside OnGUI: take this frame's state at once.
GuiSystem::GuiSystem(Runtime& runtime) : runtime(runtime) {
    calls.reserve(64);
    BeginGUI();
}

void GuiSystem::BeginGUI() {
    calls.clear();
    nextId = 0;
    tint = Color::white;
    guiMatrix = Matrix4x4::identity;
    const InputSystem& input = runtime.System<InputSystem>();
    const Vector2 mouse = input.mousePosition();
    // Input measures y up from the bottom, the GUI down from the top: on a 600-high screen a mouse
    // y of 100 becomes 500.
    event.mousePosition = {mouse.x, static_cast<float>(Screen::height()) - mouse.y};
    event.type = input.GetMouseButtonDown(0) ? GuiEventType::MouseDown
               : input.GetMouseButtonUp(0)   ? GuiEventType::MouseUp
                                             : GuiEventType::Repaint;
    // A new press, or none held, frees the pressed control; a press also moves the typing focus.
    if (event.type == GuiEventType::MouseDown) {
        hot = 0;
        keyboard = 0;
    } else if (!input.GetMouseButton(0) && event.type != GuiEventType::MouseUp) {
        hot = 0;
    }
}

// The returned reference points into `calls`, so the next Record may invalidate it when the vector
// grows; callers fill in value or texture straight away.
GuiDrawCall& GuiSystem::Record(GuiDrawCall::Kind kind, Rect rect, std::string text, const GUIStyle& style) {
    GuiDrawCall call{};
    call.kind = kind;
    call.rect = rect;
    call.text = std::move(text);
    const Color c = style.normal.textColor;
    call.color = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    call.fontSize = style.fontSize;
    call.alignment = style.alignment;
    call.matrix = guiMatrix;
    calls.push_back(std::move(call));
    return calls.back();
}

// Undoes the current matrix so the mouse can be tested against rects in local coordinates: in an
// unrotated top-level window at (100, 50), a mouse at (130, 70) gives (30, 20).
Vector2 GuiSystem::LocalMouse() const {
    const Vector3 p = guiMatrix.inverse().MultiplyPoint3x4({event.mousePosition.x, event.mousePosition.y, 0});
    return {p.x, p.y};
}

bool GuiSystem::MouseOver(const Rect& rect) const { return rect.Contains(LocalMouse()); }

bool GuiSystem::Clicked(int id, const Rect& rect) {
    if (event.type == GuiEventType::MouseDown && MouseOver(rect)) {
        hot = id;
        keyboard = id;
    }
    // BeginGUI keeps `hot` through the MouseUp pass, so a click needs press and release on the
    // same control; sliding off before the release cancels it.
    return event.type == GuiEventType::MouseUp && hot == id && MouseOver(rect);
}

// ---- GUI ----

Color GUI::color() { return Gui().tint; }
void GUI::SetColor(Color value) { Gui().tint = value; }
Matrix4x4 GUI::matrix() { return Gui().guiMatrix; }
void GUI::SetMatrix(const Matrix4x4& value) { Gui().guiMatrix = value; }

void GUI::Label(Rect rect, const std::string& text, const GUIStyle& style) { Gui().Record(GuiDrawCall::Label, rect, text, style); }

void GUI::Box(Rect rect, const std::string& text, const GUIStyle& style) { Gui().Record(GuiDrawCall::Box, rect, text, style); }

bool GUI::Button(Rect rect, const std::string& text, const GUIStyle& style) {
    GuiSystem& gui = Gui();
    const int id = GUIUtility::GetControlID();
    gui.Record(GuiDrawCall::Button, rect, text, style);
    return gui.Clicked(id, rect);
}

bool GUI::Toggle(Rect rect, bool value, const std::string& text) {
    GuiSystem& gui = Gui();
    const int id = GUIUtility::GetControlID();
    // Clicked runs before Record so the record already carries the flipped value.
    if (gui.Clicked(id, rect)) value = !value;
    gui.Record(GuiDrawCall::Toggle, rect, text, {}).value = value ? 1.0f : 0.0f;
    return value;
}

float GUI::HorizontalSlider(Rect rect, float value, float leftValue, float rightValue) {
    GuiSystem& gui = Gui();
    const int id = GUIUtility::GetControlID();
    gui.Clicked(id, rect);
    // Tests `hot`, not the mouse position, so a drag goes on outside the rect. With x 10, width
    // 200 and the mouse at 60, t is 0.25, which on a 0 to 8 range gives 2.
    if (gui.hot == id && rect.width > 0) {
        const float t = Mathf::Clamp01((gui.LocalMouse().x - rect.x) / rect.width);
        value = Mathf::Lerp(leftValue, rightValue, t);
    }
    const float span = rightValue - leftValue;
    gui.Record(GuiDrawCall::Slider, rect, {}, {}).value = span != 0 ? Mathf::Clamp01((value - leftValue) / span) : 0.0f;
    return value;
}

std::string GUI::TextField(Rect rect, const std::string& text) {
    GuiSystem& gui = Gui();
    const int id = GUIUtility::GetControlID();
    gui.Clicked(id, rect);
    std::string edited = text;
    if (gui.keyboard == id) {
        const InputSystem& input = Devices();
        // Backspace drops one whole UTF-8 character.
        if (input.GetKeyDown(KeyCode::Backspace)) {
            while (!edited.empty() && (static_cast<unsigned char>(edited.back()) & 0xC0) == 0x80) edited.pop_back();
            if (!edited.empty()) edited.pop_back();
        }
        edited += input.inputString();
    }
    gui.Record(GuiDrawCall::TextField, rect, edited, {});
    return edited;
}

void GUI::DrawTexture(Rect rect, const Texture2D* texture) {
    if (!texture) return;
    Gui().Record(GuiDrawCall::Texture, rect, {}, {}).texture = texture;
}

Rect GUI::Window(int id, Rect rect, const std::function<void(int)>& contents, const std::string& title) {
    GuiSystem& gui = Gui();
    gui.Record(GuiDrawCall::WindowFrame, rect, title, {});
    const Matrix4x4 saved = gui.guiMatrix;
    // Contents use coordinates relative to the window's corner; the saved matrix goes back
    // afterwards, so changes they make to it do not reach later controls.
    gui.guiMatrix = saved * Matrix4x4::TRS({rect.x, rect.y, 0}, Quaternion::identity, Vector3::one);
    Contain(nullptr, [&] { contents(id); });
    gui.guiMatrix = saved;
    return rect;
}

// ---- GUIUtility ----

void GUIUtility::RotateAroundPivot(float angle, Vector2 pivot) {
    GuiSystem& gui = Gui();
    // y runs down the screen, so a positive turn about +z looks clockwise.
    const Matrix4x4 turn = Matrix4x4::TRS({pivot.x, pivot.y, 0}, Quaternion::Euler(0, 0, angle), Vector3::one) *
                           Matrix4x4::TRS({-pivot.x, -pivot.y, 0}, Quaternion::identity, Vector3::one);
    // Multiplying on the left applies the turn after the existing matrix, so the pivot is in
    // screen space even inside a window.
    gui.guiMatrix = turn * gui.guiMatrix;
}

// Counts from 1, which leaves 0 free to mean no control in `hot` and `keyboard`.
int GUIUtility::GetControlID() { return ++Gui().nextId; }
int GUIUtility::hotControl() { return Gui().hot; }

}  // namespace engine
