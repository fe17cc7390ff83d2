// The immediate-mode overlay: labels, boxes, buttons, toggles, sliders, text fields, textures
// and windows, called from OnGUI. Rectangles are in pixels from the top left of the screen.
//
// OnGUI runs once a frame as a Repaint pass that also handles the frame's mouse: a button
// reports its click in the frame the mouse is released over it. Every control drawn is recorded
// with its rectangle and the GUI matrix in force; the window draws the record with ImGui, and
// tests read it.
#pragma once

#include "platform/engine/runtime.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class GuiEventType { MouseDown, MouseUp, Repaint, Layout };

// The event OnGUI is handling.
struct GuiEvent {
    GuiEventType type = GuiEventType::Repaint;
    // Pixels from the top left.
    Vector2 mousePosition;
    static GuiEvent& current();
};

struct GUIStyle {
    // 0 for the overlay's default size.
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    struct State {
        Color textColor = Color::white;
    } normal;
};

struct GuiDrawCall {
    enum Kind { Label, Box, Button, Toggle, Slider, TextField, Texture, WindowFrame } kind;
    Rect rect;
    std::string text;
    // GUI.color times the style's text colour.
    Color color;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // For toggles 0 or 1; for sliders the value's place along the track, 0..1.
    float value = 0;
    const Texture2D* texture = nullptr;
    Matrix4x4 matrix = Matrix4x4::identity;
};

class GUI {
public:
    static Color color();
    static void SetColor(Color value);
    static Matrix4x4 matrix();
    static void SetMatrix(const Matrix4x4& value);

    static void Label(Rect rect, const std::string& text, const GUIStyle& style = {});
    static void Box(Rect rect, const std::string& text, const GUIStyle& style = {});
    static bool Button(Rect rect, const std::string& text, const GUIStyle& style = {});
    static bool Toggle(Rect rect, bool value, const std::string& text);
    static float HorizontalSlider(Rect rect, float value, float leftValue, float rightValue);
    // Typed text goes to the field the player last clicked.
    static std::string TextField(Rect rect, const std::string& text);
    static void DrawTexture(Rect rect, const Texture2D* texture);
    // Draws a framed window and calls `contents` with rectangles relative to its top left.
    static Rect Window(int id, Rect rect, const std::function<void(int)>& contents, const std::string& title);
};

class GUIUtility {
public:
    // Turns what follows by `angle` degrees (clockwise on screen) about `pivot`.
    static void RotateAroundPivot(float angle, Vector2 pivot);
    // Numbers controls in call order within a frame.
    static int GetControlID();
    // The control the mouse is pressing, 0 for none.
    static int hotControl();
};

class GuiSystem final : public EngineSystem {
public:
    explicit GuiSystem(Runtime& runtime);
    void BeginGUI() override;

    // What this frame's OnGUI drew, in order.
    const std::vector<GuiDrawCall>& recording() const { return calls; }
    // The window empties the record once drawn, so a frame without OnGUI shows nothing.
    void ClearRecording() { calls.clear(); }

    // ---- Used by GUI ----
    GuiDrawCall& Record(GuiDrawCall::Kind kind, Rect rect, std::string text, const GUIStyle& style);
    // True when the mouse, mapped back through the matrix, is inside.
    bool MouseOver(const Rect& rect) const;
    // Claims the press for `id` when it starts over the rect; true on release over it.
    bool Clicked(int id, const Rect& rect);
    Vector2 LocalMouse() const;

    GuiEvent event;
    Color tint = Color::white;
    Matrix4x4 guiMatrix = Matrix4x4::identity;
    int nextId = 0;
    int hot = 0;
    int keyboard = 0;

private:
    Runtime& runtime;
    std::vector<GuiDrawCall> calls;
};

}  // namespace engine
