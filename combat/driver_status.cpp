/*
 * Stands in for the driver as a target while the vehicle is manned. Init finds out whether the
 * driver is a seated dummy or the hero and copies that one's health, defence and faction. OnHit
 * first lets the armour stop the hit, then sends it to the hero or takes it here, and OnDie hands
 * the object back to the pool.
 */
#include "combat/driver_status.h"

#include "combat/base_status_npc.h"
#include "core/pool_manager.h"
#include "hero/factions_manager.h"
#include "hero/player.h"
#include "vehicles/dummy_driver.h"

using namespace engine;
using Game::Character::CharacterController::DamageType;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::FactionsManager;
using Game::Character::CharacterController::Player;
using Game::GlobalComponent::PoolManager;

namespace Game::Enemy {

void DriverStatus::Init(GameObject* driverObject, bool Vulnerable) {
    Initialization(true);
    // OnDie does nothing while Dead is set, so an object reused after a death has to start with it
    // cleared.
    Dead = false;
    inArmoredVehicle = !Vulnerable;
    driver = driverObject;
    dummyDriver = driverObject ? driverObject->GetComponent<Vehicle::DummyDriver>() : nullptr;
    playerScript = nullptr;
    isPlayer = false;
    const HitEntity* source = nullptr;
    if (Vehicle::DummyDriver* seated = dummyDriver.Get()) {
        GameObject* npc = seated->DriverNPC.Get();
        source = npc ? npc->GetComponentInChildren<BaseStatusNPC>(true) : nullptr;
    } else if (auto* hero = driverObject ? driverObject->GetComponent<Player>() : nullptr) {
        playerScript = hero;
        isPlayer = true;
        source = hero;
    }
    // With no driver entity found, the three values below stay as they were after Initialization.
    if (!source) return;
    Health.Setup(source->Health.Current, source->Health.Max);
    Defence = source->Defence;
    Faction = source->Faction;
}

void DriverStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, Vector3 hitPos, Vector3 hitVector,
                         float defenceReduction) {
    const bool heroTransformer = isPlayer && playerScript && playerScript->IsTransformer;
    // Stands before the faction report, so a shot that the armour stops doesn't count as an attack
    // on a human.
    if (inArmoredVehicle && damageType != DamageType::Instant && !heroTransformer) return;
    if (owner && owner->Faction == Faction::Player) FactionsManager::Instance().PlayerAttackHuman(this);
    if (Player* hero = isPlayer ? playerScript.Get() : nullptr) {
        // The hero's own entity takes the damage; the Health copied in Init is not lowered on this
        // path.
        hero->OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
        return;
    }
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void DriverStatus::OnDie() {
    // The pool return below must happen once per death, so a repeated call ends here.
    if (Dead) return;
    HitEntity::OnDie();
    // The hero's death at the wheel comes with the vehicle interactions; a seated NPC dies in its seat.
    if (!isPlayer && dummyDriver) dummyDriver->DriverDie();
    if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPool(gameObject());
}

void DriverStatus::Describe(TypeBuilder<DriverStatus>&) {}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::DriverStatus, Game::Character::CharacterController::HitEntity)
