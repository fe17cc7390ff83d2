/*
 * Checks how a weapon controller picks, equips, stores and fires weapons for the hero and for
 * NPCs. The fixture arms an owner with fists in slot 0 and the listed slots after them; the tests
 * then equip items, choose slots and attack, and read the victim's health, the weapon in hand and
 * the saved loadout. An attack takes two calls: one records the request, the next carries it out
 * with the held weapon. Equipping fills a slot without taking the weapon up, so ChooseSlot has to
 * follow. The hero's lasting equipment is saved, while temporary weapons and those of NPCs are
 * kept out of the loadout.
 */
#include "arsenal_world.h"

#include "combat/melee_hit_assistant.h"
#include "combat/melee_weapon.h"
#include "combat/ranged_weapon.h"
#include "hero/player_manager.h"
#include "platform/animation.h"
#include "ui/ui_game.h"
#include "hero/player.h"
#include "progression/stats_list.h"

using namespace arsenal_test;
using Game::Character::CharacterController::Player;
using Game::Character::Stats::StatsList;
using Game::Character::Stats::StatsMas;
using Game::Shop::Loadout;

ENGINE_TYPE(arsenal_test::TestWeapon, Game::Weapons::Weapon)

namespace {

class WeaponControllerTest : public ArsenalWorld {
protected:
    // The hero's controller: the fists, then Melee, Additional, Main, Heavy.
    WeaponController* MakeHeroController(float meleeDamageStat) {
        hero = MakeEntity<Player>("Hero", Faction::Player);
        StatsMas melee;
        melee.stat = StatsList::MeleeWeaponDamage;
        // Six equal values, so the factor does not depend on which upgrade level is read.
        melee.values = std::vector<float>(6, meleeDamageStat);
        hero->stats.upgradeValues.m_Details = {melee};
        hero->gameObject()->AddComponent<PlayerStoreProfile>();
        // With the fists at index 0 the slots are 1 Melee, 2 Additional, 3 Main and 4 Heavy. The
        // tests use these numbers directly, and 5 is the first index past the end.
        WeaponController* controller = MakeArmed(hero, {WeaponSlotTypes::Melee, WeaponSlotTypes::Additional,
                                                        WeaponSlotTypes::Main, WeaponSlotTypes::Heavy});
        controller->Initialization();
        // Follows the set-up so that the melee factor comes from the stats filled in above.
        controller->UpdatePlayerStats();
        return controller;
    }

    std::string StoredLoadout() const { return Prefs::GetString("v1_3_Loadout"); }

    Player* hero = nullptr;
};

TEST_F(WeaponControllerTest, DamageReachesTheVictimThroughItsDefenceWithTheHerosMeleeFactor) {
    struct Case {
        const char* what;
        bool heroOwner;
        float meleeStat;
        WeaponArchetype archetype;
        DamageType damageType;
        float victimDefence;
        float defenceIgnorence;
        float expectedHealth;  // of 100, weapon damage 20
    };
    // Health left is 100 - 20 * factor * (1 - defence left). A stat of 1.5 costs 30 and leaves 70,
    // and a stat of 0 counts as a factor of 1. Defence 0.5 less 0.2 leaves 0.3, so the hit costs
    // 14 and leaves 86. Ignoring 0.5 of a defence of 0.3 stops at zero and leaves 80; without that
    // limit the hit would cost 24.
    const Case cases[] = {
        {"hero melee, stat 1.5", true, 1.5f, WeaponArchetype::Melee, DamageType::MeleeHit, 0, 0, 70},
        {"hero melee, no stat in the data", true, 0, WeaponArchetype::Melee, DamageType::MeleeHit, 0, 0, 80},
        {"hero gun is not scaled", true, 1.5f, WeaponArchetype::Ranged, DamageType::Bullet, 0, 0, 80},
        {"NPC melee is not scaled", false, 1.5f, WeaponArchetype::Melee, DamageType::MeleeHit, 0, 0, 80},
        {"defence 0.5", false, 1, WeaponArchetype::Ranged, DamageType::Bullet, 0.5f, 0, 90},
        {"defence 0.5 less 0.2 ignored", false, 1, WeaponArchetype::Ranged, DamageType::Bullet, 0.5f, 0.2f, 86},
        {"ignorance beyond the defence", false, 1, WeaponArchetype::Ranged, DamageType::Energy, 0.3f, 0.5f, 80},
        {"defence of another type", false, 1, WeaponArchetype::Ranged, DamageType::Explosion, 0, 0.5f, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WeaponController* controller = nullptr;
        if (c.heroOwner) {
            controller = MakeHeroController(c.meleeStat);
        } else {
            controller = MakeArmed(MakeEntity("Gangster", Faction::Gang), {});
            controller->Initialization();
        }
        // No slot has been chosen, so the fists are the weapon in hand, and changing their fields
        // stages each case without equipping anything.
        fists->Archetype = c.archetype;
        fists->WeaponDamageType = c.damageType;
        fists->DefenceIgnorence = c.defenceIgnorence;
        HitEntity* victim = MakeEntity("Victim", Faction::Civilian, {0, 0, 2});
        victim->Defence.SetValue(DamageType::Bullet, c.victimDefence);
        victim->Defence.SetValue(DamageType::Energy, c.victimDefence);
        // Only records the target; the blow falls in AttackWithWeapon.
        controller->Attack(victim);
        controller->AttackWithWeapon();
        EXPECT_FLOAT_EQ(victim->Health.Current, c.expectedHealth);
        EXPECT_EQ(victim->LastHitOwner.Get(), controller->Owner.Get());
        EXPECT_EQ(victim->LastDamageType, c.damageType);
    }
}

TEST_F(WeaponControllerTest, TheRecordedRequestRepeatsUntilReplaced) {
    WeaponController* controller = MakeArmed(MakeEntity("Gangster", Faction::Gang), {});
    LogCapture log;
    controller->Initialization();
    controller->AttackWithWeapon();
    EXPECT_TRUE(log.Contains(LogType::Error, "Unsupported attack method!")) << "nothing recorded yet";
    controller->Attack();
    controller->AttackWithWeapon();
    // Carried out with no new request in between, which shows that a strike does not use the
    // request up.
    controller->AttackWithWeapon();
    EXPECT_EQ(fists->plainAttacks, 2);
    controller->Attack(Vector3::left);
    controller->AttackWithWeapon();
    EXPECT_EQ(fists->directedAttacks, 1);
    EXPECT_EQ(fists->lastDirection, Vector3::left);
    // Still 2: the directed request took the place of the plain one and was not added to it.
    EXPECT_EQ(fists->plainAttacks, 2);
}

TEST_F(WeaponControllerTest, TargetSlotOfEveryWeaponType) {
    // The last row uses a number outside the named weapon types; such a value goes to the
    // Universal slot.
    const std::pair<WeaponTypes, WeaponSlotTypes> table[] = {
        {WeaponTypes::None, WeaponSlotTypes::None},       {WeaponTypes::Melee, WeaponSlotTypes::Melee},
        {WeaponTypes::Pistol, WeaponSlotTypes::Additional}, {WeaponTypes::Rifle, WeaponSlotTypes::Main},
        {WeaponTypes::Heavy, WeaponSlotTypes::Heavy},     {WeaponTypes::Shotgun, WeaponSlotTypes::Main},
        {WeaponTypes::SMG, WeaponSlotTypes::Additional},  {static_cast<WeaponTypes>(9), WeaponSlotTypes::Universal},
    };
    for (const auto& [type, slot] : table) {
        TestWeapon* weapon = MakeTemplate("W", type);
        EXPECT_EQ(WeaponController::GetTargetSlot(weapon), slot) << static_cast<int>(type);
    }
}

TEST_F(WeaponControllerTest, ASlotOutsideTheSetOrEmptyLeavesTheFistsInHand) {
    WeaponController* controller = MakeHeroController(1);
    TestWeapon* pistol = MakeTemplate("Pistol", WeaponTypes::Pistol);
    // The result is the id of the item that was in the slot, and 0 means the slot was empty.
    // Nothing is taken in hand yet.
    ASSERT_EQ(controller->EquipWeapon(MakeWeaponItem(8, pistol), 2, false), 0);
    controller->ChooseSlot(2);
    Weapon* held = controller->CurrentWeapon();
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, fists);
    EXPECT_TRUE(held->gameObject()->activeSelf());
    // Indexes on both sides of the range 0 to 4. They are ignored, unlike an empty slot inside the
    // range, which brings out the fists.
    for (int outside : {-1, 5, 99}) {
        controller->ChooseSlot(outside);
        EXPECT_EQ(controller->CurrentWeapon(), held) << outside;
    }
    controller->ChooseSlot(3);
    EXPECT_EQ(controller->CurrentWeapon(), fists) << "the empty Main slot";
    EXPECT_FALSE(held->gameObject()->activeSelf());
    controller->LockWeponSet();
    // Slot 2 still holds the pistol, so only the lock can keep the fists in hand.
    controller->ChooseSlot(2);
    EXPECT_EQ(controller->CurrentWeapon(), fists) << "a locked set keeps its choice";
}

TEST_F(WeaponControllerTest, EquipRefusesALockedSetAndAnIndexOutsideTheSlots) {
    WeaponController* controller = MakeHeroController(1);
    Game::Items::GameItemWeapon* item = MakeWeaponItem(8, MakeTemplate("Pistol", WeaponTypes::Pistol));
    for (int outside : {-1, 5}) {
        // A refusal is -1, which a caller must keep apart from 0, the answer for a slot that was
        // empty before.
        EXPECT_EQ(controller->EquipWeapon(item, outside, false), -1) << outside;
        controller->UnEquipWeapon(outside);
        // An index outside the slots reads as empty instead of reaching past the list.
        EXPECT_TRUE(controller->WeaponSlotIsEmpty(outside));
    }
    EXPECT_EQ(controller->EquipWeapon(nullptr, 2, false), -1);
    controller->LockWeponSet();
    EXPECT_EQ(controller->EquipWeapon(item, 2, false), -1);
    EXPECT_TRUE(controller->WeaponSlotIsEmpty(2));
    // Refused calls, including UnEquipWeapon with a bad index, must not write the saved loadout.
    EXPECT_FALSE(Prefs::HasKey("v1_3_Loadout"));
}

TEST_F(WeaponControllerTest, EquipStoresTheItemUnderTheSlotKeyAndReturnsTheOneBefore) {
    WeaponController* controller = MakeHeroController(1);
    TestWeapon* glock = MakeTemplate("Glock", WeaponTypes::Pistol);
    TestWeapon* magnum = MakeTemplate("Magnum", WeaponTypes::Pistol);
    EXPECT_EQ(controller->EquipWeapon(MakeWeaponItem(8, glock), 2, false), 0);
    EXPECT_EQ(controller->EquipWeapon(MakeWeaponItem(9, magnum), 2, false), 8);
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().Weapons.at("WeaponSlot2"), 9);
    Weapon* instance = controller->WeaponSet.Slots[2].WeaponInstance.Get();
    ASSERT_NE(instance, nullptr);
    // The slot holds an instance from the pool and not the template itself; the pool can name the
    // template it came from.
    EXPECT_EQ(pools->PrefabOf(instance->gameObject()), magnum->gameObject());
    EXPECT_EQ(instance->transform()->parent(), controller->WeaponSet.Slots[2].Placeholder->transform());
    EXPECT_EQ(instance->transform()->localPosition(), Vector3::zero);
    EXPECT_FALSE(instance->gameObject()->activeSelf()) << "waits in the slot until chosen";

    // Reads the saved data back over the loadout in memory, so the next check sees what was stored
    // and not what was merely set.
    PlayerStoreProfile::LoadLoadout();
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().Weapons.at("WeaponSlot2"), 9) << "saved";

    controller->UnEquipWeapon(2);
    EXPECT_TRUE(controller->WeaponSlotIsEmpty(2));
    EXPECT_EQ(controller->WeaponSet.Slots[2].WeaponInstance.Get(), nullptr);
    // The pointer taken before stays usable, since the object goes back to the pool switched off
    // and is not destroyed.
    EXPECT_FALSE(instance->gameObject()->activeInHierarchy());
    PlayerStoreProfile::LoadLoadout();
    // An emptied slot keeps its key with the value 0.
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().Weapons.at("WeaponSlot2"), 0);
}

TEST_F(WeaponControllerTest, EquippingTheHeldSlotTakesUpTheFistsUntilTheSlotIsChosenAgain) {
    WeaponController* controller = MakeHeroController(1);
    controller->EquipWeapon(MakeWeaponItem(8, MakeTemplate("Glock", WeaponTypes::Pistol)), 2, false);
    controller->ChooseSlot(2);
    Weapon* glock = controller->CurrentWeapon();
    // Replaces the weapon in hand. The controller has to let go of the old instance before it is
    // put away, and it does not take up the new one by itself.
    controller->EquipWeapon(MakeWeaponItem(10, MakeTemplate("Eagle", WeaponTypes::Pistol)), 2, false);
    EXPECT_EQ(controller->CurrentWeapon(), fists);
    EXPECT_FALSE(glock->gameObject()->activeInHierarchy());
    controller->ChooseSlot(2);
    EXPECT_EQ(controller->CurrentWeapon(), controller->WeaponSet.Slots[2].WeaponInstance.Get());
    EXPECT_NE(controller->CurrentWeapon(), glock);
}

TEST_F(WeaponControllerTest, ATemporaryWeaponNeverReachesTheStoredLoadout) {
    WeaponController* controller = MakeHeroController(1);
    controller->EquipWeapon(MakeWeaponItem(11, MakeTemplate<RangedWeapon>("Ak74", WeaponTypes::Rifle)), 3, false);
    auto* minigun = MakeTemplate<RangedWeapon>("Minigun", WeaponTypes::Heavy);
    // The third argument marks the weapon as temporary. The call still returns the replaced item's
    // id, and the loadout goes on naming the rifle while the slot holds the minigun.
    EXPECT_EQ(controller->EquipWeapon(MakeWeaponItem(24, minigun), 3, true), 11) << "the bought rifle";
    auto* given = dynamic_cast<RangedWeapon*>(controller->WeaponSet.Slots[3].WeaponInstance.Get());
    ASSERT_NE(given, nullptr);
    // A temporary gun fires without using up ammunition.
    EXPECT_FALSE(given->IsFiniteAmmo);
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().Weapons.at("WeaponSlot3"), 11);

    // Another slot's save writes the whole loadout: the rifle is still the hero's.
    controller->EquipWeapon(MakeWeaponItem(8, MakeTemplate("Glock", WeaponTypes::Pistol)), 2, false);
    PlayerStoreProfile::LoadLoadout();
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().Weapons.at("WeaponSlot3"), 11);
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().Weapons.at("WeaponSlot2"), 8);

    // Given back for good, the same gun counts its ammunition again.
    controller->EquipWeapon(MakeWeaponItem(24, minigun), 3, false);
    // The pool can hand out the instance whose flag was cleared for temporary use, so equipping
    // must set the flag each time and not rely on the template's value.
    EXPECT_TRUE(dynamic_cast<RangedWeapon*>(controller->WeaponSet.Slots[3].WeaponInstance.Get())->IsFiniteAmmo);
}

TEST_F(WeaponControllerTest, AnNPCsEquipLeavesTheHerosLoadoutAlone) {
    WeaponController* controller = MakeArmed(MakeEntity("Gangster", Faction::Gang), {WeaponSlotTypes::Additional});
    controller->Initialization();
    EXPECT_EQ(controller->EquipWeapon(MakeWeaponItem(8, MakeTemplate("Glock", WeaponTypes::Pistol)), 1, false), 0);
    EXPECT_FALSE(controller->WeaponSlotIsEmpty(1));
    // The slot key is the same kind the hero's loadout uses, so an NPC's equip that wrote it would
    // change the hero's equipment.
    EXPECT_FALSE(PlayerStoreProfile::CurrentLoadout().Weapons.contains("WeaponSlot1"));
    EXPECT_FALSE(Prefs::HasKey("v1_3_Loadout"));
}

TEST_F(WeaponControllerTest, TheListSelectsByIndexNameAndArchetype) {
    WeaponController* controller = MakeArmed(MakeEntity("Gangster", Faction::Gang), {});
    controller->Initialization();
    auto* empty = MakeTemplate<RangedWeapon>("EmptyGun", WeaponTypes::Pistol);
    auto* loaded = MakeTemplate<RangedWeapon>("LoadedGun", WeaponTypes::Rifle);
    // Gives only this gun a reserve, so a choice by archetype has to pass over index 1 and reach
    // index 2.
    loaded->AmmoOutOfCartridgeCount = 5;
    TestWeapon* bat = MakeTemplate("Bat", WeaponTypes::Melee, WeaponArchetype::Melee);
    // The order fixes the indexes: bat 0, empty gun 1, loaded gun 2.
    for (Weapon* w : std::initializer_list<Weapon*>{bat, empty, loaded}) controller->AddWeaponInList(w);
    // Adding a weapon a second time changes nothing, so the count stays at 3.
    controller->AddWeaponInList(bat);
    ASSERT_EQ(controller->Weapons.size(), 3u);

    controller->InitWeapon(0);
    // False steps back and wraps from 0 to 2; true steps forward and wraps from 2 to 0.
    controller->SwitchWeapon(false);
    EXPECT_EQ(controller->CurrentWeaponIndex(), 2);
    controller->SwitchWeapon(true);
    EXPECT_EQ(controller->CurrentWeaponIndex(), 0);
    controller->GetWeapon(std::string_view("LoadedGun"));
    EXPECT_EQ(controller->CurrentWeapon(), loaded);
    controller->GetWeapon(std::string_view("NoSuchGun"));
    // An unknown name does not keep the loaded gun in hand but falls back to the bat.
    EXPECT_EQ(controller->CurrentWeapon(), bat);

    EXPECT_TRUE(controller->ActivateWeaponByType(WeaponArchetype::Ranged));
    EXPECT_EQ(controller->CurrentWeapon(), loaded) << "the gun without ammunition is skipped";
    controller->InitWeapon(0);  // puts the gun away: its cartridge goes back to the reserve
    // Has to come after the gun is put away, because the returned cartridge would otherwise refill
    // the reserve and the gun could be chosen again.
    loaded->AmmoOutOfCartridgeCount = 0;
    EXPECT_FALSE(controller->ActivateWeaponByType(WeaponArchetype::Ranged));
    // A failed choice leaves the held weapon as it was.
    EXPECT_EQ(controller->CurrentWeapon(), bat);

    // Takes the loaded gun up first, so that the removal hits the weapon in hand.
    controller->InitWeapon(2);
    controller->RemoveWeaponFromList(loaded);
    EXPECT_EQ(controller->CurrentWeapon(), bat) << "a removed weapon hands over to the melee one";
    EXPECT_EQ(controller->Weapons.size(), 2u);
}

TEST_F(WeaponControllerTest, OnlyTheHeldWeaponIsWiredToTheController) {
    WeaponController* controller = MakeHeroController(1);
    controller->EquipWeapon(MakeWeaponItem(8, MakeTemplate("Glock", WeaponTypes::Pistol)), 2, false);
    EXPECT_EQ(fists->InflictDamageEvent.size(), 1u);
    controller->ChooseSlot(2);
    // The fists lose their handlers once put away; otherwise a weapon no longer held could still
    // deal damage through the controller.
    EXPECT_EQ(fists->InflictDamageEvent.size(), 0u);
    EXPECT_EQ(fists->PerformAttackEvent.size(), 0u);
    EXPECT_EQ(controller->CurrentWeapon()->InflictDamageEvent.size(), 1u);
    controller->ChooseSlot(2);
    EXPECT_EQ(controller->CurrentWeapon()->InflictDamageEvent.size(), 1u) << "assigned, not added";
    EXPECT_TRUE(controller->CheckIsThisWeaponControllerWeapon(controller->CurrentWeapon()));
    EXPECT_FALSE(controller->CheckIsThisWeaponControllerWeapon(fists));
}

TEST_F(WeaponControllerTest, TheAttackDelayAndTheFirstFrameDefaults) {
    GameObject* holder = GameObject::Create("Holder");
    auto* melee = holder->AddComponent<TestWeapon>();
    melee->Archetype = WeaponArchetype::Melee;
    // A delay of -1 stands for an unset value, which the first frame replaces with 1.
    melee->AttackDelay = -1;
    Step();
    EXPECT_FLOAT_EQ(melee->AttackDelay, 1);
    EXPECT_FLOAT_EQ(melee->Damage, 1);
    EXPECT_FLOAT_EQ(melee->AttackDistance, 1);

    melee->AttackDelay = 0.5f;
    melee->lastAttackTime = Time::time();
    const float start = Time::time();
    EXPECT_TRUE(melee->IsOnCooldown());
    // Stops short of the full 0.5 s, because the clock is a sum of rounded steps and may fall on
    // either side of the limit. The two steps afterwards get clear of it.
    while (Time::time() - start < 0.49f) {
        EXPECT_TRUE(melee->IsOnCooldown()) << Time::time() - start;
        Step();
    }
    Step(2);
    EXPECT_FALSE(melee->IsOnCooldown());
}

}  // namespace

namespace {

// Counts how often it is put away. The override does not call the base version, so the count is
// its only effect.
class CountingWeapon : public TestWeapon {
public:
    int deinits = 0;
    void DeInit() override { ++deinits; }
};

TEST_F(WeaponControllerTest, LeavingToTheMenuPutsAwayOnlyTheDefaultHerosWeapon) {
    auto* screen = GameObject::Create("UI")->AddComponent<Game::UI::UIGame>();
    WeaponController* heroWeapons = MakeHeroController(1);
    WeaponController* npcWeapons = MakeArmed(MakeEntity("Gangster", Faction::Gang), {});
    auto* held = GameObject::Create("Held", hero->transform())->AddComponent<CountingWeapon>();
    auto* npcHeld = GameObject::Create("NpcHeld", npcWeapons->transform())->AddComponent<CountingWeapon>();
    // Put straight into the fists' slot, without equipping. ActivateFists for the hero and
    // Initialization for the NPC then take these weapons in hand.
    heroWeapons->WeaponSet.Slots[0].WeaponInstance = held;
    npcWeapons->WeaponSet.Slots[0].WeaponInstance = npcHeld;
    heroWeapons->ActivateFists();
    npcWeapons->Initialization();
    GameObject::Create("Players")->AddComponent<Game::Character::CharacterController::PlayerManager>();
    heroWeapons->Initialization();  // set up again: still one leave-to-menu listener
    // Taken after all the set-up, which may already have put the weapons away, so that only the
    // change caused by leaving counts.
    const int heroBefore = held->deinits;
    const int npcBefore = npcHeld->deinits;
    screen->OnExitInMenu.Raise();
    // Exactly one more: a second listener left by the repeated set-up would add two.
    EXPECT_EQ(held->deinits, heroBefore + 1);
    EXPECT_EQ(npcHeld->deinits, npcBefore);
}

TEST_F(WeaponControllerTest, TheMeleeStateStartsTheHitOnceAtItsFirstUpdate) {
    WeaponController* controller = MakeArmed(MakeEntity("Gangster", Faction::Gang), {});
    controller->gameObject()->AddComponent<Animator>();
    auto* knife = GameObject::Create("Knife", controller->transform())->AddComponent<MeleeWeapon>();
    knife->MeleeAnimations.push_back({MeleeWeapon::MeleeAttackState::PunchLeft1, nullptr, 0.5f});
    // Set before Initialization, which takes the weapon of slot 0 in hand.
    controller->WeaponSet.Slots[0].WeaponInstance = knife;
    controller->Initialization();
    int hits = 0;
    // Subscribed after Initialization, since the controller assigns its own handler when it takes
    // a weapon up and could drop one added earlier.
    knife->PerformAttackEvent.Subscribe([&](Weapon*) { ++hits; });
    MeleeHitAssistant assistant;
    Animator* animator = controller->GetComponent<Animator>();
    const AnimatorStateInfo state{};
    // The test calls the state's callbacks itself, in the animator's place. Entering arms the hit,
    // the first update starts it, and later updates do nothing until the state is entered again.
    assistant.OnStateEnter(animator, state, 0);
    assistant.OnStateUpdate(animator, state, 0);
    assistant.OnStateUpdate(animator, state, 0);
    EXPECT_EQ(hits, 1) << "the animator's \"Melee\" of 0 is PunchLeft1";
    assistant.OnStateEnter(animator, state, 0);
    assistant.OnStateUpdate(animator, state, 0);
    EXPECT_EQ(hits, 2);
}

}  // namespace

// Stands after the class it registers and names TestWeapon as its base, itself registered above as
// a Weapon.
ENGINE_TYPE(CountingWeapon, arsenal_test::TestWeapon)
