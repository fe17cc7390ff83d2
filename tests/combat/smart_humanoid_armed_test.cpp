// The smart controller with the NPC's own body and weapon kit, on the body tests' street.
#include "smart_body_world.h"

#include "combat/melee_weapon.h"
#include "combat/ranged_weapon.h"
#include "hero/entity_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace smart_body_test;
using Game::Weapons::RangedWeapon;
using Game::Weapons::WeaponArchetype;

// A gangster at the origin with an Uzi and a bat, taken over by the smart controller itself, and
// a foe 6 m in front of it.
class SmartArmedTest : public SmartBodyWorld {
protected:
    SmartArmedTest() {
        MakeGround();
        npc = MakeNpc("Gangster", Vector3::zero, MakeKit("Kit", Json::array({Uzi()}), Json::array({Bat()})));
        npc->SpecificNpcLinks->SmartActionType = Game::Enemy::ActionType::Agressive;
        npc->Controllers[0].Controller =
            ControllerTemplate("ArmedSmartController", "SmartHumanoidController")->GetComponent<Game::Enemy::BaseControllerNPC>();
        smart = TurnSmart(npc);
        foe = hero_test::MakeEntity("Foe", Faction::Police, {0, 0, 6});
        // Both aim at chest height, clear of the ground's top.
        foe->SetNPCShootVectorOffset({0, 1.4f, 0});
        npc->StatusNpc->SetNPCShootVectorOffset({0, 1.4f, 0});
        smart->AddPersonalTarget(foe);
    }

    BaseNPC* npc = nullptr;
    SmartHumanoidController* smart = nullptr;
    HitEntity* foe = nullptr;
};

TEST_F(SmartArmedTest, AGangsterEmptiesItsGunAtTheFoeThenTakesItsBat) {
    Step(30);
    auto* uzi = dynamic_cast<RangedWeapon*>(smart->WeaponController->CurrentWeapon());
    ASSERT_NE(uzi, nullptr) << "a gun between the melee and the ranged reach";
    EXPECT_FLOAT_EQ(smart->FollowDistance(), uzi->RangedFireDistanceNPC - 2);
    // The last three rounds.
    uzi->AmmoOutOfCartridgeCount = 0;
    uzi->SetAmmoInCartridgeCount(3);
    Step(20);
    EXPECT_LT(uzi->AmmoCount(), 3) << "it shoots";
    Step(300);
    EXPECT_EQ(smart->WeaponController->CurrentArchetype(), WeaponArchetype::Melee) << "the dry gun gives way";
    EXPECT_FLOAT_EQ(smart->FollowDistance(), 3.4f - 2);
}

}  // namespace
