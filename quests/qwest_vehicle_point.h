// The trigger point of a drive or leave task: the hero (or the vehicle it drives) entering it
// while driving tells the hub, with the vehicle. It stays where it is; its task sends it back to the pool.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

namespace Game::GlobalComponent::Qwest {

class BaseTask;

class QwestVehiclePoint : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    // The radius of its sphere trigger, when it has one.
    void SetRadius(float radius);

    static void Describe(engine::TypeBuilder<QwestVehiclePoint>&) {}

    BaseTask* Task = nullptr;
};

}  // namespace Game::GlobalComponent::Qwest
