// The driver seated in a traffic vehicle: a posed model in the seat that stands in for a person.
// When the driver has to act it is replaced on the spot by a pooled NPC. For now the seat and the
// drop as a ragdoll.
#pragma once

#include "platform/engine.h"
#include "platform/math.h"

namespace Game::Character::CharacterController {
class HitEntity;
}

namespace Game::Vehicle {

class DrivableVehicle;

class DummyDriver : public engine::Behaviour {
public:
    // The thrown driver's hips take the direction times this.
    static constexpr float DropForce = 20000.0f;

    engine::Ref<engine::GameObject> DriverModel;
    engine::Ref<engine::GameObject> DriverNPC;
    bool DriverDead = false;

    bool HaveDriver() const { return static_cast<bool>(initedDriverModel); }

    // Seats a copy of DriverModel on the vehicle; nothing without a model.
    void InitDriver(DrivableVehicle* drivableVehicle);
    // The driver leaves as a ragdoll of DriverNPC pushed along `direction`, alarmed by the
    // disturber; nothing without a seated model or once the driver has left the seat.
    void DropRagdoll(Character::CharacterController::HitEntity* disturber, engine::Vector3 direction, bool canWakeUp,
                     bool isOnWater, float waterHight);
    // The driver's status died: the driver stays in the seat, dead.
    void DriverDie();

    static void Describe(engine::TypeBuilder<DummyDriver>& t);

private:
    // The model copy goes back and the vehicle forgets its driver.
    void DeInitDriver();

    engine::Ref<engine::GameObject> initedDriverModel;
    engine::Ref<DrivableVehicle> localDrivableVehicle;
    bool driverOnVehicle = false;
};

}  // namespace Game::Vehicle
