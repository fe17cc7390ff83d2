// Hands the collisions of a collider on its own body to the vehicle it belongs to.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

namespace Game::Vehicle {

class DrivableVehicle;

class OnCollisionEnterRerouting : public engine::Behaviour {
public:
    engine::Ref<DrivableVehicle> Reciever;

    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Describe(engine::TypeBuilder<OnCollisionEnterRerouting>& t);
};

}  // namespace Game::Vehicle
