/*
 * Tests how a hit turns a walker under one of the quiet controllers into a smart NPC. A test puts
 * a fresh body under the Simple or Pedestrian kind and calls OnHit on its status, whose OnHitEvent
 * carries the hit to the walker's BecomeSmartOnHit handler. The switch happens while that event is
 * being raised, so both ends are checked: the new smart controller with its personal targets, and
 * the old walker, which must be torn down and unsubscribed.
 */
#include "combat/simple_humanoid_controller.h"
#include "combat/smart_humanoid_controller.h"
#include "hero/damage_type.h"
#include "hero/hit_entity.h"
#include "tests/combat/walker_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace walker_test;
using Game::Character::CharacterController::DamageType;
using Game::Character::CharacterController::HitEntity;
using Game::Enemy::SimpleHumanoidController;
using Game::Enemy::SmartHumanoidController;

class WalkerHitTest : public WalkerWorld {
protected:
    WalkerHitTest() {
        attacker = GameObject::Create("Hero")->AddComponent<HitEntity>();
        attacker->Faction = Faction::Player;
    }

    static bool Targets(SmartHumanoidController* smart, HitEntity* who) {
        const auto& targets = smart->PersonalTargets();
        return std::find(targets.begin(), targets.end(), Ref<HitEntity>(who)) != targets.end();
    }

    static bool Listens(SimpleHumanoidController* walker, BaseStatusNPC* status) {
        // The event is asked for the pair of object and handler name, so this tells the walker's
        // own subscription from those of other listeners.
        return status->OnHitEvent.Contains(Ref<Object>(walker), "BecomeSmartOnHit");
    }

    HitEntity* attacker = nullptr;
};

TEST_F(WalkerHitTest, AHitTurnsTheQuietWalkerSmartAgainstTheAttacker) {
    for (Kind quiet : {Kind::Simple, Kind::Pedestrian}) {
        BaseNPC* npc = MakeBody("Civilian", {0, 0, 0});
        BaseControllerNPC* controller = nullptr;
        npc->ChangeController(quiet, controller);
        // This pointer is kept past the switch on purpose: the checks below read the walker after
        // it has left the body.
        auto* walker = static_cast<SimpleHumanoidController*>(controller);
        BaseStatusNPC* status = npc->StatusNpc.Get();
        ASSERT_TRUE(Listens(walker, status));

        status->OnHit(DamageType::MeleeHit, attacker, 10, {}, {}, 0);

        ASSERT_EQ(npc->CurrentControllerType(), Kind::Smart) << static_cast<int>(quiet);
        auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
        ASSERT_NE(smart, nullptr);
        EXPECT_TRUE(smart->BackToDummyLogic()) << "it calms down again after searching in vain";
        EXPECT_TRUE(Targets(smart, attacker));
        EXPECT_FALSE(walker->IsInited()) << "the walker went back to its pool";
        EXPECT_FALSE(Listens(walker, status)) << "and no longer answers this status";

        status->OnHit(DamageType::MeleeHit, attacker, 10, {}, {}, 0);
        EXPECT_EQ(npc->CurrentController(), smart) << "a later hit finds it smart already";
        // Both kinds are tried at the origin, so the first body goes, with a frame to finish it,
        // before the second is made.
        Destroy(npc->gameObject());
        Step();
    }
}

TEST_F(WalkerHitTest, AHitWithoutAnAttackerTurnsItSmartAllTheSame) {
    BaseNPC* npc = MakeBody("Civilian", {0, 0, 0});
    npc->ChangeController(Kind::Pedestrian);
    npc->StatusNpc->OnHit(DamageType::Water, nullptr, 5, {}, {}, 0);
    ASSERT_EQ(npc->CurrentControllerType(), Kind::Smart);
    auto* smart = static_cast<SmartHumanoidController*>(npc->CurrentController());
    // Without an attacker there is nobody to add as a target, yet the switch and the way back to
    // the quiet logic are the same.
    EXPECT_TRUE(smart->PersonalTargets().empty());
    EXPECT_TRUE(smart->BackToDummyLogic());
}

// The fatal hit calls the hit listeners before the death, and the walker's answer takes it off
// the list it is called from: every other listener still hears that hit exactly once.
TEST_F(WalkerHitTest, AFatalHitReachesEveryListenerOnceWhileTheWalkerLeavesTheList) {
    BaseNPC* npc = MakeBody("Civilian", {0, 0, 0});
    BaseStatusNPC* status = npc->StatusNpc.Get();
    std::vector<HitEntity*> before;
    std::vector<HitEntity*> after;
    // The order of subscription matters: this listener comes first, the walker subscribes during
    // ChangeController, and the last one follows it. The walker thus leaves from the middle of the
    // list, where a careless removal would skip its successor.
    status->OnHitEvent.Subscribe([&](HitEntity* by) { before.push_back(by); });
    BaseControllerNPC* controller = nullptr;
    npc->ChangeController(Kind::Pedestrian, controller);
    auto* walker = static_cast<SimpleHumanoidController*>(controller);
    // Stays -1 if the later listener is never called, so the check for 0 fails in that case too.
    int diedWhenHeard = -1;
    status->OnHitEvent.Subscribe([&](HitEntity* by) {
        after.push_back(by);
        diedWhenHeard = status->Dead ? 1 : 0;
    });

    status->OnHit(DamageType::Bullet, attacker, 1000, {}, {}, 0);

    EXPECT_TRUE(status->Dead);
    EXPECT_EQ(before, std::vector<HitEntity*>{attacker});
    EXPECT_EQ(after, std::vector<HitEntity*>{attacker}) << "the listener after the walker is not skipped";
    EXPECT_EQ(diedWhenHeard, 0) << "the hit is heard before the death";
    EXPECT_FALSE(walker->IsInited());
    EXPECT_FALSE(Listens(walker, status));

    // Raised directly, since the status is already dead: both lists grow from one entry to two
    // while the walker stays out.
    status->OnHitEvent.Raise(attacker);
    EXPECT_EQ(before.size(), 2u);
    EXPECT_EQ(after.size(), 2u);
    EXPECT_FALSE(walker->IsInited()) << "the walker's handler is gone for good";
}

}  // namespace
