/*
 * Checks that Controls answers by name from the VirtualInput registry: a name nobody registered
 * reads as 0 or false, and a registered one gives back what was written. Each press or release is
 * followed by one Step before its edge is read through GetButtonDown or GetButtonUp.
 */
#include "input/controls.h"

#include "platform/input.h"
#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

using engine::VirtualInput;

namespace {

class ControlsTest : public engine::testing::EngineTest {};

TEST_F(ControlsTest, ReadsTheRegistryByNameAndNothingForNamesNoControlWrites) {
    EXPECT_EQ(Controls::GetAxis("Lean"), 0.0f);
    EXPECT_FALSE(Controls::GetButton("SuperKick"));
    VirtualInput::RegisterAxis("Vertical_Heli");
    VirtualInput::RegisterButton("SuperKick");
    VirtualInput::SetAxis("Vertical_Heli", -0.5f);
    VirtualInput::PressButton("SuperKick");
    Step();
    EXPECT_EQ(Controls::GetAxis("Vertical_Heli"), -0.5f);
    EXPECT_TRUE(Controls::GetButton("SuperKick"));
    EXPECT_TRUE(Controls::GetButtonDown("SuperKick"));
    VirtualInput::ReleaseButton("SuperKick");
    Step();
    EXPECT_FALSE(Controls::GetButton("SuperKick"));
    EXPECT_TRUE(Controls::GetButtonUp("SuperKick"));
}

}  // namespace
