// A keep-out volume, such as the inside of a building: the hero who gets in is put back on the
// ground outside. Nothing calls it; the trigger collider on its object does.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

class DontGoTrowBuilding : public engine::Behaviour {
public:
    // Walks away from the hero in random horizontal steps, casting down at each stop, until a
    // cast finds the ground layer; the hero goes a unit above the last hit, ground or not. A cast
    // that hits nothing leaves the hero where it is.
    void OnTriggerEnter(engine::Collider* other) override;

    static void Describe(engine::TypeBuilder<DontGoTrowBuilding>& t);

private:
    // The layer the hero may stand on, fixed by the scenes' layer table ("Terrain").
    static constexpr int kGroundLayer = 8;
    static constexpr int kMaxTries = 131;
    // Each step is a whole number of units in this range, in any direction.
    static constexpr int kMinStep = 5;
    static constexpr int kMaxStep = 9;
    // The casts start this far above the hero's height, over a low roof or wall.
    static constexpr float kCastHeight = 10.0f;
    // Above the hit, so the hero lands rather than starts inside the ground.
    static constexpr float kLandingHeight = 1.0f;
};
