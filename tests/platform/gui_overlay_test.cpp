/*
 * Drives the overlay through its draw functions. Each test gives a Panel a function to run in
 * OnGUI, sends mouse, key or text events, steps frames, and then reads the recorded draw calls or
 * the variables the function captured. The controls hand their new value back to the caller, so a
 * value lasts only because the function passes it in again on the next frame.
 */
#include "platform/gui.h"
#include "platform/input.h"

#include "engine_test_support.h"

#include <functional>

namespace engine {
namespace {

class Panel : public Behaviour {
public:
    void OnGUI() override {
        // The panel exists before a test sets its function, so an empty one is skipped; calling it
        // would throw.
        if (draw) draw();
    }
    std::function<void()> draw;
};

class Overlay : public testing::EngineTest {
protected:
    // MouseAt subtracts from this height of 600: (120, 110) from the top left becomes (120, 490)
    // for the input system. The two numbers must change together.
    void SetUp() override { Screen::SetSize(800, 600, 96); }

    // Moves the mouse to a point given from the top left, as the overlay's rectangles are.
    void MouseAt(float x, float y) { input.MouseMoveEvent({x, 600 - y}); }

    const std::vector<GuiDrawCall>& recorded() { return runtime.System<GuiSystem>().recording(); }

    InputSystem& input = runtime.System<InputSystem>();
    Panel* panel = GameObject::Create("Panel")->AddComponent<Panel>();
};

TEST_F(Overlay, EachFrameRecordsItsDrawsWithStylesAndColour) {
    panel->draw = [] {
        GUIStyle big;
        big.fontSize = 45;
        big.normal.textColor = Color::green;
        GUI::Label({10, 10, 200, 50}, "60 FPS", big);
        GUI::SetColor({1, 1, 1, 0.5f});
        GUI::Box({0, 100, 50, 50}, "");
    };
    Step(3);
    // Two draws after three frames: the recording holds the latest frame and doesn't grow.
    ASSERT_EQ(recorded().size(), 2u);
    EXPECT_EQ(recorded()[0].kind, GuiDrawCall::Label);
    EXPECT_EQ(recorded()[0].text, "60 FPS");
    EXPECT_EQ(recorded()[0].fontSize, 45);
    EXPECT_EQ(recorded()[0].color.g, 1);
    EXPECT_EQ(recorded()[1].color.a, 0.5f);
    EXPECT_EQ(recorded()[1].rect.y, 100);
}

TEST_F(Overlay, AButtonClicksOnReleaseOverItAfterAPressOnIt) {
    std::vector<bool> clicks;
    panel->draw = [&] { clicks.push_back(GUI::Button({100, 100, 80, 30}, "Go")); };
    MouseAt(120, 110);
    Step();
    input.MouseButtonEvent(0, true);
    Step();
    input.MouseButtonEvent(0, false);
    Step();
    // A press elsewhere dragged onto the button is no click.
    MouseAt(10, 10);
    input.MouseButtonEvent(0, true);
    Step();
    MouseAt(120, 110);
    input.MouseButtonEvent(0, false);
    Step();
    // One result for each of the five frames: hover, press, release on the button, press
    // elsewhere, release on the button. Only the third is a click.
    EXPECT_EQ(clicks, (std::vector<bool>{false, false, true, false, false}));
}

TEST_F(Overlay, RotationAboutAPivotTurnsDrawsAndHits) {
    bool clicked = false;
    panel->draw = [&] {
        // The matrix applies to all later draws, so it is saved here and put back before the
        // label.
        const Matrix4x4 saved = GUI::matrix();
        GUIUtility::RotateAroundPivot(90, {100, 100});
        // Turned a quarter about (100, 100), this strip right of the pivot hangs below it.
        clicked |= GUI::Button({100, 95, 60, 10}, "");
        GUI::SetMatrix(saved);
        GUI::Label({0, 0, 10, 10}, "after");
    };
    // This point is 40 below the pivot. Turned back it is (140, 100), inside the strip, although
    // the unturned strip ends at y = 105.
    MouseAt(100, 140);
    input.MouseButtonEvent(0, true);
    Step();
    input.MouseButtonEvent(0, false);
    Step();
    EXPECT_TRUE(clicked);
    const Vector3 corner = recorded()[0].matrix.MultiplyPoint3x4({160, 100, 0});
    EXPECT_NEAR(corner.x, 100, 1e-3f);
    EXPECT_NEAR(corner.y, 160, 1e-3f);
    // With the turn still in force x would become 200 - y, a shift of 200; zero shows that the
    // saved matrix is back.
    EXPECT_EQ(recorded()[1].matrix.m[12], 0);
}

TEST_F(Overlay, SlidersTogglesAndTextFieldsKeepTheirValuesInTheCaller) {
    float volume = 0.5f;
    bool muted = false;
    std::string name = "Ив";
    panel->draw = [&] {
        volume = GUI::HorizontalSlider({0, 0, 100, 20}, volume, 0, 1);
        muted = GUI::Toggle({0, 50, 100, 20}, muted, "Mute");
        name = GUI::TextField({0, 100, 100, 20}, name);
    };
    MouseAt(25, 10);
    input.MouseButtonEvent(0, true);
    Step();
    // The drag ends at 75 of 100 pixels, hence 0.75.
    MouseAt(75, 10);
    Step();
    input.MouseButtonEvent(0, false);
    Step();
    EXPECT_NEAR(volume, 0.75f, 1e-5f);

    MouseAt(10, 60);
    input.MouseButtonEvent(0, true);
    Step();
    input.MouseButtonEvent(0, false);
    Step();
    EXPECT_TRUE(muted);

    // The click gives the field the focus that the key and text events below need.
    MouseAt(10, 110);
    input.MouseButtonEvent(0, true);
    Step();
    input.MouseButtonEvent(0, false);
    input.KeyEvent(KeyCode::Backspace, true);
    Step();
    // Each of these letters takes two bytes in UTF-8, so Backspace must remove a whole character
    // and not one byte.
    EXPECT_EQ(name, "И");
    input.KeyEvent(KeyCode::Backspace, false);
    input.TextEvent("ван");
    Step();
    EXPECT_EQ(name, "Иван");
}

TEST_F(Overlay, WindowsPlaceTheirContentsInsideThem) {
    panel->draw = [] {
        GUI::Window(1, {200, 100, 300, 200}, [](int) { GUI::Label({10, 20, 100, 20}, "inside"); }, "Live");
    };
    Step();
    ASSERT_EQ(recorded().size(), 2u);
    EXPECT_EQ(recorded()[0].kind, GuiDrawCall::WindowFrame);
    // The label keeps its own coordinates and the matrix adds the window's corner: 200 + 10 and
    // 100 + 20.
    const Vector3 at = recorded()[1].matrix.MultiplyPoint3x4({10, 20, 0});
    EXPECT_EQ(at.x, 210);
    EXPECT_EQ(at.y, 120);
}

}  // namespace
}  // namespace engine
