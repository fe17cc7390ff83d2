/*
 * Keeps four ordered sets of weak handles and answers searches, alarms, kill credit and pool
 * sweeps from them. Register puts an entity among the living and takes it off the killed; OnDeath
 * does the reverse, so a body used again has to register again to be found. Searches walk the
 * living set from first to last and skip handles whose object is gone, since such entries stay
 * until that set's next Add or Remove. Alarms share one result list, guarded by answeringAlarm,
 * and keep a reload time for each disturber.
 */
#include "hero/entity_manager.h"

#include "combat/base_status_npc.h"
#include "combat/ragdoll_status.h"
#include "core/pool_manager.h"
#include "hero/factions_manager.h"
#include "hero/human.h"
#include "hero/player_manager.h"
#include "progression/level_manager.h"

#include <algorithm>

using namespace engine;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::FactionsManager;
using Game::Character::CharacterController::Human;
using Game::Character::CharacterController::PlayerManager;
using Game::Character::CharacterController::Relations;
using Game::Enemy::BaseStatusNPC;
using Game::Enemy::RagdollStatus;
using Game::GlobalComponent::PoolManager;

namespace Game::Character::Extras {

namespace {

// The edge counts as inside, unlike in Find. activeSelf is the object's own switch only, so a
// caller that cares about inactive parents must test activeInHierarchy too.
bool ActiveWithin(const Component* c, Vector3 point, float radius) {
    return c->gameObject()->activeSelf() && Vector3::Distance(c->transform()->position(), point) <= radius;
}

// Takes the handle by value, since the coroutine outlives the call that starts it, and tests it
// after the wait because the ragdoll may be gone by then.
Routine DeInitRagdollLater(Ref<RagdollStatus> ragdoll) {
    co_await WaitForSeconds(0.2f);
    if (ragdoll && ragdoll->wakeUper) ragdoll->wakeUper->DeInitRagdoll(true, true, false);
}

}  // namespace

template <class T>
void EntityManager::OrderedSet<T>::DropGone() {
    std::erase_if(order, [](const Ref<T>& entry) { return !entry; });
}

template <class T>
bool EntityManager::OrderedSet<T>::Add(T* item) {
    DropGone();
    if (Contains(item)) return false;
    order.emplace_back(item);
    return true;
}

template <class T>
bool EntityManager::OrderedSet<T>::Remove(T* item) {
    DropGone();
    const auto at = std::find_if(order.begin(), order.end(), [item](const Ref<T>& entry) { return entry.Get() == item; });
    if (at == order.end()) return false;
    order.erase(at);
    return true;
}

template <class T>
bool EntityManager::OrderedSet<T>::Contains(const T* item) const {
    // A gone entry holds no object, so a new object at its address is not mistaken for it.
    return std::any_of(order.begin(), order.end(), [item](const Ref<T>& entry) { return entry.Get() == item; });
}

EntityManager& EntityManager::Instance() {
    static EntityManager instance;
    return instance;
}

EntityManager::HitEntity* EntityManager::Player() const {
    for (const auto& entry : players.items()) {
        auto* human = dynamic_cast<Human*>(entry.Get());
        if (human && !human->Remote()) return human;
    }
    return nullptr;
}

void EntityManager::Register(HitEntity* entity) {
    enemies.Add(entity);
    killedEntities.Remove(entity);
}

void EntityManager::RegisterPlayer(HitEntity* entity) {
    players.Add(entity);
}

void EntityManager::UnregisterPlayer(HitEntity* entity) {
    if (entity) players.Remove(entity);
}

void EntityManager::RegisterLivingRagdoll(RagdollStatus* ragdoll) {
    livingRagdolls.Add(ragdoll);
}

void EntityManager::UnregisterRagdoll(RagdollStatus* ragdoll) {
    livingRagdolls.Remove(ragdoll);
}

// A kill is credited only when the last hit came from the local hero. Credit comes before the sets
// change, so a handler run by Raise still finds a registered enemy among the living. The enemy
// must not be null.
void EntityManager::OnDeath(HitEntity* enemy) {
    HitEntity* hero = Player();
    if (hero && enemy->LastHitOwner == hero) {
        GrantKillExperience(*hero, *enemy);
        PlayerKillEvent.Raise(enemy);
    }
    killedEntities.Add(enemy);
    enemies.Remove(enemy);
}

// With no FactionsManager no victim counts as friendly. The fraction is cut off: 12.9 gives 12
// points.
void EntityManager::GrantKillExperience(const HitEntity& hero, const HitEntity& enemy) {
    if (FactionsManager::HasInstance() && FactionsManager::Instance().GetRelations(hero.Faction, enemy.Faction) == Relations::Friendly) return;
    if (auto* levels = Game::Character::Stats::LevelManager::Instance()) {
        levels->AddExperience(Mathf::TruncateToInt(enemy.ExperienceForAKill), true);
    }
}

bool EntityManager::EntityWasKilled(HitEntity* entity) const {
    return killedEntities.Contains(entity);
}

// Squared distances spare the root. With radius 5 the search starts at 25; an entity 3 away lowers
// it to 9, and a second one also 3 away fails 9 < 9, so the first registered stays.
EntityManager::HitEntity* EntityManager::Find(Vector3 pos, float radius, std::string_view ignoreTag) const {
    HitEntity* nearest = nullptr;
    float best = radius * radius;
    for (const auto& entry : enemies.items()) {
        HitEntity* entity = entry.Get();
        // Pooled and switched-off bodies are not in the world.
        if (!entity || !entity->gameObject()->activeInHierarchy() || entity->CompareTag(ignoreTag)) continue;
        const float d = (entity->transform()->position() - pos).sqrMagnitude();
        if (d < best) {
            best = d;
            nearest = entity;
        }
    }
    return nearest;
}

std::vector<BaseStatusNPC*> EntityManager::FindAllClosestNPCs(Vector3 aroundPosition, float radius,
                                                              bool onPlayerSignlineOnly) const {
    std::vector<BaseStatusNPC*> found;
    CollectClosestNPCs(found, aroundPosition, radius, onPlayerSignlineOnly);
    return found;
}

void EntityManager::CollectClosestNPCs(std::vector<BaseStatusNPC*>& found, Vector3 aroundPosition, float radius,
                                       bool onPlayerSignlineOnly) const {
    found.clear();
    PlayerManager* sight = onPlayerSignlineOnly ? PlayerManager::Instance() : nullptr;
    for (const auto& entry : enemies.items()) {
        auto* npc = dynamic_cast<BaseStatusNPC*>(entry.Get());
        if (!npc || npc->Faction == Faction::Player || !ActiveWithin(npc, aroundPosition, radius)) continue;
        // Without a hero in the scene nobody is in its sight.
        if (onPlayerSignlineOnly && !(sight && sight->OnPlayerSignline(npc, radius))) continue;
        found.push_back(npc);
    }
}

void EntityManager::OverallAlarm(HitEntity* disturber, HitEntity* victim, Vector3 position, float range) {
    if (!disturber) return;
    const float now = Time::time();
    auto sameCaller = [disturber](const AlarmCaller& c) { return c.key == disturber; };
    auto caller = std::find_if(overallCallers.begin(), overallCallers.end(), sameCaller);
    // Either the disturber has no entry, or the entry's object is gone and a new one has its
    // address; the new one must not inherit the old reload time, so the entry is overwritten.
    if (caller == overallCallers.end() || !caller->who) {
        // A first alarm fires at once.
        const AlarmCaller fresh{disturber, disturber, now - CallOverallReloadTime};
        if (caller == overallCallers.end()) {
            caller = overallCallers.insert(overallCallers.end(), fresh);
        } else {
            *caller = fresh;
        }
        // Going back to the pool ends the entry, so a reused body starts with no reload pending.
        // The handler uses the pointer only as a key and never follows it.
        if (PoolManager* pools = PoolManager::TryInstance()) {
            pools->AddBeforeReturnEvent(disturber->gameObject(),
                                        {disturber, "EntityManager.OverallAlarm",
                                         [this, disturber](GameObject*) {
                                             std::erase_if(overallCallers, [disturber](const AlarmCaller& c) { return c.key == disturber; });
                                         }});
        }
    }
    // A first alarm at 10 s has lastAlarm 8, and 10 < 8 + 2 is false, so it passes and stores 10.
    // Another at 11.5 s is refused, one at 12 s passes.
    if (now < caller->lastAlarm + CallOverallReloadTime) return;
    caller->lastAlarm = now;

    std::vector<BaseStatusNPC*> nested;
    // An alarm raised from OnStatusAlarm would clear the list being walked if it collected into
    // alarmed as well. The list has to be chosen before the guard below sets the flag.
    std::vector<BaseStatusNPC*>& found = answeringAlarm ? nested : alarmed;
    CollectClosestNPCs(found, position, range, true);
    // outer takes the flag's old value before the body sets it, so only the outermost alarm clears
    // the flag; a nested one leaves it set for the loop still running around it.
    struct Answering {
        bool& flag;
        const bool outer;
        explicit Answering(bool& f) : flag(f), outer(!f) { flag = true; }
        ~Answering() {
            if (outer) flag = false;
        }
    } answering(answeringAlarm);
    for (BaseStatusNPC* npc : found) {
        if (npc == disturber) continue;
        const bool coward = npc->BaseNPC && npc->BaseNPC->SpecificNpcLinks &&
                            npc->BaseNPC->SpecificNpcLinks->SmartActionType == Enemy::ActionType::Coward;
        // Cowards and police answer whoever the victim is; other NPCs answer only when friendly
        // with the victim, so without a victim only the first group hears the alarm.
        if (coward || npc->Faction == Faction::Police) npc->OnStatusAlarm(disturber);
        if (victim && npc != victim &&
            FactionsManager::Instance().GetRelations(npc->Faction, victim->Faction) == Relations::Friendly) {
            npc->OnStatusAlarm(disturber);
        }
    }
}

void EntityManager::SingleAlarm(HitEntity* disturber, HitEntity* victim) {
    if (!disturber) return;
    if (auto* npc = dynamic_cast<BaseStatusNPC*>(victim)) npc->OnStatusAlarm(disturber);
}

// Only NPC statuses go back here; other entities in range stay. Without a PoolManager none is
// returned, but the ragdolls are still handled.
void EntityManager::ReturnToPoolAllEnemiesAroundPoint(Vector3 point, float radius) {
    // Returning objects changes the registry; walk a copy.
    const auto snapshot = enemies.items();
    PoolManager* pools = PoolManager::TryInstance();
    for (const auto& entry : snapshot) {
        HitEntity* entity = entry.Get();
        if (!pools || !entity || !ActiveWithin(entity, point, radius)) continue;
        if (dynamic_cast<BaseStatusNPC*>(entity)) pools->ReturnToPool(entity->gameObject());
    }
    ReturnAllLivingRagdollsAroundPoint(point, radius);
}

void EntityManager::ReturnAllLivingRagdollsAroundPoint(Vector3 point, float radius) {
    const auto snapshot = livingRagdolls.items();
    for (const auto& entry : snapshot) {
        RagdollStatus* ragdoll = entry.Get();
        // The coroutine is started on the ragdoll itself, so one under an inactive parent is
        // passed over, which ActiveWithin alone would let through.
        if (!ragdoll || !ActiveWithin(ragdoll, point, radius) || !ragdoll->gameObject()->activeInHierarchy()) continue;
        ragdoll->StartCoroutine(DeInitRagdollLater(ragdoll));
    }
}

}  // namespace Game::Character::Extras
