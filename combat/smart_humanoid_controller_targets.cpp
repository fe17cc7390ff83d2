// The smart controller's target lists and the choice of the nearest target.
#include "combat/smart_humanoid_controller.h"

#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "combat/driver_status.h"
#include "combat/ragdoll_status.h"
#include "hero/animation_controller.h"
#include "hero/entity_manager.h"
#include "hero/factions_manager.h"
#include "hero/human.h"
#include "hero/player_manager.h"
#include "vehicles/vehicle_status.h"

#include <algorithm>
#include <limits>
#include <string>

using namespace engine;
using Game::Character::CharacterController::FactionsManager;
using Game::Character::CharacterController::PlayerManager;
using Game::Character::CharacterController::Relations;
using Game::Character::Extras::EntityManager;

namespace Game::Enemy {

namespace {

// Entries are compared by the object they resolve to, so a null target matches handles whose
// object is gone.
bool Contains(const SmartHumanoidController::TargetList& list, const Character::CharacterController::HitEntity* target) {
    return std::any_of(list.begin(), list.end(), [target](const auto& entry) { return entry.Get() == target; });
}

// Erases each entry that resolves to the target. With null it sweeps out the empty handles, which
// NearestOf relies on.
void Remove(SmartHumanoidController::TargetList& list, const Character::CharacterController::HitEntity* target) {
    std::erase_if(list, [target](const auto& entry) { return entry.Get() == target; });
}

// Without a factions manager nobody is a friend, and nobody an enemy of the sensor's.
Relations RelationBetween(Character::CharacterController::Faction a, Character::CharacterController::Faction b) {
    return FactionsManager::HasInstance() ? FactionsManager::Instance().GetRelations(a, b) : Relations::Neutral;
}

}  // namespace

// The target is dereferenced unchecked, so callers test for null first. With no status of its own
// the controller counts as NoneFaction.
bool SmartHumanoidController::IsFriendly(const HitEntity* target) const {
    const Character::CharacterController::Faction own =
        currentStatus ? currentStatus->Faction : Character::CharacterController::Faction::NoneFaction;
    return RelationBetween(own, target->Faction) == Relations::Friendly;
}

// Looser than TargetsToAttackPredicate: a neutral target passes here, so one that provoked this
// NPC can be fought without being an enemy by faction.
bool SmartHumanoidController::PersonalTargetsToAttackPredicate(const HitEntity* target) const { return !IsFriendly(target); }

bool SmartHumanoidController::TargetsToAttackPredicate(const HitEntity* target) const {
    const Character::CharacterController::Faction own =
        currentStatus ? currentStatus->Faction : Character::CharacterController::Faction::NoneFaction;
    const Relations relation = RelationBetween(own, target->Faction);
    // Neutral targets pass only with the flag set; friendly ones fail either way.
    return relation == Relations::Hostile || (IsFCKingManiac && relation != Relations::Friendly);
}

void SmartHumanoidController::AddTarget(HitEntity* newTarget, bool toSecondary) {
    if (!IsInited() || !newTarget) return;
    if (IsFriendly(newTarget)) return;
    // Leaves out the NPC's own status and anything parented under the controlled NPC, so it can't
    // target its own parts.
    if (newTarget == currentStatus.Get() || newTarget->transform()->IsChildOf(CurrentControlledNpc()->transform())) return;
    TargetList& targets = toSecondary ? secondaryTargetInSightSensor : targetInSightSensor;
    if (!Contains(targets, newTarget)) targets.emplace_back(newTarget);
}

void SmartHumanoidController::AddPersonalTarget(HitEntity* newTarget) { AggroOnHitEvent(newTarget); }

void SmartHumanoidController::AggroOnHitEvent(HitEntity* disturber) {
    if (!IsInited() || !disturber || IsFriendly(disturber)) return;
    // The disturber goes into two lists. The personal entry makes a neutral one eligible, while
    // the sight entry still has to pass the stricter TargetsToAttackPredicate.
    if (!Contains(personalTargets, disturber)) personalTargets.emplace_back(disturber);
    AddTarget(disturber, false);
}

void SmartHumanoidController::RemoveTarget(HitEntity* oldTarget, bool fromSighnLine) {
    // Losing the line of sight doesn't drop the player; a call with fromSighnLine false does.
    if (fromSighnLine && oldTarget && oldTarget == EntityManager::Instance().Player()) return;
    // While running out the primary list is left untouched, so only the secondary one forgets the
    // target.
    if (currentActionState != ActionState::RunOut) Remove(targetInSightSensor, oldTarget);
    Remove(secondaryTargetInSightSensor, oldTarget);
}

void SmartHumanoidController::RemoveEverywhere(const HitEntity* target) {
    Remove(personalTargets, target);
    Remove(targetInSightSensor, target);
    Remove(secondaryTargetInSightSensor, target);
}

// True for the hero itself, for a driver that is the player, and for the ragdoll standing in for
// the hero. NearestOf uses it to decide whether an inactive target should be replaced by the
// hero's present form.
bool SmartHumanoidController::IsHeroForm(const HitEntity* target) const {
    const HitEntity* hero = EntityManager::Instance().Player();
    if (hero && target == hero) return true;
    if (const auto* driver = dynamic_cast<const DriverStatus*>(target)) return driver->IsPlayer();
    if (const auto* ragdoll = dynamic_cast<const RagdollStatus*>(target); ragdoll && hero) {
        // Whom the ragdoll stands in for: its wake-uper knows, or the hero holds it as its current one.
        if (ragdoll->wakeUper && ragdoll->wakeUper->OriginHitEntity() == hero) return true;
        const auto* human = dynamic_cast<const Character::CharacterController::Human*>(hero);
        return human && human->CurrentRagdoll() && human->CurrentRagdoll() == ragdoll->MainRootObject();
    }
    return false;
}

// Squared distance, enough for comparing and without a square root: a closest point 3 and 4 units
// away along two axes gives 25, not 5. Measuring to the collider's bounds makes a large target
// count from its near side, not its centre.
float SmartHumanoidController::SqrRangeTo(const HitEntity* target) const {
    const Vector3 position = rootTransform->position();
    const Vector3 closest = target->MainCollider ? target->MainCollider->ClosestPointOnBounds(position) : target->transform()->position();
    return (closest - position).sqrMagnitude();
}

// minRange is both input and output: a target must beat the incoming value, and it is lowered only
// when one is chosen. On equal ranges the earlier entry stays.
SmartHumanoidController::HitEntity* SmartHumanoidController::NearestOf(const TargetList& list, TargetList& snapshot, bool personal, float& minRange) {
    // The walk below edits `list`; it walks a copy made into a buffer that keeps its room.
    snapshot.assign(list.begin(), list.end());
    HitEntity* nearest = nullptr;
    for (const Ref<HitEntity>& entry : snapshot) {
        HitEntity* target = entry.Get();
        if (!target) {
            // Gone: every list drops its empty handles to it.
            RemoveEverywhere(nullptr);
            continue;
        }
        if (!target->gameObject()->activeInHierarchy()) {
            const bool hero = IsHeroForm(target);
            PlayerManager* players = hero ? PlayerManager::Instance() : nullptr;
            // A hero getting in or out of a vehicle is inactive only for the moment, so the entry
            // is skipped but stays in its lists.
            const bool enteringVehicle = hero && target == EntityManager::Instance().Player() && players &&
                                         players->AnimationController && players->AnimationController->IsGettingInOrOut();
            if (enteringVehicle) continue;
            RemoveEverywhere(target);
            if (hero && players) {
                HitEntity* replacement = players->PlayerAsTarget();
                // Without these checks the entry just removed, or another inactive form, would
                // come straight back into the lists.
                if (replacement && replacement != target && replacement->gameObject()->activeInHierarchy()) {
                    if (personal) {
                        AddPersonalTarget(replacement);
                    } else {
                        // The snapshot is already taken, so this walk doesn't see the replacement.
                        // If the walk was over the sight list and finds nothing, the secondary
                        // list is copied afterwards and can yield it in the same search.
                        AddTarget(replacement, true);
                    }
                }
            }
            continue;
        }
        if (target->IsDead()) {
            RemoveEverywhere(target);
            continue;
        }
        // A target that fails the predicate stays listed, since relations are asked anew on each
        // search.
        if (!(personal ? PersonalTargetsToAttackPredicate(target) : TargetsToAttackPredicate(target))) continue;
        const float range = SqrRangeTo(target);
        if (range < minRange) {
            minRange = range;
            nearest = target;
        }
    }
    return nearest;
}

// The lists are ranked, not merged: an acceptable personal target at squared range 400 wins over
// one in sight at 25. On a null result minRange stays infinite.
SmartHumanoidController::HitEntity* SmartHumanoidController::FindNearesEnemyTarget(float& minRange) {
    minRange = std::numeric_limits<float>::infinity();
    if (personalTargets.empty() && targetInSightSensor.empty() && secondaryTargetInSightSensor.empty()) {
        if (DebugLog) Debug::Log("Вокруг ни души", this);
        return nullptr;
    }
    HitEntity* result = NearestOf(personalTargets, personalTargetsToAttack, true, minRange);
    // A list that yielded nothing left minRange at infinity, so this one starts with no limit
    // carried over.
    if (!result) result = NearestOf(targetInSightSensor, targetsToAttack, false, minRange);
    if (!result) result = NearestOf(secondaryTargetInSightSensor, secondaryTargetsToAttack, false, minRange);
    // The armoured vehicle takes the driver's place as the target, but minRange remains the range
    // measured to the driver.
    if (const auto* driver = dynamic_cast<const DriverStatus*>(result); driver && driver->InArmoredVehicle()) {
        if (auto* vehicle = driver->gameObject()->GetComponentInParent<Vehicle::VehicleStatus>()) result = vehicle;
    }
    if (DebugLog) Debug::Log(result ? "Выбрал целью " + result->name() : std::string("Не нашел подходящей цели"), this);
    return result;
}

}  // namespace Game::Enemy
