// The trigger point a task places, taken from the pool. A before-return callback cuts every link
// between the two (the task's point and target, the point's task), so a point that goes back to
// the pool for any reason leaves nothing stale behind.
#pragma once

#include "core/pool_manager.h"
#include "platform/engine.h"
#include "quests/base_task.h"
#include "quests/game_event_manager.h"

#include <string>

namespace Game::GlobalComponent::Qwest {

// The point under the hub at `position`, or none (logged) without a hub, a pool or a template.
template <class Point>
Point* TakeTaskPoint(BaseTask& task, engine::GameObject* prefab, engine::Vector3 position, engine::Ref<Point>& point,
                     engine::Ref<engine::Transform>& target) {
    GameEventManager* hub = GameEventManager::TryInstance();
    PoolManager* pools = PoolManager::TryInstance();
    if (!hub || !pools || !prefab) {
        engine::Debug::LogError("Quest task \"" + task.TaskText + "\": no " + (prefab ? "hub or pool" : "point template") +
                                " to place its point");
        return nullptr;
    }
    engine::GameObject* copy = pools->GetFromPool(prefab, position, engine::Quaternion::identity);
    Point* taken = copy ? copy->GetComponent<Point>() : nullptr;
    if (!taken) {
        engine::Debug::LogError("Quest task \"" + task.TaskText + "\": the point template " + prefab->name() +
                                " has no point component");
        if (copy) pools->ReturnOrDeactivate(copy);
        return nullptr;
    }
    pools->AddBeforeReturnEvent(copy, {taken, "QwestTaskPoint", [&point, &target](engine::GameObject*) {
                                           if (point) point->Task = nullptr;
                                           point = nullptr;
                                           target = nullptr;
                                       }});
    taken->Task = &task;
    copy->transform()->SetParent(hub->transform());
    copy->transform()->SetPosition(position);
    point = taken;
    target = copy->transform();
    return taken;
}

// Back to the pool, when the task still has it.
template <class Point>
void ReturnTaskPoint(engine::Ref<Point>& point, engine::Ref<engine::Transform>& target) {
    if (!point) return;
    engine::GameObject* copy = point->gameObject();
    PoolManager* pools = PoolManager::TryInstance();
    if (!pools || !pools->ReturnToPool(copy)) engine::Destroy(copy);
    // Also when the pool did not take it back.
    if (point) point->Task = nullptr;
    point = nullptr;
    target = nullptr;
}

}  // namespace Game::GlobalComponent::Qwest
