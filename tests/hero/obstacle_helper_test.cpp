#include "hero/obstacle_helper.h"
#include "platform/allocations.h"
#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace engine;
using Game::Character::CharacterController::Obstacle;
using Game::Character::CharacterController::ObstacleHelper;
using Game::Character::CharacterController::ObstacleType;

namespace {

// Feet at the origin, looking along +z, on a ground at y = 0; what stands ahead is built per case.
class ObstacleHelperTest : public engine::testing::EngineTest {
protected:
    static constexpr int kGroundLayer = 8;    // "Terrain"
    static constexpr int kObstacleLayer = 9;  // "SimpleStaticObject"
    static constexpr int kMask = 1 << kObstacleLayer;
    // The face of every block stands this far ahead of the feet.
    static constexpr float kFaceZ = 1.5f;

    ObstacleHelperTest() {
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(kGroundLayer);
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    }

    // A block 2 deep whose face is at kFaceZ and whose top is `height` above the ground.
    GameObject* Block(float height, int layer = kObstacleLayer) {
        GameObject* block = GameObject::Create("Block");
        block->SetLayer(layer);
        block->transform()->SetPosition({0, height * 0.5f, kFaceZ + 1});
        block->AddComponent<BoxCollider>()->SetSize({4, height, 2});
        made.push_back(block);
        return block;
    }

    // A floor above the block from `clearance` over its top up to y = 6, thick enough to hold
    // the start of the downward ray (a ray does not report what it starts in); a trigger when asked.
    void Ceiling(float top, float clearance, bool trigger) {
        constexpr float kRoof = 6;
        const float bottom = top + clearance;
        GameObject* slab = GameObject::Create("Ceiling");
        slab->transform()->SetPosition({0, (bottom + kRoof) * 0.5f, kFaceZ + 1});
        auto* box = slab->AddComponent<BoxCollider>();
        box->SetSize({4, kRoof - bottom, 2});
        box->SetIsTrigger(trigger);
        made.push_back(slab);
    }

    // Takes away what the last case built.
    void Clear() {
        for (GameObject* object : made) Destroy(object);
        made.clear();
        Step(1);
    }

    static Obstacle Look(float maxDistance = 3) {
        return ObstacleHelper::FindObstacle(Vector3::zero, Vector3::forward, maxDistance, 3, kMask);
    }

    std::vector<GameObject*> made;

    static void ExpectEmpty(const Obstacle& o) {
        EXPECT_EQ(o.Type, ObstacleType::None);
        EXPECT_EQ(o.WallPoint, Vector3::zero);
        EXPECT_EQ(o.WallNormal, Vector3::zero);
        EXPECT_FLOAT_EQ(o.Height, 0);
        EXPECT_FLOAT_EQ(o.Distance, 0);
    }
};

TEST_F(ObstacleHelperTest, ALedgeIsMeasuredAndTypedByItsHeightAndHeadroom) {
    struct Case {
        const char* what;
        float top;
        std::optional<float> ceiling;  // clearance of a slab above the top
        bool triggerCeiling;
        ObstacleType expected;
    };
    const std::vector<Case> cases = {
        {"0.9 is low", 0.9f, std::nullopt, false, ObstacleType::ObstacleLow},
        {"1.2 is medium", 1.2f, std::nullopt, false, ObstacleType::ObstacleMedium},
        {"2.5 is high", 2.5f, std::nullopt, false, ObstacleType::ObstacleHigh},
        {"2.1 of headroom is enough", 0.9f, 2.1f, false, ObstacleType::ObstacleLow},
        {"1.5 of headroom is not", 0.9f, 1.5f, false, ObstacleType::None},
        {"a trigger above is no ceiling", 0.9f, 1.5f, true, ObstacleType::ObstacleLow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block(c.top);
        if (c.ceiling) Ceiling(c.top, *c.ceiling, c.triggerCeiling);
        const Obstacle o = Look();
        EXPECT_EQ(o.Type, c.expected);
        // The face, and the top a little behind it, whatever the type.
        EXPECT_NEAR(o.Distance, kFaceZ, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(o.WallNormal, Vector3::back), 0, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(o.WallPoint, {0, c.top, kFaceZ + 0.25f}), 0, 1e-3f);
        // The downward ray starts 3 above the face ray, which runs 0.5 above the feet.
        EXPECT_NEAR(o.Height, 3.5f - c.top, 1e-3f);
        Clear();
    }
}

TEST_F(ObstacleHelperTest, NothingToVaultGivesAnEmptyObstacle) {
    struct Case {
        const char* what;
        float top;
        float tilt;  // leans the block's face back by turning it about x
        int layer;
        float maxDistance;
    };
    const std::vector<Case> cases = {
        {"below the forward ray", 0.4f, 0, kObstacleLayer, 3},
        {"taller than the downward ray reaches", 3.6f, 0, kObstacleLayer, 3},
        {"not on the mask", 0.9f, 0, kGroundLayer, 3},
        {"beyond the reach", 0.9f, 0, kObstacleLayer, 1.4f},
        // A face leaning back 12 degrees has dot(normal, up) = sin 12 ≈ 0.21: a slope.
        {"a slope", 1.2f, 12, kObstacleLayer, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* block = Block(c.top, c.layer);
        if (c.tilt != 0) block->transform()->SetRotation(Quaternion::Euler(c.tilt, 0, 0));
        ExpectEmpty(Look(c.maxDistance));
        Clear();
    }
    // Leaning back a little less, the same block is a face again.
    GameObject* block = Block(1.2f);
    block->transform()->SetRotation(Quaternion::Euler(10, 0, 0));
    EXPECT_NE(Look().Type, ObstacleType::None);
}

TEST_F(ObstacleHelperTest, TheTypeFollowsTheHeightAboveTheGroundPoint) {
    struct Case {
        float height;
        ObstacleType expected;
    };
    const Vector3 ground{5, 2, 5};
    for (const Case& c : {Case{0.0f, ObstacleType::ObstacleLow}, Case{0.99f, ObstacleType::ObstacleLow},
                          Case{1.0f, ObstacleType::ObstacleMedium}, Case{1.49f, ObstacleType::ObstacleMedium},
                          Case{1.5f, ObstacleType::ObstacleHigh}, Case{2.99f, ObstacleType::ObstacleHigh},
                          Case{3.0f, ObstacleType::None}}) {
        EXPECT_EQ(ObstacleHelper::GetType(ground, ground + Vector3::up * c.height), c.expected) << c.height;
    }
}

TEST_F(ObstacleHelperTest, ALookAheadAllocatesNothing) {
    Block(0.9f);
    Look();  // the physics world's scratch grows once
    const std::uint64_t before = AllocationCount();
    for (int i = 0; i < 10; ++i) Look();
    EXPECT_EQ(AllocationCount() - before, 0u);
}

}  // namespace
