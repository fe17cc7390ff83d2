// The body of every vehicle the hero or a traffic driver can drive. Parked it is a physics body on
// a simple collider; driven by the hero it carries a pooled driving controller under itself,
// which turns the controls into forces. It owns its damage entity, its seated dummy driver and the
// damage its crashes do.
#pragma once

#include "core/initable.h"
#include "core/slow_update_proc.h"
#include "input/vehicle_type.h"
#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <optional>
#include <vector>

class WaterSensor;

namespace Game::Enemy {
class DriverStatus;
}
namespace Game::Character::CharacterController {
class Player;
}

namespace Game::Vehicle {

class DummyDriver;
class VehicleController;
class VehicleSource;
class VehicleSpecific;
class VehicleStatus;

class DrivableVehicle : public engine::Behaviour, public IInitable {
public:
    // The template's points, read by index where several exist.
    struct VehiclePointsContainer {
        engine::Ref<engine::Transform> CenterOfMass;
        engine::Ref<engine::Transform> DriverPosition;
        engine::Ref<engine::Transform> TrafficDriverPosition;
        std::vector<engine::Ref<engine::Transform>> EnterFromPositions;
        engine::Ref<engine::Transform> JumpOutPosition;

        static void Describe(engine::TypeBuilder<VehiclePointsContainer>& t);
    };

    // Below this speed (units per second) the vehicle can be entered.
    static constexpr float MaxSpeedToEnter = 20.0f;
    // The inertia of a box is mass × size² over twelve.
    static constexpr float MagicConstant = 0.083f;
    static constexpr float BrakeTorqueOnStart = 10.0f;
    // What rides on a vehicle: a seated driver, a traffic driver, the driving controller, the
    // door model, the hero and the hero's driver status.
    static constexpr int RidersRoom = 6;

    // The rigid body of the vehicle's object, cached on first use.
    engine::Rigidbody* MainRigidbody();
    // The damage entity among the children, cached.
    VehicleStatus* GetVehicleStatus();
    VehicleController* Controller() const { return controller.Get(); }

    virtual VehicleType GetVehicleType() const { return VehicleType::Car; }
    virtual bool HasExitAnimation() const { return true; }
    virtual bool HasEnterAnimation() const { return true; }
    virtual bool IsControlsPlayerAnimations() const { return false; }
    // Torque that keeps the vehicle upright; nothing in the base.
    virtual void ApplyStabilization(float /*force*/) {}
    virtual void CheckLocationOnGround() { OnGround = true; }
    // Holds the body against rolling over while a driver is in (two-wheelers); nothing in the base.
    virtual void ConstraintsSetup(bool /*isIn*/) {}
    // Leans the body into a turn of the steered wheels (two-wheelers); nothing in the base.
    virtual void SteerStabilization(float /*steer*/) {}
    // Seats a dummy driver, whose driver status becomes the vehicle's; the vehicle forgets it
    // when it goes back to its pool. None is ignored.
    virtual void SetDummyDriver(Vehicle::DummyDriver* driver);
    virtual bool IsAbleToEnter();
    // The hero takes over: a controller from the pool drives it until GetOut.
    virtual void Drive(Character::CharacterController::Player* driver);
    virtual void GetOut();
    // A carving obstacle the size of the vehicle's source box, so that walkers go around it; false
    // when one is already there.
    virtual bool AddObstacle();
    virtual void RemoveObstacle();
    // Brakes every wheel collider among the children.
    virtual void StopVehicle();
    virtual void OnCollisionSpecific(const engine::Collision& /*col*/) {}

    void Init() override;
    void DeInit() override;
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // How often a vehicle checks that it still stands in the streamed city, in seconds.
    static constexpr float VerySlowUpdatePeriod = 10.0f;
    // How often the water line is compared with the vehicle, in seconds.
    static constexpr float WaterCheckPeriod = 0.5f;

    // Signed km/h along the vehicle's forward axis.
    float Speed();
    // The wheels while driven, the simple collider while parked.
    void ChangeSubstrate(bool isSubstrate);
    // Puts the "#colored" slot of each renderer's materials to the chosen body material.
    void ChangeBodyColor(const std::vector<engine::Ref<engine::Renderer>>& renderers);
    void ApplyCenterOfMass(engine::Transform* newCenterOfMass);
    void CalculateInertiaTensor();
    // A traffic driver under the vehicle sends it back; else back to the pool, or destroyed when
    // the pool refuses. Refused while the hero drives it.
    bool DestroyVehicle();
    // A traffic driver under the vehicle goes back to its pool; the vehicle is left without control.
    void ReleaseTrafficDriver();
    // A seated driver is hurt by hits unless the vehicle is armoured.
    bool DriverIsVulnerable();
    // Whoever drives leaves the seat record; the status belongs to nobody.
    void ResetDriver();
    // A seated dummy driver of a sunk vehicle falls out as a drowning ragdoll.
    void DrowningDummyDriver();
    // True when the point lies on the vehicle's right-hand side (the name is the callers').
    bool PointOnTheLeft(engine::Vector3 pointPosition);
    // Where the driver gets out: entry point 1 to the left, else 0; the vehicle's position when the
    // template lacks the point.
    virtual engine::Vector3 GetExitPosition(bool toLeft) const;
    // Whether the driver's (left) door is blocked, and in `offset`, relative to the vehicle, where
    // the driver is put: left, else right, else on the roof. `driver` is the hero's capsule.
    virtual bool IsDoorBlockedOffset(int blockedLayerMask, const engine::CapsuleCollider* driver, engine::Vector3& offset,
                                     bool horizontalCheckOnly);
    // The hero's upgrades while the hero drives; nobody at the wheel counts as no upgrade.
    void SetPlayerStats(bool reset);
    VehicleSource* GetVehicleSource() const { return vehicleSource.Get(); }

    static void Describe(engine::TypeBuilder<DrivableVehicle>& t);

    bool DebugLog = false;
    engine::Ref<engine::GameObject> VehicleSubstrateColider;
    engine::Ref<engine::GameObject> Wheels;
    engine::Ref<engine::GameObject> VehicleControllerPrefab;
    engine::Ref<engine::GameObject> VehicleSpecificPrefab;
    engine::Ref<engine::GameObject> SoundsPrefab;
    engine::Ref<engine::GameObject> SimpleModel;
    std::vector<engine::Ref<engine::Renderer>> BodyRenderers;
    std::vector<engine::Ref<engine::Material>> BodyMaterials;
    bool Tuning = false;
    bool OnGround = false;
    float Acceleration = 1.0f;
    // km/h.
    float MaxSpeed = 100.0f;
    float DamagePerSpeed = 10.0f;
    float SpeedForImpact = 7.0f;
    bool DamagingFromCollision = true;
    VehiclePointsContainer VehiclePoints;
    float MaxAcceptableWaterHigh = 0.8f;
    float ToSitPositionLerpTic = 0.15f;
    // The damage entity of whoever drives, or none.
    engine::Ref<Enemy::DriverStatus> CurrentDriver;
    bool AnimateGetInOut = true;
    bool DeepInWater = false;
    // The seated dummy driver, or none.
    engine::Ref<Vehicle::DummyDriver> DummyDriver;
    float ExitRightMinDistance = 0.0f;
    float ExitLeftMinDistance = 0.0f;
    float ExitUpMinDistance = 3.0f;
    engine::Ref<::WaterSensor> WaterSensor;
    // The hero who drives, read by the controller while it is attached.
    engine::Ref<Character::CharacterController::Player> Driver;
    float playerAccelerationStatMultiplyer = 1.0f;
    float playerMaxSpeedStatMultiplyer = 1.0f;

protected:
    // Init's work: the status (refilled or not), the centre of mass, the colour and the sensor.
    void InitBody(bool refillHealth, bool drawBodyMaterial);

    engine::Ref<VehicleController> controller;
    int bodyMaterialIndex = -1;
    bool isTransformer = false;

private:
    // The knock of a hit by what was hit and how hard, and the controller's sparks on a scrape.
    void Effects(const engine::Collision& collision);
    // Out of the active sectors a vehicle goes back, unless it races.
    void VerySlowUpdate();
    engine::Routine CheckWater();

    engine::Ref<engine::Rigidbody> mainRigidbody;
    engine::Ref<VehicleSource> vehicleSource;
    std::optional<GlobalComponent::SlowUpdateProc> verySlowUpdateProc;
    float waterDepth = -1000.0f;
    float hitTimer = 1.0f;
    engine::Ref<VehicleStatus> vehStatus;
    engine::Ref<VehicleController> oldController;
    engine::Ref<engine::BoxCollider> boxSource;
    engine::Ref<engine::NavMeshObstacle> obstacle;
    std::vector<engine::Ref<engine::WheelCollider>> wheelColliders;
};

// Tanks take a smaller share of a blast's push.
class DrivableTank : public DrivableVehicle {
public:
    VehicleType GetVehicleType() const override { return VehicleType::Tank; }
};

}  // namespace Game::Vehicle
