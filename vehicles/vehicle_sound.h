// The engine clips of a vehicle model, one per gear, and the click of a gear change.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"

#include <vector>

namespace Game::Vehicle {

class VehicleSound : public engine::Behaviour {
public:
    engine::Ref<engine::AudioClip> GearShiftSound;
    std::vector<engine::Ref<engine::AudioClip>> EngineSounds;

    static void Describe(engine::TypeBuilder<VehicleSound>& t);
};

}  // namespace Game::Vehicle
