// The live configuration window and its editors, driven through the overlay with the mouse and
// the keyboard as a player would.
#include "camera/config.h"
#include "camera/gui_utils.h"
#include "camera/popup.h"

#include "tests/camera/config_fixture.h"
#include "tests/platform/math_near.h"

#include "platform/gui.h"
#include "platform/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace engine;

namespace {

// Runs whatever drawing function a test stores in it, so GUI controls can be tried without a
// component of their own.
class Rows : public Behaviour {
public:
    void OnGUI() override {
        GUIUtils::BeginRows({0, 0, 400, 200}, 0);
        // Frames may run before a test sets the function, and calling an empty std::function
        // throws.
        if (draw) draw();
    }
    std::function<void()> draw;
};
ENGINE_TYPE(Rows, Behaviour)

class WindowConfig : public Config {
public:
    void Awake() override { LoadDefault(); }
    void LoadDefault() override {
        // The order here is the order in which the window's "Show modes" list offers the modes.
        std::vector<std::pair<std::string, ParamMap>> modes;
        modes.emplace_back("Default", Mode(60, false));
        modes.emplace_back("Aim", Mode(40, true));
        Load(std::move(modes));
    }

private:
    // The two modes differ only in field of view and the orthographic flag, so a test can tell
    // which of them an edit reached.
    static ParamMap Mode(float fov, bool ortho) {
        ParamMap m;
        m.Put("FOV", std::make_unique<RangeParam>(fov, 20, 100));
        m.Put("Orthographic", std::make_unique<BoolParam>(ortho));
        m.Put("TargetOffset", std::make_unique<Vector3Param>(Vector3(0, 1.5f, 0)));
        m.Put("Algorithm", std::make_unique<SelectionParam>(0, std::vector<std::string>{"Simple", "Spherical", "Cone"}));
        return m;
    }
};
ENGINE_TYPE(WindowConfig, Config)

class OverlayTest : public camera_testing::ConfigTestBase {
protected:
    // MouseAt and the expected window rectangle rely on this size.
    OverlayTest() { Screen::SetSize(800, 600, 96); }

    InputSystem& input() { return runtime.System<InputSystem>(); }
    // The recording is replaced as frames run, so tests copy a draw call out of it before they
    // step on.
    const std::vector<GuiDrawCall>& drawn() { return runtime.System<GuiSystem>().recording(); }
    void Frame() { Step(1, 0.02); }

    // A point of a drawn rectangle on the screen, from the top left.
    static Vector2 OnScreen(const GuiDrawCall& call, float u = 0.5f, float v = 0.5f) {
        // u and v are fractions of the rectangle and may go past 1 to reach what lies beside it:
        // with v = 3.5 a 20 high button at y 300 gives y 370. The matrix then maps the point from
        // the control's own space to the screen.
        const Vector3 p = call.matrix.MultiplyPoint3x4({call.rect.x + u * call.rect.width, call.rect.y + v * call.rect.height, 0});
        return {p.x, p.y};
    }
    // Mouse input counts y from the bottom while the GUI counts it from the top, so y 310 is sent
    // as 290.
    void MouseAt(Vector2 p) { input().MouseMoveEvent({p.x, 600 - p.y}); }
    // The event is only queued; the frame after it lets the controls react. Press and release
    // therefore take a frame each.
    void Press() {
        input().MouseButtonEvent(0, true);
        Frame();
    }
    void Release() {
        input().MouseButtonEvent(0, false);
        Frame();
    }
    void Click(Vector2 p) {
        MouseAt(p);
        Press();
        Release();
    }
    void Type(const std::string& text) {
        input().TextEvent(text);
        Frame();
    }

    // The first draw of a kind after the label `label` (after `after` when given).
    std::optional<GuiDrawCall> ControlOf(const std::string& label, GuiDrawCall::Kind kind, const std::string& after = {}) {
        bool seenAfter = after.empty(), seenLabel = false;
        for (const GuiDrawCall& call : drawn()) {
            if (!seenAfter) {
                seenAfter = call.kind == GuiDrawCall::Box && call.text == after;
                continue;
            }
            if (!seenLabel) {
                seenLabel = call.kind == GuiDrawCall::Label && call.text == label;
                continue;
            }
            if (call.kind == kind) return call;
        }
        return std::nullopt;
    }
    bool Shows(GuiDrawCall::Kind kind, const std::string& text) {
        for (const GuiDrawCall& call : drawn()) {
            if (call.kind == kind && call.text == text) return true;
        }
        return false;
    }

    // The base class is already constructed here, so the object is created in its runtime.
    Rows* rows = GameObject::Create("Panel")->AddComponent<Rows>();
};

TEST_F(OverlayTest, ASliderReportsTheClampOfAValueOutsideItsRange) {
    struct Case {
        float before, after;
        bool changed;
    };
    const Case cases[] = {{150, 100, true}, {-3, 0, true}, {40, 40, false}};
    for (const Case& c : cases) {
        float value = c.before;
        std::vector<bool> changes;
        // The function holds references to this iteration's locals, so it must be replaced before
        // a later iteration runs a frame.
        rows->draw = [&] { changes.push_back(GUIUtils::SliderEdit("FOV", 0.0f, 100.0f, value)); };
        Frame();
        Frame();
        EXPECT_FLOAT_EQ(value, c.after) << c.before;
        // One entry for each frame: the first clamps 150 to 100 and reports it, the second finds
        // the value in range and reports nothing.
        EXPECT_EQ(changes, (std::vector<bool>{c.changed, false})) << c.before;
    }
}

TEST_F(OverlayTest, SlidersFollowTheMouseAndTheWholeNumberOneTruncates) {
    float real = 0;
    int whole = 0;
    rows->draw = [&] {
        GUIUtils::SliderEdit("Real", 0.0f, 10.0f, real);
        GUIUtils::SliderEdit("Whole", 0, 10, whole);
    };
    Frame();
    const GuiDrawCall realSlider = *ControlOf("Real", GuiDrawCall::Slider);
    const GuiDrawCall wholeSlider = *ControlOf("Whole", GuiDrawCall::Slider);
    EXPECT_LT(wholeSlider.rect.x, realSlider.rect.x) << "the whole-number label takes only its own width";
    MouseAt(OnScreen(realSlider, 0.25f));
    Press();
    Release();
    EXPECT_NEAR(real, 2.5f, 1e-4f);
    // 0.37 of 0 to 10 is 3.7, which truncates to 3 where rounding would give 4.
    MouseAt(OnScreen(wholeSlider, 0.37f));
    Press();
    Release();
    EXPECT_EQ(whole, 3);
}

TEST_F(OverlayTest, AVectorFieldKeepsWhatIsTypedAndStopsParsingAtANonNumber) {
    Vector3 value{1, 2, 3};
    std::vector<bool> changes;
    rows->draw = [&] { changes.push_back(GUIUtils::Vector3("TargetOffset", value)); };
    Frame();
    const GuiDrawCall x = *ControlOf("TargetOffset", GuiDrawCall::TextField);
    std::vector<GuiDrawCall> fields;
    for (const GuiDrawCall& call : drawn()) {
        if (call.kind == GuiDrawCall::TextField) fields.push_back(call);
    }
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[1].text, "2");
    EXPECT_EQ(x.text, "1");

    Click(OnScreen(fields[1]));
    // Empties the y field, whose whole text is "2", so that the typed text stands alone in it.
    input().KeyEvent(KeyCode::Backspace, true);
    Frame();
    input().KeyEvent(KeyCode::Backspace, false);
    Type("0.");
    EXPECT_TRUE(Near(value, {1, 0, 3})) << "\"0.\" reads as 0";
    // The draws are the label, then the x field, then the y field, hence index 2.
    EXPECT_EQ(drawn()[2].text, "0.") << "and stays as typed while the field has the focus";
    Type("5");
    EXPECT_TRUE(Near(value, {1, 0.5f, 3}));
    changes.clear();
    // The field now reads "0.5x"; y keeps its 0.5 and the frame reports no change.
    Type("x");
    EXPECT_TRUE(Near(value, {1, 0.5f, 3})) << "a text that is no number changes nothing from there on";
    EXPECT_EQ(changes, (std::vector<bool>{false}));
}

TEST_F(OverlayTest, TheDropDownChoosesTheItemTheReleaseLandsOn) {
    const std::vector<std::string> options{"Simple", "Spherical", "Cone"};
    int index = 0;
    int callbacks = 0;
    std::vector<bool> changes;
    bool open = false;
    rows->draw = [&] {
        changes.push_back(GUIUtils::Selection("Algorithm", options, index));
        // A second list at a fixed place, with its own open flag but the same index. Only this one
        // counts callbacks.
        Popup::List({0, 300, 100, 20}, open, index, "list", options, [&] { ++callbacks; });
    };
    Frame();
    const GuiDrawCall button = *ControlOf("Algorithm", GuiDrawCall::Box);
    EXPECT_EQ(button.text, "Simple");
    MouseAt(OnScreen(button));
    Press();
    Frame();
    EXPECT_TRUE(Shows(GuiDrawCall::Label, "Cone")) << "the list is open while the button is held";
    // Items are as high as the button and follow it downward: the first spans 1 to 2 button
    // heights, so 3.5 is the middle of the third.
    MouseAt(OnScreen(button, 0.5f, 3.5f));  // the third item, under the button
    changes.clear();
    Release();
    EXPECT_EQ(index, 2);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    Frame();
    // The closed button draws its text as a box, so a label "Simple" could only come from an open
    // list.
    EXPECT_FALSE(Shows(GuiDrawCall::Label, "Simple"));

    // A press and release on the button alone closes it again with no change; the list form
    // raises its callback whenever it ends.
    Click({50, 310});
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(open);
    EXPECT_EQ(index, 2);
}

TEST_F(OverlayTest, TogglesAndTextsReportTheirChanges) {
    bool flag = false;
    std::string text = "Walls";
    std::vector<std::pair<bool, bool>> changes;
    // C++ does not fix which of the two arguments is evaluated first, so either control may be
    // drawn first. Finding them by label works both ways, and each result still lands in its own
    // half of the pair.
    rows->draw = [&] { changes.emplace_back(GUIUtils::Toggle("Orthographic", flag), GUIUtils::String("Tag", text)); };
    Frame();
    Click(OnScreen(*ControlOf("Orthographic", GuiDrawCall::Toggle)));
    EXPECT_TRUE(flag);
    Click(OnScreen(*ControlOf("Tag", GuiDrawCall::TextField)));
    // Drops the frames of the clicks, leaving only the frame that handles the typed text.
    changes.clear();
    Type("!");
    EXPECT_EQ(text, "Walls!");
    EXPECT_EQ(changes, (std::vector<std::pair<bool, bool>>{{false, true}}));
}

class LiveWindowTest : public OverlayTest {
protected:
    // With the panel switched off, the live window is the only thing these tests expect in the
    // recording.
    LiveWindowTest() { rows->SetEnabled(false); }
    WindowConfig* config = GameObject::Create("Camera")->AddComponent<WindowConfig>();
};

TEST_F(LiveWindowTest, TheWindowStandsAtTheRightEdgeClampedToTheScreen) {
    Frame();
    EXPECT_TRUE(drawn().empty());
    config->EnableLiveGUI(true);
    Frame();
    ASSERT_FALSE(drawn().empty());
    EXPECT_EQ(drawn()[0].kind, GuiDrawCall::WindowFrame);
    EXPECT_EQ(drawn()[0].text, "Live GUI");
    const Rect frame = drawn()[0].rect;
    // The left edge is the screen width less the window width and a margin of 10: 800 - 400 - 10 =
    // 390.
    EXPECT_EQ(std::vector<float>({frame.x, frame.y, frame.width, frame.height}), std::vector<float>({390, 10, 400, 600}));
    EXPECT_TRUE(Shows(GuiDrawCall::Box, "Default"));
    EXPECT_TRUE(Shows(GuiDrawCall::Box, "Aim"));
    config->EnableLiveGUI(false);
    Frame();
    EXPECT_TRUE(drawn().empty());
}

TEST_F(LiveWindowTest, AnEditIsStoredInItsModeOnly) {
    config->EnableLiveGUI(true);
    Frame();
    Click(OnScreen(*ControlOf("Orthographic", GuiDrawCall::Toggle, "Default")));
    EXPECT_TRUE(config->GetBool("Default", "Orthographic"));
    // "Aim" starts out true, so this shows that the click did not toggle it as well.
    EXPECT_TRUE(config->GetBool("Aim", "Orthographic"));
    Frame();  // the pass of a change skips the rest of its mode
    MouseAt(OnScreen(*ControlOf("FOV", GuiDrawCall::Slider, "Aim"), 0.75f));
    Press();
    Release();
    // Three quarters of the range 20 to 100 is 20 + 0.75 * 80 = 80.
    EXPECT_NEAR(config->GetFloat("Aim", "FOV"), 80, 1e-3f);
    EXPECT_FLOAT_EQ(config->GetFloat("Default", "FOV"), 60);
}

TEST_F(LiveWindowTest, AStoredRangeOutsideItsLimitsIsClampedWhenShown) {
    // SetFloat stores the 500 as it is; drawing the slider brings it down to the limit of 100 and
    // writes that back.
    config->SetFloat("Aim", "FOV", 500);
    config->EnableLiveGUI(true);
    Frame();
    EXPECT_FLOAT_EQ(config->GetFloat("Aim", "FOV"), 100);
}

TEST_F(LiveWindowTest, ShowModesListsOneModeAndTheTransitionsHaveTheirSliders) {
    config->EnableLiveGUI(true);
    Frame();
    const GuiDrawCall modes = *ControlOf("Show modes", GuiDrawCall::Box);
    EXPECT_EQ(modes.text, "All");
    MouseAt(OnScreen(modes));
    Press();
    // "Aim" is the third entry because "All" comes before the modes, so its middle lies 3.5 button
    // heights down.
    MouseAt(OnScreen(modes, 0.5f, 3.5f));  // "All", "Default", "Aim"
    Release();
    // The choice is made during the release frame; this further frame draws the window with only
    // the chosen mode.
    Frame();
    EXPECT_FALSE(Shows(GuiDrawCall::Box, "Default"));
    EXPECT_TRUE(Shows(GuiDrawCall::Box, "Aim"));

    Click(OnScreen(*ControlOf("Show transitions", GuiDrawCall::Toggle)));
    Frame();
    EXPECT_TRUE(Shows(GuiDrawCall::Box, "Transitions"));
    // The search starts after the "Transitions" box, so it finds the transition's slider and not
    // one belonging to the mode.
    MouseAt(OnScreen(*ControlOf("Aim", GuiDrawCall::Slider, "Transitions"), 0.5f));
    Press();
    Release();
    EXPECT_NEAR(*config->Transitions.Find("Aim"), 1.0f, 1e-4f);
    // The other mode's transition keeps its initial 0.25, so the drag changed one entry only.
    EXPECT_FLOAT_EQ(*config->Transitions.Find("Default"), 0.25f);
}

}  // namespace
