// The registry of live damageable entities, the hero's bodies, the killed and the lying ragdolls.
//
// It finds entities near a point, raises alarms among nearby NPCs when someone attacks (at most
// once per 2 s per attacker), grants the hero experience for kills, reports the hero's kills and
// sweeps NPCs, vehicles and ragdolls back to their pools around a point. It holds weak handles
// only; the entities belong to the scene and the pools. Sets keep registration order, so searches
// and ties do not depend on addresses.
#pragma once

#include "hero/hit_entity.h"
#include "platform/engine.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Game::Enemy {
class BaseStatusNPC;
class RagdollStatus;
}

namespace Game::Character::Extras {

class EntityManager {
public:
    using HitEntity = CharacterController::HitEntity;
    // The hero dealt the killing hit.
    using PlayerKill = engine::Event<HitEntity*>;

    static constexpr float CallOverallReloadTime = 2;

    // Made on first use, never destroyed.
    static EntityManager& Instance();

    PlayerKill PlayerKillEvent;

    // The first registered hero body that is a local Human and still exists.
    HitEntity* Player() const;

    void Register(HitEntity* entity);
    void RegisterPlayer(HitEntity* entity);
    // A hero body put away by a hero switch: the registry answers with the body that replaced it.
    void UnregisterPlayer(HitEntity* entity);
    void RegisterLivingRagdoll(Enemy::RagdollStatus* ragdoll);
    void UnregisterRagdoll(Enemy::RagdollStatus* ragdoll);
    void OnDeath(HitEntity* enemy);
    bool EntityWasKilled(HitEntity* entity) const;

    // The nearest active entity strictly inside radius, not tagged ignoreTag; ties keep the first.
    HitEntity* Find(engine::Vector3 pos, float radius, std::string_view ignoreTag) const;
    // Active NPC statuses not of the hero's faction within radius, in registration order; with
    // onPlayerSignlineOnly, only those the hero can see (PlayerManager::OnPlayerSignline).
    std::vector<Enemy::BaseStatusNPC*> FindAllClosestNPCs(engine::Vector3 aroundPosition, float radius,
                                                          bool onPlayerSignlineOnly) const;
    void OverallAlarm(HitEntity* disturber, HitEntity* victim, engine::Vector3 position, float range);
    void SingleAlarm(HitEntity* disturber, HitEntity* victim);
    void ReturnToPoolAllEnemiesAroundPoint(engine::Vector3 point, float radius);
    void ReturnAllLivingRagdollsAroundPoint(engine::Vector3 point, float radius);

private:
    // The level system's experience for a kill of anyone the hero is not friendly with.
    static void GrantKillExperience(const HitEntity& hero, const HitEntity& enemy);

    // A set of weak handles in registration order. Entries whose object is gone are dropped on
    // every change: an address freed by a destroyed object can come back as a new object, which is
    // then a new registration at the end, not the old entry's place.
    template <class T>
    class OrderedSet {
    public:
        // The sets live as long as the process: room for a city's entities is made once.
        OrderedSet() { order.reserve(kRoom); }

        bool Add(T* item);
        bool Remove(T* item);
        bool Contains(const T* item) const;
        const std::vector<engine::Ref<T>>& items() const { return order; }

    private:
        static constexpr std::size_t kRoom = 256;

        void DropGone();

        // Searched in place: the sets stay small, and an index would make a node per entry.
        std::vector<engine::Ref<T>> order;
    };

    EntityManager() {
        alarmed.reserve(kAlarmRoom);
        overallCallers.reserve(kCallersRoom);
    }

    static constexpr std::size_t kAlarmRoom = 256;

    void CollectClosestNPCs(std::vector<Enemy::BaseStatusNPC*>& found, engine::Vector3 aroundPosition, float radius,
                            bool onPlayerSignlineOnly) const;

    OrderedSet<HitEntity> enemies;
    OrderedSet<HitEntity> players;
    OrderedSet<HitEntity> killedEntities;
    OrderedSet<Enemy::RagdollStatus> livingRagdolls;
    struct AlarmCaller {
        const HitEntity* key = nullptr;
        engine::Ref<HitEntity> who;  // an address can come back as another object
        float lastAlarm = 0;
    };
    // The few who raised an alarm lately: a list with room made ahead takes a new one without
    // allocating.
    static constexpr std::size_t kCallersRoom = 32;
    std::vector<AlarmCaller> overallCallers;
    // The statuses an alarm reaches, kept from alarm to alarm; an alarm raised while one is being
    // answered collects into a list of its own.
    std::vector<Enemy::BaseStatusNPC*> alarmed;
    bool answeringAlarm = false;
};

}  // namespace Game::Character::Extras
