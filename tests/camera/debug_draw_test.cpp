/*
 * Checks the pool of debug spheres, which are shown for a number of frames and then hidden for
 * reuse, and the helper that switches colliders below an object. Tests ask the shared instance for
 * spheres, step frames to run down their timers, and inspect its records and their scene objects.
 * A record may have no object yet, so the counts test for that first.
 */
#include "camera/debug.h"
#include "camera/debug_draw.h"

#include "platform/physics.h"
#include "platform/render.h"
#include "tests/platform/engine_test_support.h"
#include "tests/platform/math_near.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Exact comparison is enough because the colours are expected back as they were given, not as
// results of a calculation.
bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class DebugDrawTest : public engine::testing::EngineTest {
protected:
    // Enabled is static and outlives a test, so one that stops early with it off would otherwise
    // affect the next.
    void TearDown() override { DebugDraw::Enabled = true; }

    // Fills every record with a sphere shown for 10 + i frames.
    void FillAll(DebugDraw* draw) {
        // Every timer is different, so there is no tie over which sphere expires first.
        for (int i = 0; i < DebugDraw::MaxObjects; ++i) draw->Sphere({static_cast<float>(i), 0, 0}, 1, Color::red, 10 + i);
    }

    static int Shown(const DebugDraw* draw) {
        int count = 0;
        for (const auto& record : draw->objects()) count += record.obj && record.obj->activeSelf();
        return count;
    }
};

TEST_F(DebugDrawTest, ASphereShowsForItsFramesThenHides) {
    DebugDraw* draw = DebugDraw::Instance();
    EXPECT_EQ(draw->transform()->parent()->gameObject()->name(), "GameCamera");
    draw->Sphere({1, 2, 3}, 0.5f, Color::green, 2);
    GameObject* sphere = draw->objects().back().obj.Get();  // the last empty record is taken
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(Near(sphere->transform()->position(), {1, 2, 3}));
    EXPECT_TRUE(Near(sphere->transform()->localScale(), {0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(SameColor(sphere->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color::green));
    Step(2);  // 1, then 0 frames left
    EXPECT_TRUE(sphere->activeSelf());
    Step(1);
    // A sphere asked to show for 2 frames is still visible with 0 left and hides on the third
    // step.
    EXPECT_FALSE(sphere->activeSelf());

    // A hidden sphere is reused before another is made, with its new place and colour.
    draw->Sphere({5, 0, 0}, 2, Color::blue, 4);
    EXPECT_TRUE(sphere->activeSelf());
    EXPECT_TRUE(Near(sphere->transform()->position(), {5, 0, 0}));
    EXPECT_TRUE(SameColor(sphere->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color::blue));
    EXPECT_EQ(sphere->GetComponent<Collider>(), nullptr);
    int made = 0;
    for (const auto& record : draw->objects()) made += static_cast<bool>(record.obj);
    // Both requests were served by a single object, so the second one did not fill another record.
    EXPECT_EQ(made, 1);
}

TEST_F(DebugDrawTest, The21stSphereMovesTheOneClosestToExpiry) {
    DebugDraw* draw = DebugDraw::Instance();
    FillAll(draw);
    Step(1);
    ASSERT_EQ(Shown(draw), DebugDraw::MaxObjects);
    draw->Sphere({0, 50, 0}, 1, Color::white, 100);
    EXPECT_EQ(Shown(draw), DebugDraw::MaxObjects);
    int moved = 0;
    for (const auto& record : draw->objects()) {
        // No frame has passed since the new request, so its timer still reads 100 and identifies
        // the record that took it.
        if (record.timer == 100) {
            ++moved;
            EXPECT_TRUE(Near(record.obj->transform()->position(), {0, 50, 0}));
        }
    }
    EXPECT_EQ(moved, 1);
    // The sphere that had 10 frames (9 left) is the one that moved.
    for (const auto& record : draw->objects()) EXPECT_NE(record.timer, 9);
}

TEST_F(DebugDrawTest, DisablingHidesEverySphereAndEnablingShowsThemAgain) {
    DebugDraw* draw = DebugDraw::Instance();
    draw->Sphere({}, 1, Color::red, 50);
    GameObject* sphere = draw->objects().back().obj.Get();
    DebugDraw::Enabled = false;
    // One step is needed because the switch is applied during a frame. The sphere's 50 frames
    // outlast both steps, so expiry cannot be what hides it.
    Step(1);
    EXPECT_FALSE(sphere->activeInHierarchy());
    // The drawing component itself has to stay active while its spheres are hidden.
    EXPECT_TRUE(draw->isActiveAndEnabled());
    DebugDraw::Enabled = true;
    Step(1);
    EXPECT_TRUE(sphere->activeInHierarchy());
}

// Covers a collider on the object itself and one on a child, in both directions; the closing call
// with a null object only has to return.
TEST_F(DebugDrawTest, EnableColliderSwitchesEveryColliderBelowTheObject) {
    GameObject* root = GameObject::Create("Root");
    auto* own = root->AddComponent<BoxCollider>();
    auto* child = GameObject::Create("Child", root->transform())->AddComponent<SphereCollider>();
    ::Debug::EnableCollider(root, false);
    EXPECT_FALSE(own->enabled());
    EXPECT_FALSE(child->enabled());
    ::Debug::EnableCollider(root, true);
    EXPECT_TRUE(own->enabled());
    EXPECT_TRUE(child->enabled());
    ::Debug::EnableCollider(nullptr, false);
}

}  // namespace
