/*
 * Runs a kill count with a weapon lent to the hero. Begin equips and locks the weapon, subscribes
 * OnKill and starts the searches, either directly from TaskStart or from a coroutine that waits
 * for the default body. OnKill counts up to the required number and moves the quest on. Finished
 * takes everything back, reading `waiting`, `started` and `weaponSlot` to learn how far the start
 * had come, so these must be kept in step with what was really applied.
 */
#include "quests/massacre_task.h"

#include "combat/weapon_controller.h"
#include "hero/entity_manager.h"
#include "hero/factions_manager.h"
#include "hero/hit_entity.h"
#include "hero/player_interactions_manager.h"
#include "hero/player_manager.h"
#include "progression/game_item_weapon.h"
#include "progression/items_manager.h"
#include "quests/game_event_manager.h"
#include "quests/task_moves.h"
#include "quests/task_search.h"
#include "vehicles/vehicle_status.h"

using namespace engine;
using Game::Character::PlayerInteractionsManager;
using Game::Character::CharacterController::FactionsManager;
using Game::Character::CharacterController::PlayerManager;
using Game::Character::Extras::EntityManager;
using Game::Items::GameItemWeapon;
using Game::Items::ItemsManager;
using Game::Weapons::WeaponController;

namespace Game::GlobalComponent::Qwest {

namespace {
// Gives null unless the id belongs to a weapon item whose `Weapon` is set, so callers may use
// `item->Weapon` without a further check.
GameItemWeapon* WeaponItem(int id) {
    ItemsManager* items = ItemsManager::Instance();
    auto* item = items ? dynamic_cast<GameItemWeapon*>(items->GetItem(id)) : nullptr;
    return item && item->Weapon ? item : nullptr;
}

bool InDefaultBody() {
    const PlayerManager* players = PlayerManager::Instance();
    return players && players->PlayerIsDefault();
}
}  // namespace

void MassacreTask::VisitFields(TaskFieldVisitor& visit) {
    BaseTask::VisitFields(visit);
    visit.Field("WeaponItemID", WeaponItemID);
    visit.Field("RequiredVictimsCount", RequiredVictimsCount);
    visit.Field("MarksTypeNPC", MarksTypeNPC);
    visit.Field("MarksCount", MarksCount);
}

void MassacreTask::Loaded() { CheckMarkType(MarksTypeNPC, "MarksTypeNPC", *this); }

void MassacreTask::TaskStart() {
    if (InDefaultBody()) {
        Begin();
    } else if (GameEventManager* hub = GameEventManager::TryInstance()) {
        // The handle is kept so that Finished can stop the wait. Otherwise Begin would later hand
        // out the weapon for a task the quest has already left.
        waiting = hub->StartCoroutine(WaitForDefaultBody());
    }
}

Routine MassacreTask::WaitForDefaultBody() {
    while (!InDefaultBody()) co_await NextFrame();
    // Cleared before Begin, so that a later Finished does not try to stop a coroutine that is
    // already past its wait.
    waiting = {};
    Begin();
}

void MassacreTask::Begin() {
    started = true;
    StartDialog(DialogData);
    GameEventManager* hub = GameEventManager::TryInstance();
    if (hub) hub->MassacreTaskActive = true;
    const PlayerManager* players = PlayerManager::Instance();
    WeaponController* weapons = players ? players->DefaultWeaponController.Get() : nullptr;
    if (GameItemWeapon* item = WeaponItem(WeaponItemID); item && weapons) {
        const int slot = weapons->WeaponSet.FirstSlotOfType(WeaponController::GetTargetSlot(item->Weapon.Get()));
        if (slot >= 0) {
            // Read before EquipWeapon changes the slot; afterwards the earlier weapon could no
            // longer be found here. With no slot of a fitting type the whole block is skipped,
            // `weaponSlot` stays -1 and Finished leaves the weapons alone.
            slotWeaponBefore = weapons->WeaponSet.Slots[static_cast<std::size_t>(slot)].WeaponPrefab;
            defaultWeaponID = weapons->EquipWeapon(item, slot, true);
            weaponSlot = slot;
            weapons->ChooseSlot(slot);
            weapons->LockWeponSet();
        }
    }
    // Owned by the hub: the registry outlives the level, the task does not.
    killToken = EntityManager::Instance().PlayerKillEvent.Subscribe([this](HitEntity* victim) { OnKill(victim); }, hub);
    searchGo = StartSearches(ShortKindName(SorvaleTypeName),
                             MakeSearch<HitEntity>(MarksCount, MarksTypeNPC, [](HitEntity*) { return true; }));
}

void MassacreTask::OnKill(HitEntity* victim) {
    // A destroyed vehicle raises the same kill event but does not count as a victim.
    if (dynamic_cast<Vehicle::VehicleStatus*>(victim)) return;
    // Tested for equality, so the move is made once: with 50 required, kill 49 returns here, kill
    // 50 goes on, and a 51st would return again. A requirement of 0 is never met, because the
    // first kill already makes the count 1.
    if (++currVictimsCount != RequiredVictimsCount) return;
    MoveForward(*this);
    if (FactionsManager::HasInstance()) {
        FactionsManager& factions = FactionsManager::Instance();
        // Passes the current value negated, so a relation of -6 gives a change of +6, the exact
        // opposite of what has built up.
        factions.ChangePlayerRelations(Faction::Police, -factions.GetPlayerRelationsValue(Faction::Police));
    }
    if (const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance()) {
        EntityManager::Instance().ReturnAllLivingRagdollsAroundPoint(interactions->GetPlayerPosition(), RagdollClearRadius);
    }
}

std::string MassacreTask::TaskStatus() const {
    return TaskText + "\nKilled  " + std::to_string(currVictimsCount) + "/" + std::to_string(RequiredVictimsCount);
}

void MassacreTask::Finished() {
    BaseTask::Finished();
    GameEventManager* hub = GameEventManager::TryInstance();
    if (waiting && hub) hub->StopCoroutine(waiting);
    waiting = {};
    // Left while still waiting, the task has lent no weapon, raised no hub flag and made no
    // subscription, so there is nothing to undo. A second call in a row also ends here.
    if (!started) return;
    started = false;
    if (hub) hub->MassacreTaskActive = false;
    const PlayerManager* players = PlayerManager::Instance();
    if (WeaponController* weapons = players ? players->DefaultWeaponController.Get() : nullptr; weapons && weaponSlot >= 0) {
        // Runs against the order of Begin: the set was locked last and is unlocked first, before
        // the slot is changed.
        weapons->UnlockWeponSet();
        weapons->UnEquipWeapon(weaponSlot);
        if (GameItemWeapon* before = WeaponItem(defaultWeaponID)) {
            weapons->EquipWeapon(before, weaponSlot, false);
        } else if (slotWeaponBefore) {
            // A body without a stored loadout: its own weapon goes back into the slot.
            weapons->WeaponSet.Slots[static_cast<std::size_t>(weaponSlot)].WeaponPrefab = slotWeaponBefore;
            weapons->UpdateWeaponSlotPlaceholder(weaponSlot);
        }
    }
    // The same task object can be started again, for instance after a fall-back, so the slot data
    // and the count return to their initial values.
    slotWeaponBefore = nullptr;
    weaponSlot = -1;
    defaultWeaponID = -1;
    currVictimsCount = 0;
    EntityManager::Instance().PlayerKillEvent.Unsubscribe(killToken);
    StopSearches(searchGo);
}

}  // namespace Game::GlobalComponent::Qwest
