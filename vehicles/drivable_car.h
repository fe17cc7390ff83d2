// The body of a car: its wheels, the door that a pooled copy of the car's model opens while the
// hero gets in or out, and the torque that keeps it on its wheels.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"
#include "vehicles/drivable_vehicle.h"

#include <vector>

namespace Game::Vehicle {

class SteeringWheels;

enum class VehicleDoor : std::int32_t { LeftDoor = 0, RightDoor = 1 };

class DrivableCar : public DrivableVehicle {
public:
    bool HasEnterAnimation() const override { return HasEnterAnim; }
    bool HasExitAnimation() const override { return HasExitAnim; }
    // Any wheel on the ground.
    void CheckLocationOnGround() override;
    // Against the roll: each wheel pushes by how far its spring is out, on its side of the pivot.
    void ApplyStabilization(float force) override;
    bool IsAbleToEnter() override;
    void Drive(Character::CharacterController::Player* driver) override;
    void DeInit() override;
    // Logs "Drivable car without wheels" when it has none, and keeps working.
    void Awake() override;

    // Plays the door on a pooled copy of the car's model; nothing while one plays or while driven.
    virtual void OpenVehicleDoor(VehicleDoor door, bool isGettingIn);
    bool DoorOpenLocked() const { return whileDoorOpenLock; }
    engine::GameObject* DoorCopy() const { return vehicleSpecific.Get(); }

    static void Describe(engine::TypeBuilder<DrivableCar>& t);

    // Every wheel collider of the car, found when it wakes.
    std::vector<engine::Ref<engine::WheelCollider>> wheels;
    bool HasEnterAnim = true;
    bool HasExitAnim = true;

private:
    void ReturnDoorCopy();
    engine::Routine CloseDoor(float delay);

    engine::Ref<SteeringWheels> steeringWheels;
    engine::Ref<engine::GameObject> vehicleSpecific;
    bool whileDoorOpenLock = false;
};

// The car form of a robot: the robot animates whoever rides it, and it never refills its health
// when taken, since a hero's copy shares the hero's.
class DrivableCarForTransformer : public DrivableCar {
public:
    static constexpr float DamagePerDrow = 10.0f;
    // Below this height the car counts as under water.
    static constexpr float waterDepth = -14.0f;

    bool IsAbleToEnter() override { return true; }
    bool HasExitAnimation() const override { return false; }
    bool HasEnterAnimation() const override { return false; }
    bool IsControlsPlayerAnimations() const override { return true; }
    void Init() override;
    void FixedUpdate() override;
};

}  // namespace Game::Vehicle
