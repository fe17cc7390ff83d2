// How struck things react, through both strikers: the kick (shoves along the hero's forward) and
// the skills' strike (throws away from the hero).
#include "hero/strike_world.h"

#include "combat/weapon_name_list.h"

#include <gtest/gtest.h>

#include <functional>

using namespace strike_test;
using Game::Shop::WeaponNameList;

namespace {

// Selects who strikes. Tests loop over kStrikers to hold the kick and the skill to the same
// expectations, and branch where the two differ.
enum class Striker { Kick, Skill };
constexpr Striker kStrikers[] = {Striker::Kick, Striker::Skill};

class StrikeReactionTest : public StrikeWorld {
protected:

    // Passes one blow to the kick or to the skill's handler for a single target. Tests that read a
    // velocity call Step first, because the push acts as a force over a physics step.
    void StrikeWith(Striker striker, GameObject* target) {
        if (striker == Striker::Kick) {
            KickAt(target);
        } else {
            controller->SlamPerEnity(target);
        }
    }

    static std::string Name(Striker striker) { return striker == Striker::Kick ? "kick" : "skill"; }
};

TEST_F(StrikeReactionTest, EachKindOfBodyIsPushedWithItsOwnFactor) {
    // The struck object and the body that should move are handed back separately because they can
    // differ: a blow to the plank, which is given no body here, must move the scaffold above it.
    struct Case {
        const char* kind;
        // Makes the struck object 3 m ahead and gives the body that should move.
        std::function<GameObject*(Rigidbody*&)> make;
        float kickFactor;
        float skillFactor;
    };
    const Case cases[] = {
        {"loose body", [&](Rigidbody*& pushed) {
             GameObject* box = Box("Crate", {0, 0, 3});
             pushed = Body(box, 70);
             return box;
         }, 5, 5},
        {"bone of a lying ragdoll", [&](Rigidbody*& pushed) {
             GameObject* hips = Box("hips", {0, 0, 3});
             pushed = Body(hips, 20);
             // The arm gets a body of its own, 3 against the 20 of the hips, yet the push is
             // expected on the hips.
             GameObject* arm = Box("Forearm", {}, hips->transform());
             Body(arm, 3);
             return arm;
         }, 5, 5},
        {"car", [&](Rigidbody*& pushed) {
             WheelCollider* wheel = nullptr;
             return Car({0, 0, 3}, pushed, wheel);
         }, 2, 2},
        // The kick uses the otherwise idle `none` factor; the skill keeps the last factor (none yet).
        {"body hung on a plain parent", [&](Rigidbody*& pushed) {
             GameObject* frame = GameObject::Create("Scaffold");
             frame->transform()->SetPosition({0, 0, 3});
             pushed = Body(frame, 200);
             return Box("Plank", {}, frame->transform());
         }, 1.5f, 0},
    };
    for (const Case& c : cases) {
        for (Striker striker : kStrikers) {
            // The skill keeps its last factor when it meets the body on a plain parent. Without
            // this reset the car's 2 would carry over to that case, where 0 is expected.
            kick->currentMultipler = controller->currentMultipler = 0;
            Rigidbody* pushed = nullptr;
            GameObject* target = c.make(pushed);
            StrikeWith(striker, target);
            Step();
            const float factor = striker == Striker::Kick ? c.kickFactor : c.skillFactor;
            // PushVelocity is given no mass, although the bodies made above weigh 70, 20 and 200,
            // so equal factors must give equal velocities.
            ExpectVelocity(*pushed, PushVelocity(Vector3::forward, factor), std::string(c.kind) + " by the " + Name(striker));
            // Destroying from the root removes the struck object together with the moving body,
            // which clears the place 3 m ahead for the next one.
            Destroy(pushed->gameObject()->transform()->root()->gameObject());
            Step();
        }
    }
}

TEST_F(StrikeReactionTest, TheSkillThrowsAwayFromTheHeroWhileTheKickShovesAhead) {
    for (Striker striker : kStrikers) {
        // Stands to the side of the hero, where "forward" and "away from the hero" differ.
        // Straight ahead both would be the same direction.
        GameObject* crate = Box("Crate", {4, 0, 0});
        Rigidbody* body = Body(crate, 70);
        StrikeWith(striker, crate);
        Step();
        const Vector3 along = striker == Striker::Kick ? Vector3::forward : Vector3::right;
        ExpectVelocity(*body, PushVelocity(along, 5), Name(striker));
        Destroy(crate);
        Step();
    }
}

TEST_F(StrikeReactionTest, IgnoringTheMassGivesEveryBodyTheSameVelocity) {
    for (bool ignoreMass : {true, false}) {
        controller->IgnoreMass = ignoreMass;
        // The mirrored places at x = -1 and 1 keep the distance to the hero equal, so the
        // difference in mass is what the comparison shows.
        Rigidbody* light = Body(Box("Ragdoll", {-1, 0, 3}), 70);
        Rigidbody* heavy = Body(Box("Safe", {1, 0, 3}), 1000);
        controller->SlamPerEnity(light->gameObject());
        controller->SlamPerEnity(heavy->gameObject());
        Step();
        if (ignoreMass) {
            EXPECT_NEAR(light->velocity().y, heavy->velocity().y, 1e-3f);
            EXPECT_NEAR(light->velocity().magnitude(), heavy->velocity().magnitude(), 1e-3f);
        } else {
            // With mass counted, the rise is force times time over mass: 250 * 5 = 1250 for one
            // step, divided by 1000. The light body rises 1000 / 70, about 14.3 times as fast.
            EXPECT_NEAR(heavy->velocity().y, 250.0f * 5 * kStep / 1000, 1e-3f);
            EXPECT_NEAR(light->velocity().y / heavy->velocity().y, 1000.0f / 70, 0.01f);
        }
        Destroy(light->gameObject());
        Destroy(heavy->gameObject());
        Step();
    }
}

TEST_F(StrikeReactionTest, AHumanIsThrownAsARagdollAndOnlyAKillingHitNamesTheKick) {
    struct Case {
        float health;
        bool immortal;
        bool dies;
        // Follows the health left after the damage, not whether the human lives: 150 - 100 leaves
        // 50 and it may get up, while the immortal one with 50 survives but may not.
        bool canWakeUp;
    };
    // 100 damage: a 100-health human dies; 150 survives; an immortal one survives what would kill it.
    const Case cases[] = {{100, false, true, false}, {150, false, false, true}, {50, true, false, false}};
    for (const Case& c : cases) {
        for (Striker striker : kStrikers) {
            auto* human = Make<FallingHuman>("Walker", Faction::Civilian, {0, 0, 3});
            human->Health.Setup(c.health, c.health);
            human->Immortal = c.immortal;
            human->gameObject()->AddComponent<CapsuleCollider>();
            StrikeWith(striker, human->gameObject());
            Step();
            const std::string what = Name(striker) + " on health " + std::to_string(c.health);
            EXPECT_EQ(human->IsDead(), c.dies) << what;
            // A death is booked as SuperKick for both strikers, and a survivor keeps None.
            EXPECT_EQ(human->KilledByAbillity, c.dies ? WeaponNameList::SuperKick : WeaponNameList::None) << what;
            // (A death knocks the body down once more by itself.)
            ASSERT_FALSE(human->wakeUps.empty()) << what;
            EXPECT_EQ(human->wakeUps[0], c.canWakeUp) << what;
            ASSERT_TRUE(human->ragdollBody) << what;
            // The push is looked for on the ragdoll's body, not on the human that was struck, so
            // the ragdoll needs a cleanup of its own below.
            ExpectVelocity(*human->ragdollBody, PushVelocity(Vector3::forward, 5), what);
            Destroy(human->ragdollBody->transform()->root()->gameObject());
            Destroy(human->gameObject());
            Step();
        }
    }
}

TEST_F(StrikeReactionTest, APedestrianStruckThroughItsBodyPartIsBookedToTheAbilityAndDiesOnce) {
    struct Case {
        float health;
        bool dies;
    };
    for (const Case& c : {Case{100, true}, Case{250, false}}) {
        for (Striker striker : kStrikers) {
            FallingNPC* npc = nullptr;
            // The blow lands on a body part, while health, death and booking are read from the NPC
            // it belongs to.
            GameObject* part = Pedestrian({0, 0, 3}, npc, c.health);
            int deaths = 0;
            // The handler counts into a local variable by reference, which is still in scope when
            // the NPC is destroyed at the end of the pass.
            npc->DiedEvent.Subscribe([&] { ++deaths; });
            StrikeWith(striker, part);
            Step();
            const std::string what = Name(striker) + " on health " + std::to_string(c.health);
            // Comparing with a list of one element also checks that the health was recorded just
            // once: 0 left of 100, or 150 left of 250.
            EXPECT_EQ(npc->ragdollHealth, std::vector<float>{c.health - 100}) << what;
            EXPECT_EQ(npc->IsDead(), c.dies) << what;
            EXPECT_EQ(deaths, c.dies ? 1 : 0) << what;
            // Here a death is booked as Ability, unlike the SuperKick of the human in the test
            // above.
            EXPECT_EQ(npc->KilledByAbillity, c.dies ? WeaponNameList::Ability : WeaponNameList::None) << what;
            EXPECT_FLOAT_EQ(npc->Health.Current, c.dies ? 0 : c.health - 100) << what;
            Destroy(npc->gameObject());
            Step();
        }
    }
}

TEST_F(StrikeReactionTest, ACarIsReleasedByBothAndWreckedOnlyByTheSkill) {
    for (Striker striker : kStrikers) {
        Rigidbody* body = nullptr;
        WheelCollider* wheel = nullptr;
        GameObject* hull = Car({0, 0, 3}, body, wheel);
        auto* status = hull->GetComponent<Game::Vehicle::VehicleStatus>();
        StrikeWith(striker, hull);
        // No Step comes between the strike and this check, so the brake's release cannot be left
        // to a later frame.
        EXPECT_FLOAT_EQ(wheel->brakeTorque(), 0) << Name(striker);
        if (striker == Striker::Kick) {
            EXPECT_FALSE(status->IsDead());
            EXPECT_FLOAT_EQ(status->Health.Current, 100);
        } else {
            EXPECT_TRUE(status->IsDead());
            EXPECT_EQ(status->KilledByAbillity, WeaponNameList::SuperKick);
            EXPECT_EQ(status->LastDamageType, DamageType::Bullet);
        }
        Destroy(body->gameObject());
        Step();
    }
}

TEST_F(StrikeReactionTest, SomethingOfNoKnownKindEndsTheKickAndIsLeftAlone) {
    for (Striker striker : kStrikers) {
        HitEntity* sign = Make("Sign", Faction::Civilian, {0, 0, 3});
        sign->gameObject()->AddComponent<BoxCollider>();
        // Set again before each strike because the flag is static: the first pass clears it, and
        // without this the second would succeed without proving anything.
        Game::Character::SuperKick::isInKickState = true;
        StrikeWith(striker, sign->gameObject());
        EXPECT_FALSE(Game::Character::SuperKick::isInKickState) << Name(striker);
        EXPECT_FLOAT_EQ(sign->Health.Current, 100) << Name(striker);
        Destroy(sign->gameObject());
        Step();
    }
}

}  // namespace
