#include "input/controls.h"

#include "input/virtual_input.h"
#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

namespace {

class ControlsTest : public engine::testing::EngineTest {};

TEST_F(ControlsTest, ReadsTheRegistryByName) {
    EXPECT_EQ(Controls::GetAxis("Lean"), 0.0f);
    EXPECT_FALSE(Controls::GetButton("SuperKick"));
    VirtualInput::Current().SetAxis("Vertical_Heli", -0.5f);
    VirtualInput::Current().SetButtonDown("SuperKick");
    Step();
    EXPECT_EQ(Controls::GetAxis("Vertical_Heli"), -0.5f);
    EXPECT_TRUE(Controls::GetButton("SuperKick"));
    EXPECT_TRUE(Controls::GetButtonDown("SuperKick"));
    VirtualInput::Current().SetButtonUp("SuperKick");
    Step();
    EXPECT_FALSE(Controls::GetButton("SuperKick"));
    EXPECT_TRUE(Controls::GetButtonUp("SuperKick"));
}

}  // namespace
