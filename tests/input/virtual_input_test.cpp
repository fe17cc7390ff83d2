/*
 * Checks that virtual button and key changes made between frames show from the next frame on, with
 * the down and up edges lasting one frame. The tests post to VirtualInput::Current(), call Step to
 * run a frame and then read the state; the order matters because a button change is not visible
 * before the step. PressCounter reads from inside Update instead, during the frame itself.
 */
#include "input/virtual_input.h"

#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts the frames and the physics steps that see the "Jump" press.
class PressCounter : public Behaviour {
public:
    void Update() override { frameDowns += VirtualInput::Current().GetButtonDown("Jump") ? 1 : 0; }
    int frameDowns = 0;
};
ENGINE_TYPE(PressCounter, Behaviour)

class VirtualInputTest : public engine::testing::EngineTest {
protected:
    VirtualInput& input = VirtualInput::Current();
};

TEST_F(VirtualInputTest, UnknownNamesReadAsNothing) {
    Step();
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(input.GetButton("Fire"));
    EXPECT_FALSE(input.GetButtonDown("Fire"));
    // An axis needs neither registration nor a step: the value written reads back at once, unlike
    // a button press.
    input.SetAxis("Horizontal", 0.5f);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.5f);
}

TEST_F(VirtualInputTest, APressShowsInTheNextFrameOnly) {
    input.SetButtonDown("Fire");
    EXPECT_FALSE(input.GetButton("Fire"));  // not before the next frame starts
    Step();
    EXPECT_TRUE(input.GetButton("Fire"));
    EXPECT_TRUE(input.GetButtonDown("Fire"));
    Step();
    EXPECT_TRUE(input.GetButton("Fire"));
    EXPECT_FALSE(input.GetButtonDown("Fire"));
    input.SetButtonUp("Fire");
    Step();
    EXPECT_FALSE(input.GetButton("Fire"));
    EXPECT_TRUE(input.GetButtonUp("Fire"));
    Step();
    EXPECT_FALSE(input.GetButtonUp("Fire"));
}

TEST_F(VirtualInputTest, ATapBetweenTwoFramesIsNeitherLostNorRepeated) {
    input.PressKey(KeyCode::O);
    input.ReleaseKey(KeyCode::O);
    Step();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::O));
    // Held reads true although the key is already up, because the frame after the tap reports
    // down, held and up together.
    EXPECT_TRUE(input.GetKey(KeyCode::O));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::O));
    Step();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::O));
    EXPECT_FALSE(input.GetKey(KeyCode::O));
}

TEST_F(VirtualInputTest, EachPressIsSeenByExactlyOneFrameWhateverThePhysicsStepsPerFrame) {
    auto* counter = GameObject::Create("Counter")->AddComponent<PressCounter>();
    // Frames of no physics step, of one, and of two.
    const double frames[] = {0.005, 0.005, 0.02, 0.04, 0.005, 0.04, 0.02};
    int presses = 0;
    for (double dt : frames) {
        input.SetButtonDown("Jump");
        input.SetButtonUp("Jump");
        ++presses;
        Step(1, dt);
    }
    // Three frames without new input: a press seen twice would push the count above the 7 made in
    // the loop.
    Step(3, 0.02);
    EXPECT_EQ(counter->frameDowns, presses);
}

}  // namespace
