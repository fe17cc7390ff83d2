/*
 * Checks that a WeaponNameText puts the name of the chosen weapon into the Text beside it. The
 * constructor builds a hero with two weapon slots and makes it reachable through the
 * PlayerManager; the test then chooses a slot, runs a step and reads the text.
 */
#include "ui/weapon_name_text.h"

#include "combat/melee_weapon.h"
#include "tests/hero/armed_fixture.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

using namespace engine;
using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::PlayerManager;
using Game::Weapons::MeleeWeapon;
using Game::Weapons::WeaponController;

namespace {

class WeaponNameTextTest : public engine::testing::EngineTest {
protected:
    WeaponNameTextTest() {
        GameObject* hero = GameObject::Create("Hero");
        Player* player = hero->AddComponent<Player>();
        weapons = hero->AddComponent<WeaponController>();
        player->weaponController = weapons;
        GameObject::Create("Managers")->AddComponent<PlayerManager>()->Player = player;
        for (const char* name : {"Bat", "Knife"}) {
            // Slots are filled in the order of the list, so Bat is slot 0 and Knife is slot 1.
            hero_test::AddWeaponSlot<MeleeWeapon>(weapons, hero->transform(), name)->Name = name;
        }
        text = GameObject::Create("WeaponName")->AddComponent<Text>();
        text->text = "placeholder";
        text->gameObject()->AddComponent<WeaponNameText>();
    }

    WeaponController* weapons = nullptr;
    Text* text = nullptr;
};

TEST_F(WeaponNameTextTest, ShowsTheNameOfTheWeaponInHand) {
    Step();
    // The placeholder has to go even while no weapon is chosen.
    EXPECT_EQ(text->text, "") << "nothing in hand";
    weapons->ChooseSlot(1);
    Step();
    EXPECT_EQ(text->text, "Knife");
    weapons->ChooseSlot(0);
    Step();
    EXPECT_EQ(text->text, "Bat");
}

}  // namespace
