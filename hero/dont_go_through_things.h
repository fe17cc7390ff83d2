// Keeps a fast body from passing through thin things between two physics steps while it is in
// the air: each step a ray follows the path the body's tracked point moved since the step
// before, and a solid hit on it puts the body back just in front and slows it down. Code that
// relocates the body tells the guard the new position first, so the jump is not taken for a
// pass-through.
#pragma once

#include "hero/animation_controller.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <array>

class DontGoThroughThings : public engine::Behaviour {
public:
    // The body's new position (as the rigid body has it); the tracked point follows with its offset.
    void SetPrevPostion(engine::Vector3 newPosition);
    // The body is where its transform is.
    void SetPrevPostion();

    void Start() override;
    void FixedUpdate() override;

    static void Describe(engine::TypeBuilder<DontGoThroughThings>& t);

    // How often the body was put back in front of a solid hit.
    int Corrections() const { return corrections; }

    // Trigger hits are always reported.
    bool sendTriggerMessage = false;
    int layerMask = engine::LayerMask::kAllLayers;
    // The part of the smallest half-size left as a gap in front of a hit.
    float skinWidth = 0.1f;

private:
    // The body's own colliders this many and more in front of a wall could hide it.
    static constexpr int kMaxHits = 16;
    // A longer gap between two steps (the guard was off) makes the path meaningless.
    static constexpr float kMaxStepGap = 0.3f;
    // The speed left to a body put back in front of a hit.
    static constexpr float kSpeedAfterHit = 5.0f;

    // The nearest hit on the path that is not one of the body's own colliders, or null.
    const engine::RaycastHit* NearestForeignHit(int count) const;
    void ReportTrigger(engine::Collider& trigger);

    float minimumExtent = 0.0f;
    float partialExtent = 0.0f;
    float previousTime = 0.0f;
    engine::Vector3 previousPosition;
    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<engine::Collider> myCollider;
    engine::Ref<Game::Character::CharacterController::AnimationController> controller;
    engine::Vector3 offset{0.0f, 1.0f, 0.0f};
    std::array<engine::RaycastHit, kMaxHits> hits{};
    int corrections = 0;
};
