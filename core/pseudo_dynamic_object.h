// A static prop (lamp post, bench, bin) that costs no physics until a hard hit or a push turns
// it into a rigid body for good; when its sector is stashed it loses the body and stands again
// where it stood.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

namespace Game::GlobalComponent {

class PseudoDynamicObject : public engine::Behaviour {
public:
    // Seconds of speed limiting after the prop turns dynamic.
    static constexpr float RigidbodyClampSpeedPeriod = 5.0f;

    int BodyMass = 100;
    // The least contact impulse that knocks the prop loose.
    float StayImpulse = 1000;
    float MaxVelocity = 75;
    // The object's animator stops while the prop is loose.
    bool isAnimated = false;
    bool IsDebug = false;

    bool alreadyDynamic() const { return dynamic; }
    engine::Rigidbody* ownRigidbody() const { return body.Get(); }

    void Awake() override;
    void OnDisable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Turns the prop dynamic once, then applies `force` as an impulse and `direction` as an
    // angular impulse.
    void ReplaceOnDynamic(engine::Vector3 force, engine::Vector3 direction);

    static void Describe(engine::TypeBuilder<PseudoDynamicObject>& t);

private:
    engine::Routine ClampSpeed();
    void SetAnimated(bool on);
    void Restore();

    engine::Vector3 initialPosition;
    engine::Quaternion initialRotation;
    engine::Ref<engine::Rigidbody> body;
    bool dynamic = false;
};

}  // namespace Game::GlobalComponent
