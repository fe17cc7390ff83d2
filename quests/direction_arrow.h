// The 3D arrow near the hero that points at the marked quest's target, bobbing along its own
// forward direction. With nothing to point at it hides its visual child and keeps running, so it
// shows again as soon as a quest is marked.
#pragma once

#include "platform/engine.h"
#include "platform/math.h"

namespace Game::GlobalComponent::Qwest {

class DirectionArrow : public engine::Behaviour {
public:
    // The bob's reach along the arrow's forward direction, in metres.
    static constexpr float BobDistance = 0.3f;
    // How fast the arrow follows a lying hero's hips, per second.
    static constexpr float RagdollFollowRate = 5;

    // Offset from the hero.
    engine::Vector3 Shift;
    // Phase step of the bob per physics step.
    float AnimSpeed = 0.4f;
    // The arrow's shape; its first child when not set.
    engine::Ref<engine::GameObject> Visual;

    // The offset in use: Shift plus `offset`.
    void RefreshShift(engine::Vector3 offset) { currShift = Shift + offset; }
    float AnimValue() const { return animValue; }

    void Start() override;
    void FixedUpdate() override;

    static void Describe(engine::TypeBuilder<DirectionArrow>& t);

private:
    engine::Transform* Target() const;
    void ShowVisual(bool shown);

    float animValue = 0;
    engine::Vector3 currShift;
};

}  // namespace Game::GlobalComponent::Qwest
