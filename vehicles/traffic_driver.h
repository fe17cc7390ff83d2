// The invisible driver of an ordinary traffic vehicle: a pooled object parented under the vehicle
// at its traffic-driver place. It pushes the vehicle's body along its lane with forces and torques,
// keeps a cruise speed of its own, slows for speed limits, stops for whatever is in the look-ahead
// box in front and honks while it waits, and sends the vehicle back to its pool once it is outside
// the active sectors and out of view.
#pragma once

#include "core/slow_update_proc.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <vector>

namespace Game::Vehicle {
class DrivableVehicle;
class SteeringWheels;
}  // namespace Game::Vehicle

namespace Game::Traffic {

class RoadPoint;

class TrafficDriver : public engine::Behaviour {
public:
    static constexpr float StabilizationForce = 1000000.0f;
    static constexpr float ReturnToLineSpeed = 3.0f;
    static constexpr float LineFollowAccuracy = 0.1f;
    static constexpr float SpeedAccuracy = 0.1f;
    static constexpr float MinSpeedValue = 0.2f;
    static constexpr float StayTimeout = 0.3f;
    static constexpr float CollideTriggerSpeedCoef = 1.2f;
    static constexpr float MinTriggerSize = 2.0f;
    static constexpr float KlaxonTimeoutMin = 3.0f;
    static constexpr float KlaxonTimeoutMax = 15.0f;
    static constexpr float SpeedLimitDistance = 30.0f;
    // km/h.
    static constexpr float SpeedLimit = 100.0f;
    static constexpr float OnBrakeForceMultiplier = 3.0f;
    static constexpr float OnBrakeForceRate = 3.0f;
    static constexpr float AccelerationImitationRate = 0.4f;
    static constexpr float MinPitch = 0.35f;
    static constexpr float MaxPitch = 1.1f;
    static constexpr const char* PseudoObstaclesLayerName = "TrafficPseudoObstacles";
    static constexpr float CalculateStartSpeedTime = 1.0f;
    static constexpr float SlowUpdatePeriod = 0.5f;
    // The grace after Init while the spawn point is still active.
    static constexpr float LeaveGraceTime = 2.0f;
    static constexpr float KmhToUnits = 0.2777778f;

    static int PseudoObstacleLayerNumber;

    TrafficDriver();

    // Takes control of a placed vehicle: `rootBody` is its main body, `initialPoint` its
    // traffic-driver place, the lane runs `line` on the segment fromPoint → toPoint.
    void Init(engine::Rigidbody* rootBody, engine::Transform* initialPoint, RoadPoint* fromPoint, RoadPoint* toPoint,
              int line);
    // Lets go; the pool runs it before the driver returns to it.
    void DeInit();
    // Sends the vehicle back to its pool through the traffic manager.
    virtual void DestroyVehicle();
    // Stops acting: the wheels get no torque and brake.
    void DisableControll();
    // The wanted speed in units per second: 0 while blocked, the cruise speed lowered to the
    // next point's limit near it.
    float CalcCurrentCruiseVel() const;

    bool RoadBlocked() const { return roadBlocked; }
    // A red-light obstacle was in the box while the road was blocked.
    bool AtRedLight() const { return roadBlocked && redLightTimeout > 0; }
    // Units per second along the vehicle's forward axis.
    float Speed() const { return speed; }
    Vehicle::DrivableVehicle* Vehicle() const { return drivableVehicle.Get(); }

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerStay(engine::Collider* other) override;

    static void Describe(engine::TypeBuilder<TrafficDriver>& t);

    engine::Ref<engine::Rigidbody> RootBody;
    engine::Ref<engine::Transform> InitialPoint;
    engine::Ref<engine::AudioSource> EngineAudioSource;
    bool IsControlled = true;

private:
    void SlowUpdate();
    void Drive(float dt);
    engine::Vector3 VehiclePosition() const;
    engine::Routine CalculateSpeedForwardVehicles(float calculateTime);
    bool OwnCollider(const engine::Collider* other) const;

    int pullForce = 300000;
    int engineTorque = 10000;
    int rotateForce = 10000;
    float brakeTorque = 50.0f;
    int steerMaxAngle = 60;

    RoadPoint* fromPoint = nullptr;
    RoadPoint* toPoint = nullptr;
    engine::Vector3 startLine;
    engine::Vector3 target;
    int line = 1;
    // km/h.
    float cruiseVel = 20.0f;

    engine::Ref<Vehicle::DrivableVehicle> drivableVehicle;
    std::vector<engine::Ref<engine::WheelCollider>> wheels;
    engine::Ref<Vehicle::SteeringWheels> steeringWheels;
    float speed = 0.0f;

    float stayTimeout = 0.0f;
    bool roadBlocked = false;
    // Counts down like stayTimeout from the last red-light obstacle in the box.
    float redLightTimeout = 0.0f;
    engine::Ref<engine::BoxCollider> trigger;
    float klaxonTimeout = KlaxonTimeoutMin;

    float initTime = 0.0f;
    engine::Vector3 initPoint;

    float accelerationImitation = 1.0f;
    float onBrakeForceMultiplier = OnBrakeForceMultiplier;
    float steer = 0.0f;

    engine::Ref<Vehicle::DrivableVehicle> lastVehicle;
    engine::Ref<engine::GameObject> pseudoObsacleObject;
    bool calculateStartSpeed = false;
    engine::Coroutine startSpeedRoutine;

    GlobalComponent::SlowUpdateProc slowUpdateProc;
};

}  // namespace Game::Traffic
