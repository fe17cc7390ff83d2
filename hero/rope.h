// The hero's rope as drawn: a line from the hand that shoots out as a shrinking helix,
// straightens, then stays taut on its target until it is retracted or switched off. It only
// draws; swinging and dragging move the hero and call the shots.
#pragma once

#include "hero/rope_points_maker.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/render.h"

namespace RopeNamespace {

enum class State : int { disabled = 0, increasing = 1, straightening = 2, decreasing = 3, dragDecreasing = 4, fail = 5 };

class Rope : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> HookPlaceholder;
    State state = State::disabled;
    float increasingTime = 0.5f;
    float straighteningTime = 0.5f;
    float dragDecreasingTime = 0.1f;
    float startTime = 0;
    bool failShoot = false;
    engine::Vector3 staticTarget;
    engine::Ref<engine::Transform> movingTarget;
    engine::Vector3 offset;
    engine::Ref<engine::Material> mat;
    engine::Ref<engine::LineRenderer> lr;
    RopePointsMaker maker{0.6283185f, 0.1f, 20, 0.1f};
    float t = 0;

    void Awake() override;
    void LateUpdate() override;

    // The delay flag of the shots is taken and not used.
    void ShootTarget(engine::Vector3 target, float increasing, float straightening, bool delay);
    void ShootMovingTarget(engine::Transform* target, engine::Vector3 targetOffset, float increasing, float straightening,
                           bool delay);
    void ShootFail(engine::Vector3 direction, float maxDistance, float increasing, float straightening, bool delay);
    void Disable();
    void Decrease();
    bool RopeEnabled() const;
    void SetRopeExpandProgress(float value);

    engine::Vector3 Target() const;

    static void Describe(engine::TypeBuilder<Rope>& type);

private:
    void MoveToHook();
    // What every shot does once its target is known: a new curve of length d, shown from now.
    void Shoot(float d, float increasing, float straightening);
    void ShowLine(bool shown);
};

}  // namespace RopeNamespace
