// The wheels of a car that steer.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

#include <vector>

namespace Game::Vehicle {

class SteeringWheels : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::WheelCollider>> Wheels;

    static void Describe(engine::TypeBuilder<SteeringWheels>& t);
};

}  // namespace Game::Vehicle
