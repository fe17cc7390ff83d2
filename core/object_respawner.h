// A point of the city that keeps one object of a template there: a pickup, a collectible or a
// character. It spawns from the pool when it is enabled (the stashing switches it with its sector)
// once the last object was taken or killed at least RespawnTime ago; an object that went back to
// its pool for another reason (despawned) is no loss, and neither is a knocked-down body, which
// only leaves its object inactive until it gets up or dies.
#pragma once

#include "platform/engine.h"

#include <cstdint>

namespace Game::Character::CharacterController {
class HitEntity;
}
namespace Game::PickUps {
class PickUp;
}

namespace Game::GlobalComponent {

enum class RespawnedObjectType : std::int32_t {
    None = -1,
    Entity = 0,
    Pickup = 1,
    CollectionItem = 2,
};

class ObjectRespawner : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> ObjectPrefab;
    RespawnedObjectType ObjectType = RespawnedObjectType::None;
    // The least time between losing the object and spawning the next one, in seconds.
    float RespawnTime = 0;
    // An entity gets the smart controller and stays aggressive.
    bool SpawnGuardNpc = false;
    // An entity's smart controller attacks everyone.
    bool SpawnManiacNpc = false;
    // A template carrying a DummyDriver, seated in each vehicle spawned here; none leaves it empty.
    engine::Ref<engine::GameObject> DriverPrefab;
    bool DebugVal = false;

    void Awake() override;
    void OnEnable() override;

    // A collectible of this point was taken: it never comes back.
    void SetIsTaken(bool taken) { isTaken = taken; }
    bool IsTaken() const { return isTaken; }
    void SetCollectionRespawner() { ObjectType = RespawnedObjectType::CollectionItem; }

    static void Describe(engine::TypeBuilder<ObjectRespawner>& t);

protected:
    // What enabling does: spawns when the last loss is long enough ago, then shows what is held.
    void Enable();
    // The held object goes back to its pool; a real loss starts the respawn time.
    void LoseObject(engine::GameObject* object);

    engine::Ref<engine::GameObject> controlledObject;
    float lostControllTime = 0;

private:
    void Prepare();
    // What the respawners hold stands beside them: the first of them to wake makes room for all
    // of it, so that the later ones (waking in play as their sectors come in) allocate nothing.
    void MakeRoomBeside();
    void Spawn();
    void OnObjectReturning(engine::GameObject* object);

    // What the held object is, read as it is spawned, to tell a real loss when it comes back.
    engine::Ref<Game::Character::CharacterController::HitEntity> controlledEntity;
    engine::Ref<Game::PickUps::PickUp> controlledPickup;
    bool isTaken = false;
    bool awaked = false;
};

}  // namespace Game::GlobalComponent
