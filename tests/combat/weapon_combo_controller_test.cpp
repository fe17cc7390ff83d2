/*
 * Checks how a weapon combo controller answers counted kills: it names the weapon on the meter,
 * starts damage bursts at set combo levels, and stops them for a finisher, a vehicle or the hero's
 * death. Most tests make the manager first, then a controller on a gun, then bursts on the same
 * object. Kill feeds the manager, whose notices reach the controller, and the tests read the meter
 * and the stacks. The last test runs on the game's own meter template instead.
 */
#include "combo_world.h"

#include "combat/combos_placeholder.h"
#include "combat/damage_burst_combo.h"
#include "combat/weapon_combo_controller.h"
#include "hero/player_die_manager.h"
#include "hero/player_interactions_manager.h"

#include <gtest/gtest.h>

using namespace combo_test;
using Game::Character::CombosPlaceholder;
using Game::Character::DamageBurstCombo;
using Game::Character::PlayerInteractionsManager;
using Game::Character::SpecialWeaponComboController;
using Game::Character::CharacterController::PlayerDieManager;
using Trigger = SpecialWeaponComboController::ComboEffectTrigger;

namespace {

class ComboControllerTest : public ComboWorld {
protected:
    // A controller on a gun of damage 50 named Glock, listening to its weapon combo or the overall one.
    SpecialWeaponComboController* MakeController(bool weaponDependent, std::string gunName = "") {
        GameObject* object = GameObject::Create("GunCombos");
        // Kept inactive while it is put together, so that the components wake with the gun's name,
        // its damage and WeaponDependent already set.
        object->SetActive(false);
        gun = object->AddComponent<TestWeapon>();
        gun->WeaponNameInList = WeaponNameList::Glock;
        gun->Name = std::move(gunName);
        gun->Damage = 50;
        controller = object->AddComponent<SpecialWeaponComboController>();
        controller->WeaponDependent = weaponDependent;
        object->SetActive(true);
        Step();
        return controller;
    }

    // A damage burst on the controller's gun, started by the trigger at `level`.
    DamageBurstCombo* AddBurst(int level, int maxStacks = 10) {
        // Needs MakeController first, since the burst goes on that object.
        auto* burst = controller->gameObject()->AddComponent<DamageBurstCombo>();
        burst->MaxStacks = maxStacks;
        burst->EffectDuration = 0;
        Trigger trigger;
        trigger.ComboTriggerMultiplier = level;
        trigger.ComboEffects.emplace_back(burst);
        // Added after the controller has started, so the controller has to look at the list anew
        // at each kill. The order of AddBurst calls is the order of the triggers, which matters
        // once one of them is a finisher.
        controller->comboEffectTriggers.push_back(trigger);
        return burst;
    }

    // Replaced at each MakeController call; the engine owns the objects.
    TestWeapon* gun = nullptr;
    SpecialWeaponComboController* controller = nullptr;
};

TEST_F(ComboControllerTest, TheMeterNamesTheLinkedWeaponOrTheCombosWeapon) {
    struct Case {
        const char* what;
        bool weaponDependent;
        const char* gunName;
        WeaponNameList killedWith;
        const char* meter;  // "" for hidden
    };
    const Case cases[] = {
        {"the gun's own name", true, "Pocket pistol", WeaponNameList::Glock, "X1 COMBO with Pocket pistol"},
        {"the gun's kind without a name", true, "", WeaponNameList::Glock, "X1 COMBO with Glock"},
        {"another weapon hides it", true, "Pocket pistol", WeaponNameList::Bat, ""},
        {"the overall combo's weapon", false, "Pocket pistol", WeaponNameList::Bat, "X1 COMBO with Bat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeManager(3);
        MakeController(c.weaponDependent, c.gunName);
        Wait(0.1f);
        Kill(c.killedWith);
        EXPECT_EQ(MeterText(), c.meter);
        EXPECT_EQ(MeterShown(), *c.meter != '\0');
        // Both must be gone before the next case, or the old controller would answer its kills
        // too. The step lets the destruction take effect.
        Destroy(manager->gameObject());
        Destroy(controller->gameObject());
        Step();
    }
}

TEST_F(ComboControllerTest, EveryReachedTriggerStartsItsEffectsAgainAtEveryKill) {
    MakeManager(3);
    MakeController(true);
    // The gun's count runs 1, 2, 3. Level 2 is reached at the second and third kill and level 3 at
    // the third only, which gives 2 stacks and 1. A trigger therefore fires at its level and at
    // higher counts, not just on the exact number.
    DamageBurstCombo* early = AddBurst(2);
    DamageBurstCombo* late = AddBurst(3);
    Kill();
    EXPECT_FALSE(early->IsActive());
    Kill();
    EXPECT_EQ(early->CurrStacks(), 1);
    EXPECT_FALSE(late->IsActive());
    Kill();
    Kill(WeaponNameList::Bat);  // not the gun's combo
    EXPECT_EQ(early->CurrStacks(), 2);
    EXPECT_EQ(late->CurrStacks(), 1);
}

TEST_F(ComboControllerTest, InAVehicleAWeaponDependentControllerShowsAndStartsNothing) {
    auto* interactions = GameObject::Create("UI")->AddComponent<PlayerInteractionsManager>();
    MakeManager(3);
    MakeController(true);
    // At level 1 the first kill would start this burst, so only the vehicle can be what holds it
    // back.
    DamageBurstCombo* burst = AddBurst(1);
    interactions->inVehicle = true;
    Wait(0.1f);
    Kill();
    EXPECT_FALSE(MeterShown());
    EXPECT_FALSE(burst->IsActive());
}

TEST_F(ComboControllerTest, AFinisherStopsTheEffectsAndPausesTheCombosForItsDuration) {
    MakeManager(10);
    MakeController(true);
    DamageBurstCombo* burst = AddBurst(1);
    // Reached at the third kill, after the burst has stacked twice.
    DamageBurstCombo* finisher = AddBurst(3);
    finisher->IsFinisher = true;
    finisher->EffectDuration = 4;
    Kill();
    Kill();
    ASSERT_EQ(burst->CurrStacks(), 2);
    Kill();
    // The burst's trigger came first: the finisher stopped it again before it started itself.
    EXPECT_FALSE(burst->IsActive());
    EXPECT_EQ(finisher->CurrStacks(), 1);
    EXPECT_FALSE(controller->ComboAllowed());

    // The pause lasts 4 s. One second in, a kill shows and starts nothing; 3.1 s more makes 4.1 s,
    // just past the end.
    Wait(1);
    Kill();
    EXPECT_FALSE(MeterShown());
    EXPECT_FALSE(burst->IsActive());
    Wait(3.1f);
    EXPECT_TRUE(controller->ComboAllowed());
    EXPECT_EQ(manager->WeaponComboInfo().ComboMultiplier, 0);
    EXPECT_FALSE(finisher->IsActive());
    Kill();
    // The weapon's count begins anew after the pause, while the overall count went on through it:
    // three kills before, one during and one after make 5.
    EXPECT_EQ(manager->WeaponComboInfo().ComboMultiplier, 1);
    EXPECT_EQ(manager->OverallComboInfo().ComboMultiplier, 5);
    EXPECT_EQ(MeterText(), "X1 COMBO with Glock");
}

TEST_F(ComboControllerTest, AWeaponDependentControllerWithoutAWeaponBlocksItsCombos) {
    MakeManager(3);
    GameObject* object = GameObject::Create("Combos");
    object->SetActive(false);
    // The object carries no weapon, so the controller has no gun to compare a kill with and must
    // refuse its combos instead of following the overall one.
    controller = object->AddComponent<SpecialWeaponComboController>();
    object->SetActive(true);
    Step();
    EXPECT_FALSE(controller->ComboAllowed());
    manager->UpdateComboMeter(1, "Glock", false);
    Kill();
    EXPECT_FALSE(MeterShown());
}

TEST_F(ComboControllerTest, TheHerosDeathAndAVehicleStopEveryEffect) {
    auto* deaths = GameObject::Create("Deaths")->AddComponent<PlayerDieManager>();
    MakeManager(3);
    MakeController(true);
    DamageBurstCombo* burst = AddBurst(1);
    Kill();
    ASSERT_TRUE(burst->IsActive());
    // The notice is raised by hand, so nothing but the controller's own listener can end the
    // burst.
    deaths->PlayerDiedEvent.Raise(1);
    EXPECT_FALSE(burst->IsActive());
    // Stopping also has to take back what the burst did to the gun's damage.
    EXPECT_FLOAT_EQ(gun->Damage, 50);
    // The stop is no lasting block: the next kill starts the burst again, which also sets up the
    // check for the vehicle.
    Kill();
    ASSERT_TRUE(burst->IsActive());
    hero->PlayerGetInOutVehicleEvent.Raise(true);
    EXPECT_FALSE(burst->IsActive());
}

TEST_F(ComboControllerTest, ADestroyedControllerLeavesEveryNotice) {
    auto* deaths = GameObject::Create("Deaths")->AddComponent<PlayerDieManager>();
    MakeManager(3);
    // Taken with the manager in place but before the controller exists. Comparing with these
    // counts instead of zero leaves room for other listeners.
    const std::size_t before[] = {manager->WeaponComboEvent.size(), deaths->PlayerDiedEvent.size(),
                                  hero->PlayerGetInOutVehicleEvent.size()};
    MakeController(true);
    Destroy(controller->gameObject());
    Step();
    EXPECT_EQ(manager->WeaponComboEvent.size(), before[0]);
    EXPECT_EQ(deaths->PlayerDiedEvent.size(), before[1]);
    EXPECT_EQ(hero->PlayerGetInOutVehicleEvent.size(), before[2]);
}

TEST_F(ComboControllerTest, APlaceholderMovesItsObjectUnderTheComboManager) {
    MakeManager(3);
    GameObject* effects = GameObject::Create("HeroCombos");
    effects->AddComponent<CombosPlaceholder>();
    Step();
    EXPECT_EQ(effects->transform()->parent(), manager->transform());
}

}  // namespace

namespace {

TEST_F(ComboControllerTest, TheLevelsMeterShowsTheCountAndTheSpeedBurstFromTheThirdKill) {
    GameObject* meter = Instantiate(runtime.LoadTemplate("UI/ComboMeter"));
    Step();
    // Here the manager comes with the template and not from MakeManager, so the fixture's pointer
    // has to be set by hand.
    manager = ComboManager::Instance();
    ASSERT_NE(manager, nullptr);
    GameObject* buff = meter->transform()->Find("Buffs/SpeedBuff")->gameObject();
    Wait(0.1f);
    Kill();
    Wait(0.1f);
    Kill();
    EXPECT_EQ(MeterText(), "X2 COMBO with Glock");
    EXPECT_TRUE(MeterShown());
    EXPECT_FALSE(buff->activeSelf());
    Wait(0.1f);
    // A change of weapon goes on from 2 to 3 and takes over the name, so this meter follows the
    // overall combo. The same kill reaches the level of the speed burst.
    Kill(WeaponNameList::Bat);
    EXPECT_EQ(MeterText(), "X3 COMBO with Bat");
    EXPECT_TRUE(buff->activeSelf());
    Wait(8.1f);
    EXPECT_FALSE(buff->activeSelf());
}

}  // namespace
