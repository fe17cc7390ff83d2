/*
 * Checks a static prop that gains a rigid body when something hits it hard enough or when it is
 * pushed directly. The fixture hangs one bench under a sector object and turns gravity off, so
 * movement comes from the impulses a test applies. Some tests send a made-up contact message to
 * control the exact impulse, while one lets a ball really collide. The later tests follow the
 * loose prop: its speed limit, and what happens to it when the sector or the prop itself is
 * switched off.
 */
#include "core/pseudo_dynamic_object.h"

#include "platform/engine_test_support.h"
#include "platform/physics.h"

#include <vector>

using namespace engine;
using Game::GlobalComponent::PseudoDynamicObject;

namespace {

class PseudoDynamicObjectTest : public engine::testing::EngineTest {
protected:
    PseudoDynamicObjectTest() {
        Physics::SetGravity(Vector3::zero);
        sector = GameObject::Create("Sector");
        GameObject* bench = GameObject::Create("Bench", sector->transform());
        bench->transform()->SetPositionAndRotation({4, 0, 0}, Quaternion::Euler(0, 30, 0));
        bench->AddComponent<BoxCollider>();
        prop = bench->AddComponent<PseudoDynamicObject>();
    }

    // A contact message from a body with that impulse, as a step would send it.
    void HitWith(Rigidbody* hitter, float impulse, Vector3 relativeVelocity = Vector3::zero) {
        Collision hit;
        hit.collider = hitter ? hitter->GetComponent<Collider>() : nullptr;
        hit.rigidbody = hitter;
        hit.impulse = Vector3(-impulse, 0, 0);
        hit.relativeVelocity = relativeVelocity;
        physics_testing::SendCollision(*prop, physics_testing::Phase::Enter, hit);
    }

    Rigidbody* Ball(Vector3 at, float mass) {
        GameObject* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition(at);
        ball->AddComponent<SphereCollider>();
        auto* body = ball->AddComponent<Rigidbody>();
        body->SetMass(mass);
        return body;
    }

    // Counts the components instead of asking for one, so that a body added twice would be
    // noticed.
    int Bodies() const { return static_cast<int>(prop->gameObject()->GetComponents<Rigidbody>().size()); }

    GameObject* sector = nullptr;
    PseudoDynamicObject* prop = nullptr;
};

TEST_F(PseudoDynamicObjectTest, OnlyAHardEnoughHitByABodyKnocksThePropLoose) {
    struct Case {
        bool byBody;
        float impulse;
        bool loose;
    };
    // In this order on one prop: the last case turns it loose.
    const Case cases[] = {{false, 5000, false}, {true, 999, false}, {true, 1000, true}};
    for (const Case& c : cases) {
        Rigidbody* hitter = Ball({2, 0, 0}, 50);
        HitWith(c.byBody ? hitter : nullptr, c.impulse, {7, 0, 0});
        EXPECT_EQ(prop->alreadyDynamic(), c.loose) << c.impulse;
        EXPECT_EQ(Bodies(), c.loose ? 1 : 0) << c.impulse;
        if (c.loose) {
            EXPECT_FLOAT_EQ(prop->ownRigidbody()->mass(), 100);
            // The ball was at rest, so this velocity can only come from the contact's relative
            // velocity.
            EXPECT_EQ(hitter->velocity(), Vector3(7, 0, 0));
        }
        // Removes the ball before the next case puts one in the same place.
        Destroy(hitter->gameObject());
        Step();
    }
}

TEST_F(PseudoDynamicObjectTest, ALoosePropIgnoresFurtherHits) {
    Rigidbody* hitter = Ball({2, 0, 0}, 50);
    HitWith(hitter, 2000, {7, 0, 0});
    hitter->SetVelocity({1, 0, 0});
    // Carries a different relative velocity, so a second handling of the hit would show as 9
    // instead of 1.
    HitWith(hitter, 2000, {9, 0, 0});
    EXPECT_EQ(hitter->velocity(), Vector3(1, 0, 0));
    EXPECT_EQ(Bodies(), 1);
}

// The hitter goes on through the prop as it came: the contact's relative velocity, seen from the
// static prop, is the hitter's own velocity from before the hit.
TEST_F(PseudoDynamicObjectTest, AHitterKeepsItsMotionThroughTheProp) {
    Rigidbody* car = Ball({0, 0, 0}, 1000);
    car->SetVelocity({20, 0, 0});
    bool loose = false;
    // At 20 m/s the car covers 0.4 m a step, so 50 steps are ample for the 4 m to the bench. The
    // loop ends on the step of the hit, before anything else can change the speed.
    for (int i = 0; i < 50 && !loose; ++i) {
        Step();
        loose = prop->alreadyDynamic();
    }
    ASSERT_TRUE(loose);
    EXPECT_NEAR(car->velocity().x, 20, 0.01f);
    EXPECT_NEAR(car->velocity().y, 0, 0.01f);
}

TEST_F(PseudoDynamicObjectTest, TwoPushesAddOneBodyAndBothImpulses) {
    prop->ReplaceOnDynamic({300, 0, 0}, Vector3::zero);
    prop->ReplaceOnDynamic({300, 0, 0}, {0, 50, 0});
    Step();
    EXPECT_EQ(Bodies(), 1);
    EXPECT_NEAR(prop->ownRigidbody()->velocity().x, 6, 0.01f);  // 600 N·s on 100 kg
    EXPECT_GT(prop->ownRigidbody()->angularVelocity().y, 0);
}

TEST_F(PseudoDynamicObjectTest, ItsSpeedIsCutToTheLimitForItsFirstFiveSeconds) {
    // 20000 N·s on 100 kg would give 200 m/s, which is cut to 75. Once 251 steps (5.02 s) have
    // passed, the same 200 m/s is left alone.
    prop->ReplaceOnDynamic({20000, 0, 0}, Vector3::zero);
    Step();
    EXPECT_NEAR(prop->ownRigidbody()->velocity().magnitude(), 75, 0.01f);
    Step(250);  // 5 s
    prop->ownRigidbody()->SetVelocity({200, 0, 0});
    Step();
    EXPECT_NEAR(prop->ownRigidbody()->velocity().x, 200, 0.01f);
}

TEST_F(PseudoDynamicObjectTest, AStashedSectorPutsItsKnockedPropsBack) {
    prop->ReplaceOnDynamic({500, 0, 0}, {0, 100, 0});
    // 500 N·s on 100 kg is 5 m/s, and 20 steps are 0.4 s, so the bench moves about 2 m from x = 4.
    Step(20);
    ASSERT_GT(prop->transform()->position().x, 4.5f);
    sector->SetActive(false);
    sector->SetActive(true);
    EXPECT_FALSE(prop->alreadyDynamic());
    EXPECT_EQ(Bodies(), 0);
    EXPECT_EQ(prop->transform()->position(), Vector3(4, 0, 0));
    EXPECT_NEAR(Quaternion::Angle(prop->transform()->rotation(), Quaternion::Euler(0, 30, 0)), 0, 0.01f);
    // More steps show that no leftover motion carries the restored bench away.
    Step(10);
    EXPECT_EQ(prop->transform()->position(), Vector3(4, 0, 0));
}

TEST_F(PseudoDynamicObjectTest, APropSwitchedOffOnItsOwnStaysWhereItLies) {
    prop->ReplaceOnDynamic({500, 0, 0}, Vector3::zero);
    Step(20);
    // Disables the component while its sector stays active, which must not be taken for the sector
    // being stashed.
    prop->SetEnabled(false);
    EXPECT_TRUE(prop->alreadyDynamic());
    EXPECT_EQ(Bodies(), 1);
    EXPECT_GT(prop->transform()->position().x, 4.5f);
}

TEST_F(PseudoDynamicObjectTest, DebugLogsTheImpulseOfEveryHit) {
    prop->IsDebug = true;
    LogCapture log;
    // 250 is below the limit for knocking the prop loose, and the hit is logged all the same.
    HitWith(Ball({2, 0, 0}, 50), 250);
    EXPECT_TRUE(log.Contains(LogType::Log, "PDO collision impule = 250"));
}

}  // namespace
