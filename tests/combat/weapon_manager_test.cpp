/*
 * Checks how a shot is shown and which slot can take a weapon. The manager owns a single light,
 * lends it to the firing muzzle and takes it back when the flash ends; it also picks shot and
 * trace effects by shot kind. The fixture builds one manager, one gun and its muzzle afresh for
 * each test, and Step moves game time on. The slot test stands apart with its own runtime and
 * preference store, since a locked slot opens through a stored shop value.
 */
#include "arsenal_world.h"

#include "combat/trace_sfx.h"
#include "combat/weapon_manager.h"
#include "core/gameplay_utils.h"
#include "hero/gun_sfx.h"
#include "platform/render.h"
#include "progression/game_item.h"
#include "ui/ui_game.h"

using namespace arsenal_test;
using Game::Character::CharacterController::GunSFX;

namespace {

class WeaponManagerTest : public ArsenalWorld {
protected:
    WeaponManagerTest() {
        GameObject* root = GameObject::Create("WeaponManager");
        root->transform()->SetPosition({0, 50, 0});
        GameObject* light = GameObject::Create("Flash", root->transform());
        // The root stays inactive until the light is assigned, so whatever the manager does on
        // waking already finds FlashLight set.
        root->SetActive(false);
        manager = root->AddComponent<WeaponManager>();
        manager->FlashLight = light->AddComponent<Light>();
        // A start value that is neither 0 nor 1 lets the tests tell that the manager itself puts
        // the light out and later lights it.
        manager->FlashLight->intensity = 3;
        root->SetActive(true);
        gun = GameObject::Create("Gun");
        gun->transform()->SetPosition({5, 1, 2});
        muzzle = GameObject::Create("Muzzle", gun->transform())->transform();
        // With no rotation the muzzle stands at (5, 1, 3) in the world, far from the manager at
        // (0, 50, 0), so position checks can tell the two apart.
        muzzle->SetLocalPosition({0, 0, 1});
    }

    WeaponManager* manager = nullptr;
    GameObject* gun = nullptr;
    Transform* muzzle = nullptr;
};

TEST_F(WeaponManagerTest, TheFlashLightsAtTheMuzzleAndComesBackWhenItEnds) {
    EXPECT_FLOAT_EQ(manager->FlashLight->intensity, 0) << "out on creation";
    manager->StartShootSFX(muzzle, ShotSFXType::Gun);
    Transform* light = manager->FlashLight->transform();
    EXPECT_EQ(light->parent(), muzzle);
    EXPECT_EQ(light->position(), muzzle->position());
    EXPECT_FLOAT_EQ(manager->FlashLight->intensity, 1);
    EXPECT_TRUE(manager->IsFlashing());
    Step(3);
    EXPECT_TRUE(manager->IsFlashing()) << "0.06 s of 0.1";
    // Six steps of 0.02 s make 0.12 s, which is past the 0.1 s of the flash.
    Step(3);
    EXPECT_FALSE(manager->IsFlashing());
    EXPECT_FLOAT_EQ(manager->FlashLight->intensity, 0);
    EXPECT_EQ(light->parent(), manager->transform());
    // Going back to the manager changes the parent but not the world position, so the light stays
    // at (5, 1, 3).
    EXPECT_EQ(light->position(), muzzle->position()) << "where it was in the world";
}

TEST_F(WeaponManagerTest, AGunPutAwayAfterAShotLeavesTheLightWithTheManager) {
    manager->StartShootSFX(muzzle, ShotSFXType::Laser);
    // The light is a child of the muzzle at this moment and goes inactive with the gun, so the end
    // of the flash must not depend on the gun being active.
    gun->SetActive(false);  // the gun goes back to its pool
    Step(10);
    EXPECT_EQ(manager->FlashLight->transform()->parent(), manager->transform());
    EXPECT_TRUE(manager->FlashLight->gameObject()->activeInHierarchy());
    // Had the light still been a child of the gun, it would be destroyed here too, and no later
    // shot could flash.
    Destroy(gun);
    Step();
    ASSERT_TRUE(manager->FlashLight);
    GameObject* other = GameObject::Create("OtherGun");
    manager->StartShootSFX(other->transform(), ShotSFXType::Gun);
    EXPECT_FLOAT_EQ(manager->FlashLight->intensity, 1) << "the next gun still has a flash";
}

TEST_F(WeaponManagerTest, StopAndResetEndTheFlashAtOnce) {
    manager->StartShootSFX(muzzle, ShotSFXType::Gun);
    manager->StopShootSFX();
    EXPECT_FALSE(manager->IsFlashing());
    EXPECT_EQ(manager->FlashLight->transform()->parent(), manager->transform());
    manager->StartShootSFX(muzzle, ShotSFXType::Gun);
    manager->ResetShootSFX();
    EXPECT_FLOAT_EQ(manager->FlashLight->intensity, 0);
    EXPECT_EQ(manager->FlashLight->transform()->parent(), manager->transform());
}

TEST_F(WeaponManagerTest, EachShotKindHasItsEffectsAndAnyOtherTakesTheGuns) {
    manager->GunShotSfx = GameObject::Create("GunShot")->AddComponent<GunSFX>();
    manager->LaserShotSfx = GameObject::Create("LaserShot")->AddComponent<GunSFX>();
    manager->AlternativeLaserShotSfx = GameObject::Create("AltShot")->AddComponent<GunSFX>();
    manager->GunTraceSfx = GameObject::Create("GunTrace")->AddComponent<TraceSFX>();
    manager->LaserTraceSfx = GameObject::Create("LaserTrace")->AddComponent<TraceSFX>();
    manager->AlternativeLaserTraceSfx = GameObject::Create("AltTrace")->AddComponent<TraceSFX>();
    EXPECT_EQ(manager->GetShotSFX(ShotSFXType::Laser), manager->LaserShotSfx.Get());
    EXPECT_EQ(manager->GetShotSFX(ShotSFXType::AlternativeLaser), manager->AlternativeLaserShotSfx.Get());
    // None has no effect of its own and falls back to the gun's.
    EXPECT_EQ(manager->GetShotSFX(ShotSFXType::None), manager->GunShotSfx.Get());
    EXPECT_EQ(manager->GetTraceSFX(ShotSFXType::Laser), manager->LaserTraceSfx.Get());
    EXPECT_EQ(manager->GetTraceSFX(ShotSFXType::AlternativeLaser), manager->AlternativeLaserTraceSfx.Get());
    EXPECT_EQ(manager->GetTraceSFX(ShotSFXType::Gun), manager->GunTraceSfx.Get());
    manager->StartTraceSfx(muzzle, ShotSFXType::Laser, Vector3::right, 10);
    EXPECT_EQ(manager->LaserTraceSfx->transform()->position(), muzzle->position());
}

TEST_F(WeaponManagerTest, ClosingThePanelHidesItAndResumesPlay) {
    GameObject::Create("UI")->AddComponent<Game::UI::UIGame>();
    manager->chooseWeaponPanel = GameObject::Create("ChooseWeapon");
    GameplayUtils::PauseGame();
    manager->CloseWeaponPanel();
    EXPECT_FALSE(manager->chooseWeaponPanel->activeSelf());
    EXPECT_GT(Time::timeScale(), 0);
}

TEST(WeaponSetTest, EmptySlotsOfAKindOrUniversalThatAreUnlocked) {
    engine::Runtime runtime;
    auto owned = std::make_unique<MemoryPrefsStore>();
    Prefs::SetStore(std::move(owned));
    Game::Shop::ShopManager::LoadBI();
    auto* unlock = GameObject::Create("Slot5")->AddComponent<Game::Items::GameItem>();
    // This ID ties the slot to the shop value stored under 640 further down.
    unlock->ID = 640;
    TestWeapon* knife = GameObject::Create("Knife")->AddComponent<TestWeapon>();
    WeaponSet set;
    const WeaponSlotTypes kinds[] = {WeaponSlotTypes::None, WeaponSlotTypes::Melee, WeaponSlotTypes::Additional,
                                     WeaponSlotTypes::Universal};
    for (WeaponSlotTypes kind : kinds) set.Slots.push_back({kind, nullptr, nullptr, nullptr, nullptr});
    set.Slots[1].WeaponPrefab = knife;
    set.Slots[3].BuyToUnlock = unlock;

    EXPECT_EQ(set.FirstSlotOfType(WeaponSlotTypes::Heavy), -1);
    EXPECT_EQ(set.GetFirstSlotOfType(WeaponSlotTypes::Heavy), nullptr);
    EXPECT_EQ(set.WeaponInSlot(1), knife);
    EXPECT_EQ(set.WeaponInSlot(-1), nullptr);
    // Index 4 is past the last slot, 3, and still counts as empty, so a true result does not prove
    // that the slot exists.
    EXPECT_TRUE(set.SlotIsEmpty(4));
    // The melee slot holds the knife and the universal one is still locked, so nothing is left.
    EXPECT_EQ(set.GetEmptySlotOfType(WeaponSlotTypes::Melee), nullptr);
    EXPECT_EQ(set.GetEmptySlotOfTypeInt(WeaponSlotTypes::Additional), 2);
    EXPECT_EQ(set.GetEmptySlotOfTypeInt(WeaponSlotTypes::Heavy), -1) << "the universal slot is not bought";
    EXPECT_FALSE(set.Slots[3].Available());
    Game::Shop::ShopManager::SetBIValue(640, 1);
    EXPECT_TRUE(set.Slots[3].Available());
    EXPECT_EQ(set.GetEmptySlotOfTypeInt(WeaponSlotTypes::Heavy), 3);
    // Slot 1 is of the right kind but full, so the search goes on to the universal slot, now
    // unlocked.
    EXPECT_EQ(set.GetEmptySlotOfTypeInt(WeaponSlotTypes::Melee), 3);
    // The store is set for the whole process, so it is taken out before the test ends.
    Prefs::SetStore(nullptr);
}

}  // namespace
