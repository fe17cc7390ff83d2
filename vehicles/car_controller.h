// Drives a car for the hero: the "Vertical" axis pulls, drives the wheels or brakes, "Horizontal"
// steers and turns the body; six gears shape the pull and the engine's pitch; brake lights and the
// brake sound follow the braking. Steering runs each frame, forces in the physics step.
#pragma once

#include "progression/stats_list.h"
#include "vehicles/vehicle_controller.h"

#include <vector>

namespace Game::Vehicle {

class CarSpecific;
class VehicleSound;
class VehicleStatus;

class CarController : public VehicleController {
public:
    static constexpr const char* SteerAxeName = "Horizontal";
    static constexpr const char* ThrottleAxeName = "Vertical";
    static constexpr float SteerMaxAngle = 30.0f;
    static constexpr float EngineTorque = 30000.0f;
    static constexpr float PullForce = 800000.0f;
    static constexpr float RotateForce = 1000.0f;
    static constexpr float StabilizationForce = 3000000.0f;
    static constexpr float IdleEnginePitch = 0.3f;
    static constexpr int GearsCount = 6;
    static constexpr float BrakeTorque = 100.0f;
    static constexpr float normalizedImpactAngle = 0.7f;
    static constexpr float minScratchVelocity = 3.0f;
    static constexpr float lastGearOverallPercentage = 0.3f;
    static constexpr float StartPitch = 0.7f;
    // A wheel that brakes against the throttle holds this torque.
    static constexpr float ThrottleBrakeTorque = 800000.0f;

    ::VehicleType GetVehicleType() const override { return ::VehicleType::Car; }
    void Init(Vehicle::DrivableVehicle* drivableVehicle) override;
    void Animate(Vehicle::DrivableVehicle* drivableVehicle) override;
    using VehicleController::DeInit;
    void DeInit(Callback callbackAfterDeInit) override;
    void StopVehicle(bool inMoment) override;
    void Particles(const engine::Collision& collision) override;
    bool EnabledToExit() override;
    void Drowning() override;

    void Update() override;
    void FixedUpdate() override;

    // The vehicle's MaxSpeed (halved in reverse) × the hero's DrivingMaxSpeed stat.
    float CalcMaxSpeed(bool isReverse) const;
    float CalcSpeedKmh() const;
    // Every wheel on the ground.
    bool OnGround() const;

    virtual void ProceedEnginePitchSound(float throttle);
    virtual void ShiftGears(float throttle);
    virtual void BrakeEffect();

    int CurrentGear() const { return currGear; }
    float GearEffect() const { return gearEffect; }
    float SpeedToNextGear() const { return speedToNextGear; }
    float ShiftGearTimeOut() const { return shiftGearTimeOut; }
    bool IsBraking() const { return isBraking; }

    static void Describe(engine::TypeBuilder<CarController>& t);

    engine::Ref<engine::GameObject> ScratchParticles;
    engine::PhysicMaterial standartFrictionMaterial;

protected:
    float speed = 0.0f;
    engine::Ref<CarSpecific> carSpecific;
    engine::Ref<VehicleStatus> vehicleStatus;
    std::vector<engine::Ref<engine::WheelCollider>> wheels;
    std::vector<engine::Ref<engine::WheelCollider>> steerWheels;
    float hitTimer = 1.0f;
    engine::Ref<VehicleSound> vehicleSound;
    int currGear = 0;
    float speedToNextGear = 0.0f;
    float gearEffect = 0.0f;
    float shiftGearTimer = 0.0f;
    float shiftGearTimeOut = 0.0f;
    float averageSpeed = 0.0f;
    bool reducePitch = false;
    bool isBraking = false;
    bool inited = false;

private:
    void ProceedEngineSound(int gear);
    // A stat of the hero who drives; 1 with nobody at the wheel.
    float PlayerStat(Character::Stats::StatsList stat) const;
    // The rest of a release that waited for the door to close.
    void DeferredDeInit(Callback callback);
    engine::Routine DeInitAfterDoor(float seconds, Callback callback);
};

}  // namespace Game::Vehicle
