// The live window of a configuration: its stored values edited while the game runs.
#include "camera/config.h"

#include "camera/gui_utils.h"
#include "platform/gui.h"
#include "platform/input.h"

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

// Space kept free above the rows for the window's title.
constexpr float kTitleHeight = 20.0f;
constexpr float kMargin = 6.0f;
constexpr float kSeparatorHeight = 23.0f;
// A blank line before the transitions toggle while they are hidden.
constexpr float kBlankSeparatorHeight = 1.0f;
constexpr float kLongestTransition = 2.0f;
// Pixels the contents scroll per notch of the wheel.
constexpr float kWheelStep = 40.0f;

}  // namespace

// The size is cut to the screen before the position is worked out from the right edge. On a screen
// 1920 wide, the default width 400 and offset 10 give x = 1920 - 400 - 10 = 1510.
Rect Config::LiveWindowRect() const {
    const float width = std::min(WindowSize.x, static_cast<float>(Screen::width()));
    const float height = std::min(WindowSize.y, static_cast<float>(Screen::height()));
    return {static_cast<float>(Screen::width()) - width - WindowPos.x, WindowPos.y, width, height};
}

void Config::OnGUI() {
    if (!enableLiveGUI) return;
    GUI::Window(0, LiveWindowRect(), [this](int windowId) { GUIWindow(windowId); }, "Live GUI");
}

void Config::GUIWindow(int) {
    const Rect window = LiveWindowRect();
    // The default 400 by 800 window leaves 388 by 774 for the rows.
    const Rect view(kMargin, kTitleHeight, window.width - 2 * kMargin, window.height - kTitleHeight - kMargin);
    if (window.Contains(GuiEvent::current().mousePosition)) scrolling.y -= Input::mouseScrollDelta().y * kWheelStep;
    GUIUtils::BeginRows(view, scrolling.y);

    std::vector<std::string> shown{"All"};
    for (const auto& [mode, params] : Params) shown.push_back(mode);
    // The list can shrink between passes, for example through DeleteMode. With two modes left it
    // has three entries, so a remembered index of 3 falls back to 0, "All".
    if (modeIndex < 0 || modeIndex >= static_cast<int>(shown.size())) modeIndex = 0;
    GUIUtils::Selection("Show modes", shown, modeIndex);

    int index = 0;
    for (auto& [mode, params] : Params) {
        // Modes count from 1 here because entry 0 of the list is "All". For a choice of 2, the
        // first mode gets index 1 and is skipped, and the second matches and is drawn.
        if (modeIndex != 0 && modeIndex != ++index) continue;
        GUIUtils::Separator(mode, kSeparatorHeight);
        for (auto& [name, param] : params) {
            // The rest of the mode waits for the next pass, as the changed row moved the layout.
            if (EditParam(name, *param)) break;
        }
        if (modeIndex != 0) break;
    }

    if (Params.size() > 1) {
        if (!showTransitions) GUIUtils::Separator({}, kBlankSeparatorHeight);
        GUIUtils::Toggle("Show transitions", showTransitions);
        if (showTransitions) {
            GUIUtils::Separator("Transitions", kSeparatorHeight);
            for (const auto& [mode, params] : Params) {
                // A mode without a stored time shows the default; it is stored only once the
                // slider is moved.
                float seconds = Transitions.Contains(mode) ? *Transitions.Find(mode) : DefaultTransitionTime;
                if (GUIUtils::SliderEdit(mode, 0.0f, kLongestTransition, seconds)) {
                    Transitions.Put(mode, seconds);
                    break;
                }
            }
        }
    }
    // Clamped last, because the total height is known only after all rows are laid out. With 1000
    // pixels of rows in a view of 774, scrolling stops at 226; rows that fit pin it to 0.
    scrolling.y = Mathf::Clamp(scrolling.y, 0.0f, std::max(0.0f, GUIUtils::RowsHeight() - view.height));
}

// Type() decides the cast, so it must name the object's real class. The controls write through
// references into the stored parameter itself. A kind without a case here draws no row and reports
// no change.
bool Config::EditParam(const std::string& name, Param& param) {
    switch (param.Type()) {
        case ConfigValue::Bool: return GUIUtils::Toggle(name, static_cast<BoolParam&>(param).value);
        case ConfigValue::Range: {
            auto& range = static_cast<RangeParam&>(param);
            return GUIUtils::SliderEdit(name, range.min, range.max, range.value);
        }
        case ConfigValue::Vector3: return GUIUtils::Vector3(name, static_cast<Vector3Param&>(param).value);
        case ConfigValue::Vector2: return GUIUtils::Vector2(name, static_cast<Vector2Param&>(param).value);
        case ConfigValue::String: return GUIUtils::String(name, static_cast<StringParam&>(param).value);
        case ConfigValue::Selection: {
            auto& selection = static_cast<SelectionParam&>(param);
            return GUIUtils::Selection(name, selection.value, selection.index);
        }
    }
    return false;
}
