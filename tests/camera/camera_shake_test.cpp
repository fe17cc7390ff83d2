/*
 * Checks how a rig shakes by a named configuration, comes back to rest and reports the end through
 * a callback. The fixture gives the rig a resting place away from the origin, so a return to zero
 * would not pass for a return to rest. Tests start shakes, step frames and compare the local
 * position with that place.
 */
#include "camera/camera_shake.h"

#include "platform/engine_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// A rig resting at (1, 2, 3) with a short and a long configuration.
class CameraShakeTest : public engine::testing::EngineTest {
protected:
    CameraShakeTest() {
        GameObject* rig = GameObject::Create("Rig");
        rig->transform()->SetLocalPosition(kRest);
        shake = rig->AddComponent<CameraShake>();
        shake->shakeConfigs = {{"Grounded", 0.2f, 0.3f}, {"Slam Skill", 0.5f, 1.0f}};
        Step();
    }

    Vector3 Offset() const { return shake->transform()->localPosition() - kRest; }

    const Vector3 kRest{1, 2, 3};
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, AShakeStaysWithinItsMagnitudeOnXAndYThenRestsAndCallsBack) {
    int calls = 0;
    shake->Shake("Slam Skill", [&] { ++calls; });
    bool moved = false;
    for (int frame = 0; frame < 45; ++frame) {
        // The offset is read before the step, so the first round checks the position as Shake()
        // left it.
        const Vector3 offset = Offset();
        EXPECT_LE(std::fabs(offset.x), 0.5f);
        EXPECT_LE(std::fabs(offset.y), 0.5f);
        EXPECT_FLOAT_EQ(offset.z, 0);
        // A rig that never moved would also pass the limits above, so at least one real offset is
        // required.
        moved = moved || offset != Vector3::zero;
        Step();
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(calls, 0);
    Step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shake->transform()->localPosition(), kRest);
    EXPECT_FALSE(shake->IsShaking());
}

TEST_F(CameraShakeTest, AnUnknownShakeCallsBackAtOnceAndLeavesTheRigStill) {
    int calls = 0;
    shake->Shake("Earthquake", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shake->transform()->localPosition(), kRest);
}

// A landing during the slam's shake must not lose the slam's callback, nor move the rest.
TEST_F(CameraShakeTest, ANewShakeEndsTheRunningOneWithItsCallbackAndKeepsTheFirstRest) {
    std::vector<const char*> calls;
    shake->Shake("Slam Skill", [&] { calls.push_back("slam"); });
    Step(5);
    shake->Shake("Grounded", [&] { calls.push_back("landing"); });
    // The slam's callback has run inside the second Shake() call, before another frame.
    EXPECT_EQ(calls, std::vector<const char*>{"slam"});
    Step(30);
    EXPECT_EQ(calls, (std::vector<const char*>{"slam", "landing"}));
    // Had the second shake taken the displaced position as its rest, the rig would end away from
    // kRest.
    EXPECT_EQ(shake->transform()->localPosition(), kRest);
}

TEST_F(CameraShakeTest, TheLastRigToWakeShakes) {
    auto* second = GameObject::Create("Rig2")->AddComponent<CameraShake>();
    EXPECT_EQ(CameraShake::instance(), second);
}

}  // namespace
