// The on-foot trigger point of a reach task. The hero's body sensor entering it tells the hub;
// the task that placed it sends it back to the pool once it took the event.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

namespace Game::GlobalComponent::Qwest {

class BaseTask;

class QwestPoint : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;

    static void Describe(engine::TypeBuilder<QwestPoint>&) {}

    BaseTask* Task = nullptr;
};

}  // namespace Game::GlobalComponent::Qwest
