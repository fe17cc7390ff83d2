/*
 * Checks the pull a gravity effect gives rigid bodies, and the damage it deals to characters close
 * by until it is gone. An effect starts out with no controller, and assigning one is what sets it
 * going, so both tests place their bodies first and assign it last.
 */
#include "hero/effect_gravity.h"

#include "hero/strike_world.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace strike_test;

namespace {

// The gravity effect 20 m ahead of the hero, let go by the hero's skill.
class EffectGravityTest : public StrikeWorld {
protected:
    EffectGravityTest() {
        controller->layerCanAttack = ~0;
        controller->dmgSlam = 10;
        GameObject* object = GameObject::Create("Gravity");
        object->transform()->SetPosition(kCentre);
        effect = object->AddComponent<EffectGravity>();
        effect->layerCanAttack = ~0;
    }

    // The extra boxes are children of the first, so however many colliders there are, they share
    // one body of mass 100.
    Rigidbody* Loose(Vector3 at, int colliders = 1) {
        GameObject* object = Box("Crate", at);
        for (int i = 1; i < colliders; ++i) Box("Part", {}, object->transform());
        return Body(object, 100);
    }

    // One step of pull on 100 kg.
    static constexpr float kPullSpeed = EffectGravity::PullForce / 100 * kStep;
    const Vector3 kCentre{0, 0, 20};
    EffectGravity* effect = nullptr;
};

TEST_F(EffectGravityTest, LooseBodiesInRangeArePulledOnceEachButNeverTheHero) {
    Rigidbody* near = Loose(kCentre + Vector3(30, 0, 0));
    // With three colliders on one body, a pull applied per collider would give three times
    // kPullSpeed.
    Rigidbody* many = Loose(kCentre + Vector3(0, 0, 30), 3);
    Rigidbody* far = Loose(kCentre + Vector3(-61, 0, 0));
    // At 10 from the centre this is nearer than the crates pulled at 30, so distance can't be what
    // spares it. Only the root is tagged here, while the box sits on the child.
    GameObject* heroBody = GameObject::Create("HeroBody");
    heroBody->SetTag("Player");
    heroBody->transform()->SetPosition(kCentre + Vector3(0, 0, -10));
    Rigidbody* playerBody = Body(heroBody, 100);
    Box("Hand", {}, heroBody->transform());

    Step();
    EXPECT_EQ(near->velocity(), Vector3::zero) << "no pull before the skill lets it go";
    effect->controller = controller;
    Step();
    ExpectVelocity(*near, Vector3(-kPullSpeed, 0, 0), "near");
    ExpectVelocity(*many, Vector3(0, 0, -kPullSpeed), "three colliders");
    EXPECT_EQ(far->velocity(), Vector3::zero);
    EXPECT_EQ(playerBody->velocity(), Vector3::zero);
}

TEST_F(EffectGravityTest, ItStrikesWhatIsNearOnceASecondUntilItEndsAtEveryFrameRate) {
    for (int fps : {30, 60, 144}) {
        auto* object = GameObject::Create("Gravity");
        object->transform()->SetPosition(kCentre);
        auto* gravity = object->AddComponent<EffectGravity>();
        gravity->layerCanAttack = ~0;
        Dummy* dummy = Make<Dummy>("Dummy", Faction::Civilian, kCentre + Vector3(0, 0, 3));
        dummy->Health.Setup(1000, 1000);
        dummy->gameObject()->AddComponent<CapsuleCollider>();
        Dummy* outside = Make<Dummy>("Outside", Faction::Civilian, kCentre + Vector3(0, 0, 7));
        outside->gameObject()->AddComponent<CapsuleCollider>();
        gravity->controller = controller;
        // Reads as false once the object is destroyed, which the raw pointer could not show.
        Ref<GameObject> alive = object;
        // Ten seconds at any rate: 300 steps at 30 fps, 1440 at 144.
        Step(static_cast<int>(std::lround(10.0 * fps)), 1.0 / fps);
        // A total loss of 50 leaves 950; one strike more or fewer at some rate would show.
        EXPECT_FLOAT_EQ(dummy->Health.Current, 1000 - 5 * 10) << fps << " fps";
        EXPECT_FLOAT_EQ(outside->Health.Current, 100) << fps << " fps";
        EXPECT_FALSE(alive) << "the effect ends itself at " << fps << " fps";
        // The next rate puts its own dummies at the same points.
        Destroy(dummy->gameObject());
        Destroy(outside->gameObject());
        Step();
    }
}

}  // namespace
