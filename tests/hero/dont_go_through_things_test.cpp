#include "hero/dont_go_through_things.h"
#include "hero/hero_body.h"
#include "platform/allocations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace engine;
using hero_testing::HeroBodyTest;

namespace {

// Counts the trigger enters its object receives, and from which collider.
class TriggerCounter : public Behaviour {
public:
    static void Describe(TypeBuilder<TriggerCounter>&) {}
    void OnTriggerEnter(Collider* other) override {
        ++enters;
        last = other;
    }
    int enters = 0;
    Collider* last = nullptr;
};

// Turns its object a little every step, as a component stepping after the guard may.
class Turner : public Behaviour {
public:
    static void Describe(TypeBuilder<Turner>&) {}
    void FixedUpdate() override { transform()->Rotate({0.0f, 1.0f, 0.0f}); }
};

}  // namespace

ENGINE_TYPE(TriggerCounter, Behaviour)
ENGINE_TYPE(Turner, Behaviour)

namespace {

// The body (capsule radius 0.3, feet at its position) high above a switched-off ground, so it
// is in the air; thin things across its way along +x.
class DontGoThroughThingsTest : public HeroBodyTest {
protected:
    static constexpr float kHeight = 20.0f;
    static constexpr float kWallX = 3.0f;
    // 90% of the capsule's radius, its smallest half-size.
    static constexpr float kGap = 0.27f;

    void BuildInTheAir() {
        Build();
        ground->SetActive(false);
        body->transform()->SetPosition({0.0f, kHeight, 0.0f});
        guard = body->AddComponent<DontGoThroughThings>();
        Step(1);
    }

    // A thin solid panel across the x axis, standing alone or as the child of a body whose own
    // object has no collider.
    GameObject* MakePanel(float x, bool onABody, bool trigger = false) {
        GameObject* root = GameObject::Create(onABody ? "Car" : "Wall");
        root->transform()->SetPosition({x, kHeight, 0.0f});
        GameObject* panel = root;
        if (onABody) {
            root->AddComponent<Rigidbody>()->SetIsKinematic(true);
            panel = GameObject::Create("Door", root->transform());
            panel->transform()->SetLocalPosition(Vector3::zero);
        }
        auto* box = panel->AddComponent<BoxCollider>();
        box->SetSize({0.1f, 20.0f, 20.0f});
        box->SetIsTrigger(trigger);
        return panel;
    }


    DontGoThroughThings* guard = nullptr;
};

// A move of 2 units a step passes a 0.1-unit panel unguarded; the guard puts the body back in
// front of it at the speed left after a hit, whether the panel stands alone or belongs to a body,
// and also when a component after the guard turns the body in the same step.
TEST_F(DontGoThroughThingsTest, GuardStopsAFastMoveAtAThinPanel) {
    struct Case {
        const char* name;
        bool guarded;
        bool onABody;
        bool turned;
    };
    for (const Case& c : {Case{"unguarded", false, false, false}, Case{"wall", true, false, false},
                          Case{"car door", true, true, false}, Case{"turned after the guard", true, false, true}}) {
        SCOPED_TRACE(c.name);
        BuildInTheAir();
        if (c.turned) body->AddComponent<Turner>();
        guard->SetEnabled(c.guarded);
        MakePanel(kWallX, c.onABody);
        rbody->SetVelocity({100.0f, 0.0f, 0.0f});
        Step(3);
        if (!c.guarded) {
            EXPECT_GT(rbody->position().x, kWallX);
        } else {
            EXPECT_LT(rbody->position().x, kWallX - 0.05f);
            EXPECT_GT(rbody->position().x, kWallX - 0.05f - 0.3f - kGap);
            EXPECT_LE(rbody->velocity().magnitude(), 5.0f + 0.2f) << "5 after the hit, then one step of gravity";
            Step(20);
            EXPECT_LT(rbody->position().x, kWallX);
        }
        ClearScene();
    }
}

// Falling fast enough that the tracked point, a unit above the feet, passes a thin roof within
// one step: the body ends above it, the gap 90% of its smallest half-size, at speed 5. The
// correction keeps the tracked point's height, which is what lifts the body onto the roof.
// (Slower, the body's own contact with the roof catches it first.)
TEST_F(DontGoThroughThingsTest, AFastFallEndsAboveAThinRoof) {
    BuildInTheAir();
    GameObject* roof = GameObject::Create("Roof");
    roof->transform()->SetPosition({0.0f, kHeight - 5.0f, 0.0f});
    roof->AddComponent<BoxCollider>()->SetSize({20.0f, 0.1f, 20.0f});
    const float roofTop = kHeight - 5.0f + 0.05f;
    rbody->SetVelocity({0.0f, -100.0f, 0.0f});
    bool corrected = false;
    for (int i = 0; i < 20 && !corrected; ++i) {
        Step(1);
        corrected = rbody->velocity().magnitude() < 6.0f;
    }
    ASSERT_TRUE(corrected);
    // Placed at the gap, then one step at speed 5 and gravity.
    EXPECT_NEAR(rbody->position().y, roofTop + kGap - 0.1f, 0.02f);
    Step(30);
    EXPECT_GT(rbody->position().y, roofTop - 0.05f);
}

// A relocation the guard was told about is never undone; one it was not told about is a pass
// through while in the air, not on the ground, and not after the guard was off 0.3 s or more.
TEST_F(DontGoThroughThingsTest, RelocationsAcrossAWall) {
    struct Case {
        const char* name;
        bool told;
        bool onTheGround;
        int stepsOff;
        bool putBack;
    };
    for (const Case& c : {Case{"told first", true, false, 0, false}, Case{"not told", false, false, 0, true},
                          Case{"on the ground", false, true, 0, false}, Case{"guard off 0.2 s", false, false, 10, true},
                          Case{"guard off 0.3 s", false, false, 15, false}}) {
        SCOPED_TRACE(c.name);
        Build();
        guard = body->AddComponent<DontGoThroughThings>();
        const float height = c.onTheGround ? 0.0f : kHeight;
        if (c.onTheGround) {
            Settle();
            ASSERT_TRUE(controller->AnimOnGround());
        } else {
            ground->SetActive(false);
            body->transform()->SetPosition({0.0f, height, 0.0f});
            Step(1);
        }
        GameObject* wall = MakePanel(kWallX, false);
        wall->transform()->SetPosition({kWallX, height, 0.0f});
        if (c.stepsOff > 0) {
            guard->SetEnabled(false);
            Step(c.stepsOff - 1);
        }
        const Vector3 target{2.0f * kWallX, rbody->position().y, 0.0f};
        if (c.told) guard->SetPrevPostion(target);
        body->transform()->SetPosition(target);
        guard->SetEnabled(true);
        Step(1);
        if (c.putBack) {
            EXPECT_LT(rbody->position().x, kWallX);
        } else {
            EXPECT_GT(rbody->position().x, kWallX);
        }
        ClearScene();
    }
}

// The position announced is the body's: the tracked point a unit above it follows, so the step
// after sees no move. A plate at hand height that the body's layer passes through shows any
// phantom move from the feet to the tracked point.
TEST_F(DontGoThroughThingsTest, NoPhantomMoveAfterAnnouncedRelocation) {
    BuildInTheAir();
    constexpr int kPlateLayer = 21;
    Physics::IgnoreLayerCollision(body->layer(), kPlateLayer);
    const Vector3 target{20.0f, kHeight, 0.0f};
    GameObject* plate = GameObject::Create("Plate");
    plate->SetLayer(kPlateLayer);
    plate->transform()->SetPosition(target + Vector3{0.0f, 0.5f, 0.0f});
    plate->AddComponent<BoxCollider>()->SetSize({4.0f, 0.1f, 4.0f});
    rbody->SetVelocity({0.0f, 20.0f, 0.0f});
    guard->SetPrevPostion(target);
    body->transform()->SetPosition(target);
    Step(1);
    EXPECT_GT(rbody->velocity().y, 15.0f) << "not slowed to the speed after a hit";
    EXPECT_GT(rbody->position().y, target.y);
    Physics::IgnoreLayerCollision(body->layer(), kPlateLayer, false);
}

// The body's own colliders on the path (a solid back plate, a trigger sensor behind it) neither
// stop it nor hear a trigger message.
TEST_F(DontGoThroughThingsTest, OwnCollidersAreNotHits) {
    BuildInTheAir();
    GameObject* back = GameObject::Create("BackPlate", body->transform());
    back->transform()->SetLocalPosition({-1.0f, 1.0f, 0.0f});
    back->AddComponent<BoxCollider>()->SetSize({0.1f, 1.0f, 1.0f});
    GameObject* sensor = GameObject::Create("Sensor", body->transform());
    sensor->transform()->SetLocalPosition({-0.5f, 1.0f, 0.0f});
    auto* sensorBox = sensor->AddComponent<BoxCollider>();
    sensorBox->SetSize({0.1f, 1.0f, 1.0f});
    sensorBox->SetIsTrigger(true);
    auto* counter = sensor->AddComponent<TriggerCounter>();
    rbody->SetVelocity({100.0f, 0.0f, 0.0f});
    Step(3);
    EXPECT_GT(rbody->velocity().x, 50.0f);
    EXPECT_EQ(counter->enters, 0);
}

// A trigger crossed within one step hears the body's collider enter, on the collider's own
// object also when it belongs to a body; the body keeps its speed.
TEST_F(DontGoThroughThingsTest, ACrossedTriggerHearsTheBody) {
    for (bool onABody : {false, true}) {
        SCOPED_TRACE(onABody ? "on a body" : "alone");
        BuildInTheAir();
        GameObject* panel = MakePanel(kWallX, onABody, true);
        auto* counter = panel->AddComponent<TriggerCounter>();
        rbody->SetVelocity({100.0f, 0.0f, 0.0f});
        Step(3);
        EXPECT_EQ(counter->enters, 1);
        EXPECT_EQ(counter->last, body->GetComponent<Collider>());
        EXPECT_GT(rbody->velocity().x, 50.0f);
        ClearScene();
    }
}

// The guard's step, across a trigger and then through a wall, allocates nothing once the
// world's first cast has sized its scratch.
TEST_F(DontGoThroughThingsTest, AStepAllocatesNothing) {
    BuildInTheAir();
    MakePanel(kWallX, false);
    auto* counter = MakePanel(kWallX - 1.0f, false, true)->AddComponent<TriggerCounter>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "warm-up" : "measured");
        rbody->SetPosition({0.0f, kHeight, 0.0f});
        guard->SetPrevPostion(rbody->position());
        for (const float x : {kWallX - 0.5f, kWallX + 1.0f}) {
            rbody->SetPosition({x, kHeight, 0.0f});
            const std::uint64_t before = AllocationCount();
            guard->FixedUpdate();
            if (round == 1) {
                EXPECT_EQ(AllocationCount() - before, 0u) << x;
            }
        }
        EXPECT_LT(rbody->position().x, kWallX);
    }
    EXPECT_EQ(counter->enters, 2);
}

}  // namespace
