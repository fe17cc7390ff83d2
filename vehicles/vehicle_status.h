// The damage entity of a vehicle; shots that hit it look through it for a character behind.
#pragma once

#include "hero/hit_entity.h"

namespace Game::Vehicle {

class DrivableVehicle;

class VehicleStatus : public Character::CharacterController::HitEntity {
public:
    // The owning vehicle, found among the parents on first enable.
    DrivableVehicle* rootDrivableVehicle() const { return rootVehicle.Get(); }

    void OnEnable() override;

private:
    engine::Ref<DrivableVehicle> rootVehicle;
};

}  // namespace Game::Vehicle
