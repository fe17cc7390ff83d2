/*
 * Runs six kinds of on-screen control through one rule of ownership for an axis name. Each is
 * enabled once with "Horizontal" already registered and once without, then disabled, and the name
 * must remain just in the first case.
 */
#include "input/axis_touch_button.h"
#include "input/control_button_manager.h"
#include "input/joy_pad.h"
#include "input/joystick.h"
#include "input/touch_pad.h"
#include "input/wheel.h"
#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

class SharedAxesTest : public engine::testing::EngineTest {};

// "Horizontal" registered first (as the desktop controls do) is written by the control and
// outlives it; registered by the control itself, it goes with it.
TEST_F(SharedAxesTest, AControlWritesANameRegisteredBeforeItAndLeavesItInPlace) {
    const struct {
        const char* kind;
        std::function<void(GameObject*)> add;
    } cases[] = {
        {"Joystick", [](GameObject* o) { o->AddComponent<Joystick>(); }},
        {"JoyPad", [](GameObject* o) { o->AddComponent<JoyPad>(); }},
        {"TouchPad", [](GameObject* o) { o->AddComponent<TouchPad>(); }},
        {"Wheel", [](GameObject* o) { o->AddComponent<Wheel>(); }},
        {"AxisTouchButton", [](GameObject* o) { o->AddComponent<AxisTouchButton>(); }},
        {"ControlButtonManager", [](GameObject* o) { o->AddComponent<ControlButtonManager>()->AxisName = "Horizontal"; }},
    };
    LogCapture log;
    for (const auto& c : cases) {
        for (bool registeredBefore : {true, false}) {
            if (registeredBefore) VirtualInput::RegisterAxis("Horizontal");
            GameObject* object = GameObject::Create(c.kind);
            // Enabling is what registers the axis, so the control is added inactive;
            // ControlButtonManager gets its AxisName in that time, the others use the names they
            // start with.
            object->SetActive(false);
            c.add(object);
            object->SetActive(true);
            EXPECT_TRUE(VirtualInput::AxisExists("Horizontal")) << c.kind;
            object->SetActive(false);
            EXPECT_EQ(VirtualInput::AxisExists("Horizontal"), registeredBefore) << c.kind;
            // Clears the name for the next round. In the second case it is already gone, and
            // removing it again must not log an error.
            VirtualInput::UnregisterAxis("Horizontal");
            Destroy(object);
            Step();
        }
    }
    // Meeting a name that is already registered is a normal case, not an error.
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace
