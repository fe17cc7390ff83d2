/*
 * Exchanges a respawner's template and restarts it if it is live.
 */
#include "core/controlable_object_respawner.h"

#include "core/pool_manager.h"

using namespace engine;

namespace Game::GlobalComponent {

void ControlableObjectRespawner::SetNewObject(GameObject* newObject, RespawnedObjectType newObjectType, bool instantReturn) {
    if (!newObject) return;
    if (GameObject* held = controlledObject.Get(); held && instantReturn) PoolManager::Instance().ReturnToPool(held);
    ObjectPrefab = newObject;
    if (newObjectType != RespawnedObjectType::None) ObjectType = newObjectType;
    // Dated back before Enable runs: at time 100 with a RespawnTime of 30 this gives 40, so a full
    // respawn wait has already passed.
    lostControllTime = Time::time() - 2 * RespawnTime;
    if (isActiveAndEnabled()) Enable();
}

}  // namespace Game::GlobalComponent

ENGINE_TYPE(Game::GlobalComponent::ControlableObjectRespawner, Game::GlobalComponent::ObjectRespawner)
