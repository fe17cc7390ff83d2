// Puts a wheel's visible model where its collider is posed, and grows the collider while the wheel
// is off the ground so that a landing catches it, shrinking it back once it is down.
#pragma once

#include "core/slow_update_proc.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <optional>

namespace Game::Vehicle {

class SimpleWheelController : public engine::Behaviour {
public:
    // How often the radius follows the ground, in seconds.
    static constexpr float RadiusUpdatePeriod = 0.1f;
    // An airborne wheel grows up to this share of its own radius.
    static constexpr float MaxRadiusFactor = 1.5f;

    engine::Ref<engine::WheelCollider> Wheel;
    engine::Ref<engine::Transform> WheelModel;
    engine::Ref<engine::Transform> WheelPoint;
    bool IsBikeWheel = false;
    engine::Ref<engine::Transform> FakeWheelModel;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void ResetWheelCollider();

    float StartWheelRadius() const { return startWheelRadius; }
    float MaxWheelRadius() const { return maxWheelRadius; }

    static void Describe(engine::TypeBuilder<SimpleWheelController>& t);

private:
    void UpdateRadius();

    float maxWheelRadius = 0.0f;
    float startWheelRadius = 0.0f;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdate;
};

}  // namespace Game::Vehicle
