#include "hero/dont_go_through_things.h"
#include "hero/dont_go_trow_building.h"
#include "hero/hero_body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace engine;
using hero_testing::HeroBodyTest;

namespace {

constexpr int kTerrain = 8;
constexpr int kStatic = 9;  // roofs and floors that are not the ground the hero may stand on
constexpr int kTriggers = 20;

// One step of the walk away from the hero: a whole distance of 5 to 9 and a part of a full turn.
struct Walk {
    int distance;
    float turn;
};

// Plays the walk's steps back as the random words that draw them, the last step repeated.
class ScriptedWalk : public RandomGenerator {
public:
    explicit ScriptedWalk(const std::vector<Walk>& steps) {
        for (const Walk& step : steps) {
            words.push_back(static_cast<std::uint32_t>(step.distance - 5));
            words.push_back(static_cast<std::uint32_t>(std::lround(step.turn * 8388607.0)));
        }
    }
    std::uint32_t NextUInt() override {
        const std::uint32_t word = words[next++];
        if (next == words.size()) next -= 2;
        return word;
    }

private:
    std::vector<std::uint32_t> words;
    std::size_t next = 0;
};

// A solid box from x0 to x1 along x, 20 wide in z, with its top at `top`.
GameObject* Slab(const char* name, int layer, float x0, float x1, float top) {
    GameObject* slab = GameObject::Create(name);
    slab->SetLayer(layer);
    slab->transform()->SetPosition({(x0 + x1) / 2.0f, top - 0.5f, 0.0f});
    slab->AddComponent<BoxCollider>()->SetSize({x1 - x0, 1.0f, 20.0f});
    return slab;
}

// A keep-out volume of half-size `half` around `centre`.
DontGoTrowBuilding* KeepOut(Vector3 centre, Vector3 half) {
    GameObject* volume = GameObject::Create("KeepOut");
    volume->SetLayer(kTriggers);
    volume->transform()->SetPosition(centre);
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetSize(half * 2.0f);
    box->SetIsTrigger(true);
    return volume->AddComponent<DontGoTrowBuilding>();
}

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.z, expected.z, 0.01f);
}

class DontGoTrowBuildingTest : public HeroBodyTest {};

// The hero at (0, 1, 0) gets into a volume around it; where it is put depends on the ground the
// walk's casts find. Each stop is the one before plus a step, the casts start 10 above the hero.
TEST_F(DontGoTrowBuildingTest, TheHeroIsPutOnTheGroundTheWalkFinds) {
    const Vector3 start{0.0f, 1.0f, 0.0f};
    struct Case {
        const char* name;
        std::string tag;
        std::vector<Walk> walk;
        void (*scene)();
        Vector3 expected;
    };
    const auto terrain = [] { Slab("Terrain", kTerrain, -20.0f, 20.0f, 0.0f); };
    const Case cases[] = {
        {"the first stop, 9 along x", "Player", {{9, 0.0f}}, terrain, {9.0f, 1.0f, 0.0f}},
        {"the first stop, 5 along z", "Player", {{5, 0.25f}}, terrain, {0.0f, 1.0f, 5.0f}},
        {"the first stop, 7 back along x", "Player", {{7, 0.5f}}, terrain, {-7.0f, 1.0f, 0.0f}},
        {"over a roof, then on the ground beyond it", "Player", {{5, 0.0f}},
         [] {
             Slab("Terrain", kTerrain, -20.0f, 20.0f, 0.0f);
             Slab("Roof", kStatic, -7.0f, 7.0f, 10.5f);
         },
         {10.0f, 1.0f, 0.0f}},
        {"a canopy above where the casts start", "Player", {{5, 0.0f}},
         [] {
             Slab("Terrain", kTerrain, -20.0f, 20.0f, 0.0f);
             Slab("Canopy", kStatic, -20.0f, 20.0f, 12.0f);
         },
         {5.0f, 1.0f, 0.0f}},
        {"over a floor that is never the ground: the last of 131 stops", "Player", {{5, 0.0f}},
         [] { Slab("Floor", kStatic, -10.0f, 700.0f, 0.0f); }, {655.0f, 1.0f, 0.0f}},
        {"a stop with nothing under it", "Player", {{5, 0.0f}}, [] { Slab("Floor", kStatic, -10.0f, 12.0f, 0.0f); },
         start},
        {"not the hero", "Untagged", {{9, 0.0f}}, terrain, start},
        {"a robot", "Robot", {{9, 0.0f}}, terrain, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.scene();
        GameObject* hero = GameObject::Create("Hero");
        hero->SetTag(c.tag);
        hero->transform()->SetPosition(start);
        auto* capsule = hero->AddComponent<CapsuleCollider>();
        DontGoTrowBuilding* keepOut = KeepOut(start, {3.0f, 3.0f, 3.0f});
        ScriptedWalk walk(c.walk);
        Random::ScopedGenerator scoped(walk);
        physics_testing::SendTrigger(*keepOut, physics_testing::Phase::Enter, capsule);
        ExpectNear(hero->transform()->position(), c.expected);
        ClearScene();
    }
}

// A hero that flies into a walled building is put outside; the anti-tunnelling guard, told of
// the move, does not take it for a pass through the wall and put the hero back inside.
TEST_F(DontGoTrowBuildingTest, TheGuardLeavesTheHeroOutside) {
    constexpr float kWallX = 3.0f;
    Build();
    body->SetTag("Player");
    auto* guard = body->AddComponent<DontGoThroughThings>();
    for (const float x : {-kWallX, kWallX}) {
        GameObject* wall = GameObject::Create("Wall");
        wall->SetLayer(kStatic);
        wall->transform()->SetPosition({x, 10.0f, 0.0f});
        wall->AddComponent<BoxCollider>()->SetSize({0.2f, 20.0f, 2.0f * kWallX});
    }
    rbody->SetPosition({-8.0f, 5.0f, 0.0f});
    body->transform()->SetPosition({-8.0f, 5.0f, 0.0f});
    rbody->SetVelocity({0.0f, 5.0f, 0.0f});
    Step(1);
    ASSERT_FALSE(controller->AnimOnGround());
    KeepOut({0.0f, 10.0f, 0.0f}, {kWallX - 0.2f, 10.0f, kWallX - 0.2f});
    ScriptedWalk walk({{6, 0.0f}});
    Random::ScopedGenerator scoped(walk);
    // Into the volume between the walls (the guard told, so this move is not the one under test).
    const Vector3 inside{0.0f, 5.0f, 0.0f};
    guard->SetPrevPostion(inside);
    rbody->SetPosition(inside);
    body->transform()->SetPosition(inside);
    Step(1);
    ASSERT_NEAR(body->transform()->position().x, 6.0f, 0.5f) << "put out on the first step inside";
    Step(10);
    EXPECT_GT(body->transform()->position().x, kWallX);
    EXPECT_EQ(guard->Corrections(), 0);
}

}  // namespace
