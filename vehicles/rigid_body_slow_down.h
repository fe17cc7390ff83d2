// A loose part hanging from a parent body: it never runs away from the body's speed by more than
// MaxSpeed, and it is pulled back when it strays beyond 1.5 times its starting distance.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

namespace Game::Vehicle {

class RigidBodySlowDown : public engine::Behaviour {
public:
    static constexpr float MaxStretch = 1.5f;

    float MaxSpeed = 3.0f;
    engine::Ref<engine::Rigidbody> MainRigidbody;

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<RigidBodySlowDown>& t);

private:
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Transform> parrantTransform;
    float StartDistanceToParant = 0;
    float distanceToParrant = 0;
};

}  // namespace Game::Vehicle
