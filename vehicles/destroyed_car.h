// A vehicle's wreck: its loose wheels fly off sideways when it appears and are put back in place
// before the wreck returns to its pool, so the next copy starts whole.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

#include <vector>

namespace Game::Vehicle {

class DestroyedCar : public engine::Behaviour {
public:
    struct StartedTranform {
        engine::Ref<engine::Transform> Object;
        engine::Vector3 LocalPosition;
        engine::Quaternion LocalRotation;
    };

    std::vector<engine::Ref<engine::Rigidbody>> LeftWheels;
    std::vector<engine::Ref<engine::Rigidbody>> RightWheels;
    float WheelPushStrength = 10.0f;

    void Init();
    // Puts the wheels back and returns the wreck after `delay` seconds.
    void DeInitWithDelay(float delay);

    static void Describe(engine::TypeBuilder<DestroyedCar>& t);

private:
    void Throw(const std::vector<engine::Ref<engine::Rigidbody>>& wheels, engine::Vector3 force);
    engine::Routine ReturnAfter(float delay);

    std::vector<StartedTranform> startedTranforms;
    bool recorded = false;
};

}  // namespace Game::Vehicle
