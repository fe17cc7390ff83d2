// The driving controller of one vehicle kind: a pooled object that rides under the vehicle while
// the hero drives it. While attached it owns the controls panel, the camera's target and mode, the
// engine sound and, in its kinds, every force on the vehicle. Runs in the physics step, after the
// vehicle it drives has woken.
#pragma once

#include "camera/camera_mode_type.h"
#include "input/vehicle_type.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <functional>
#include <string>

namespace Game::Character::CharacterController {
class Player;
}

namespace Game::Vehicle {

class DrivableVehicle;
class VehicleSpecific;

class VehicleController : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    virtual ::VehicleType GetVehicleType() const { return VehicleType; }
    virtual void Init(DrivableVehicle* drivableVehicle);
    virtual void Animate(DrivableVehicle* /*drivableVehicle*/) {}
    void DeInit() { DeInit(Callback()); }
    // Releases the vehicle, then calls back (an empty callback is skipped).
    virtual void DeInit(Callback callbackAfterDeInit);
    virtual void StopVehicle(bool /*inMoment*/) {}
    virtual void Particles(const engine::Collision& /*collision*/) {}
    virtual void EnableEngine() { engineEnabled = true; }
    virtual void DisableEngine() { engineEnabled = false; }
    virtual bool EnabledToExit() { return true; }
    virtual void DropFrom() {}
    virtual void Drowning() { DisableEngine(); }
    virtual void SetCameraFollowTarget(DrivableVehicle* drivableVehicle);

    void FixedUpdate() override;

    bool IsInitialized() const { return isInitialized; }
    void SetInitialization(bool value) { isInitialized = value; }
    bool EngineEnabled() const { return engineEnabled; }

    static void Describe(engine::TypeBuilder<VehicleController>& t);

    ::Type CameraModeType = ::Type::ThirdPersonVehicle;
    std::string ConfigName = "Default";
    ::VehicleType VehicleType = ::VehicleType::Car;
    engine::Ref<engine::AudioSource> EngineAudioSource;
    engine::Ref<engine::AudioSource> BrakeAudioSource;

    engine::Ref<engine::Rigidbody> MainRigidbody;
    engine::Ref<Vehicle::DrivableVehicle> DrivableVehicle;
    engine::Ref<Vehicle::VehicleSpecific> VehicleSpecific;

protected:
    engine::Ref<Character::CharacterController::Player> player;
    engine::Vector3 primordialCenterOfMass;
    bool engineEnabled = true;

private:
    bool isInitialized = false;
};

}  // namespace Game::Vehicle
