// A car model's door animation, brake lights and engine clips. A pooled copy plays the door while
// the hero gets in or out, and rides on the car while it is driven.
#pragma once

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "vehicles/vehicle_model.h"

#include <vector>

namespace Game::Vehicle {

class DrivableVehicle;

class CarSpecific : public VehicleSpecific {
public:
    engine::Ref<engine::Animator> CarAnimator;
    // Seconds of the door animation.
    float GetOutAnimationTime = 3.0f;
    float PitchOffset = 0.0f;
    std::vector<engine::Ref<engine::GameObject>> Taillights;
    engine::Ref<engine::AudioClip> GearShiftSound;
    std::vector<engine::Ref<engine::AudioClip>> EngineSounds;
    engine::Ref<engine::AudioClip> BrakeSound;
    std::vector<engine::Ref<engine::Renderer>> BodyRenderers;

    // The door model takes the colour of the vehicle whose door it opens.
    void ColourFor(DrivableVehicle& vehicle);

    static void Describe(engine::TypeBuilder<CarSpecific>& t);
};

}  // namespace Game::Vehicle
