/*
 * Steers and pushes a traffic vehicle along its lane, one physics step at a time. Init binds the
 * driver to a vehicle and a road segment and starts a short routine that picks the starting speed;
 * DeInit undoes the binding. In between, FixedUpdate runs the slow checks, counts the timers down
 * and calls Drive. OnTriggerStay raises the blocked flag and renews its timer, and
 * CalcCurrentCruiseVel turns that flag into a wanted speed of zero, which Drive then brakes
 * towards.
 */
#include "vehicles/traffic_driver.h"

#include "camera/camera_manager.h"
#include "core/point_sound_manager.h"
#include "core/pool_manager.h"
#include "core/sector_manager.h"
#include "vehicles/car_model.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/road_point.h"
#include "vehicles/steering_wheels.h"
#include "vehicles/traffic_manager.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using Game::GlobalComponent::PointSoundManager;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::SectorManager;
using Game::GlobalComponent::TypeOfSound;
using Game::Vehicle::CarSpecific;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::SteeringWheels;
using Game::Vehicle::VehicleSpecific;

namespace Game::Traffic {

namespace {

// A lane shorter than this has no direction to follow.
constexpr float kMinLaneLength = 1e-4f;
// Past this distance (squared) from the lane's end the next segment begins.
constexpr float kTargetReachedSqr = 9.0f;
// The share of the top speed at which the steered wheels stop turning.
constexpr float kSteerFadeSpeedFactor = 1.2f;

}  // namespace

// Shared by all drivers; -1 means the layer has not been looked up yet, which Awake does.
int TrafficDriver::PseudoObstacleLayerNumber = -1;

// The callback holds this driver's address, so the object must stay where it was built.
TrafficDriver::TrafficDriver() : slowUpdateProc([this] { SlowUpdate(); }, SlowUpdatePeriod) {}

void TrafficDriver::Describe(TypeBuilder<TrafficDriver>& t) {
    t.Field("RootBody", &TrafficDriver::RootBody);
    t.Field("InitialPoint", &TrafficDriver::InitialPoint);
    t.Field("EngineAudioSource", &TrafficDriver::EngineAudioSource);
    t.Field("IsControlled", &TrafficDriver::IsControlled);
    t.Field("pullForce", &TrafficDriver::pullForce);
    t.Field("engineTorque", &TrafficDriver::engineTorque);
    t.Field("rotateForce", &TrafficDriver::rotateForce);
    t.Field("brakeTorque", &TrafficDriver::brakeTorque);
    t.Field("steerMaxAngle", &TrafficDriver::steerMaxAngle);
}

void TrafficDriver::Awake() {
    if (PseudoObstacleLayerNumber == -1) PseudoObstacleLayerNumber = LayerMask::NameToLayer(PseudoObstaclesLayerName);
}

void TrafficDriver::Init(Rigidbody* rootBody, Transform* initialPoint, RoadPoint* from, RoadPoint* to, int lane) {
    fromPoint = from;
    toPoint = to;
    line = lane;
    // Kept for the grace check in SlowUpdate, which asks whether the spawn point is still in an
    // active sector.
    initPoint = from ? from->Point : Vector3::zero;
    IsControlled = true;
    stayTimeout = 0;
    initTime = Time::timeSinceLevelLoad();
    RootBody = rootBody;
    InitialPoint = initialPoint;
    if (initialPoint) transform()->SetPositionAndRotation(initialPoint->position(), initialPoint->rotation());

    // A driver from the pool starts as a new one would.
    speed = 0;
    steer = 0;
    accelerationImitation = 1;
    onBrakeForceMultiplier = OnBrakeForceMultiplier;
    klaxonTimeout = KlaxonTimeoutMin;
    redLightTimeout = 0;
    lastVehicle = nullptr;
    pseudoObsacleObject = nullptr;

    trigger = GetComponent<BoxCollider>();
    if (BoxCollider* box = trigger.Get()) {
        const Vector3 size = box->size();
        // The factor 0.51 puts the near faces just clear of the origin: a box 2 long is centred at
        // 1.02 and reaches from 0.02 to 2.02. SlowUpdate later resets the forward part and leaves
        // the height alone.
        box->SetCenter(Vector3::forward * (size.z * 0.51f) + Vector3::up * (size.y * 0.51f));
    }

    // Has to come before the starting-speed routine below, which takes its direction from
    // startLine and target.
    if (from && to) TrafficManager::Instance().CalcTargetPoint(from, to, line, startLine, target);

    drivableVehicle = rootBody ? rootBody->GetComponent<DrivableVehicle>() : nullptr;
    steeringWheels = rootBody ? rootBody->GetComponentInChildren<SteeringWheels>(true) : nullptr;
    wheels.clear();
    if (rootBody) {
        // Kept between drivers, so a spawn finds the wheels without a new list.
        static std::vector<WheelCollider*> found;
        found.clear();
        rootBody->gameObject()->GetComponentsInChildren(found, true);
        for (WheelCollider* wheel : found) wheels.emplace_back(wheel);
    }

    DrivableVehicle* vehicle = drivableVehicle.Get();
    const VehicleSpecific* specific = vehicle ? VehicleSpecific::Of(*vehicle) : nullptr;
    if (vehicle) {
        // Traffic drives on the wheels; a parked car stands on its box.
        vehicle->ChangeSubstrate(false);
        vehicle->ConstraintsSetup(true);
        if (specific) {
            pullForce = specific->PullForce;
            engineTorque = specific->EngineTorque;
            rotateForce = specific->RotateForce;
            brakeTorque = specific->BrakeTorque;
            steerMaxAngle = specific->SteerMaxAngle;
        }
        // A draw of 30 with a top speed of 200 gives 60 km/h; with a top speed of 400 it would
        // give 120 and is cut to 100.
        cruiseVel = std::min(vehicle->MaxSpeed * static_cast<float>(Random::Range(20, 40)) * 0.01f, SpeedLimit);
    }

    roadBlocked = false;
    // A routine left from an earlier Init would otherwise go on setting the velocity of the new
    // body.
    if (startSpeedRoutine) StopCoroutine(startSpeedRoutine);
    startSpeedRoutine = StartCoroutine(CalculateSpeedForwardVehicles(CalculateStartSpeedTime));

    // DisableControll leaves the brakes on and Drive never touches them, so they have to be
    // released here.
    for (const Ref<WheelCollider>& wheel : wheels) {
        wheel->SetMotorTorque(0);
        wheel->SetBrakeTorque(0);
    }

    const auto* car = dynamic_cast<const CarSpecific*>(specific);
    if (AudioSource* source = EngineAudioSource.Get(); source && car && !car->EngineSounds.empty()) {
        source->SetClip(car->EngineSounds.front().Get());
        source->Play();
    }
}

void TrafficDriver::DeInit() {
    if (AudioSource* source = EngineAudioSource.Get()) {
        source->Stop();
        source->SetClip(nullptr);
    }
    IsControlled = false;
    // A car let go rolls on no engine of ours.
    for (const Ref<WheelCollider>& wheel : wheels) {
        if (wheel) wheel->SetMotorTorque(0);
    }
    // Runs before the references are dropped below. A vehicle that has a controller by now stays
    // on its wheels.
    if (DrivableVehicle* vehicle = drivableVehicle.Get(); vehicle && !vehicle->Controller()) vehicle->ChangeSubstrate(true);
    if (startSpeedRoutine) StopCoroutine(startSpeedRoutine);
    startSpeedRoutine = {};
    // A stopped routine never reaches its own last line, so its flag is cleared here.
    calculateStartSpeed = false;
    RootBody = nullptr;
    InitialPoint = nullptr;
    drivableVehicle = nullptr;
    steeringWheels = nullptr;
    wheels.clear();
}

void TrafficDriver::DestroyVehicle() {
    // Before Init and after DeInit there is no bound vehicle, so the one this object hangs under
    // is used.
    DrivableVehicle* vehicle = drivableVehicle ? drivableVehicle.Get() : GetComponentInParent<DrivableVehicle>();
    if (!vehicle) return;
    if (TrafficManager* manager = TrafficManager::TryInstance()) {
        manager->TrafficVehicleOutOfRange(vehicle, this);
        return;
    }
    // A vehicle driven outside the traffic still has a pool, or goes.
    if (!PoolManager::Instance().ReturnToPool(vehicle->gameObject())) engine::Destroy(vehicle->gameObject());
}

// The vehicle stays bound, so SlowUpdate can still send it away. The brakes hold until the next
// Init.
void TrafficDriver::DisableControll() {
    IsControlled = false;
    for (const Ref<WheelCollider>& wheel : wheels) {
        if (!wheel) continue;
        wheel->SetMotorTorque(0);
        wheel->SetBrakeTorque(brakeTorque);
    }
}

Vector3 TrafficDriver::VehiclePosition() const {
    if (const Rigidbody* body = RootBody.Get()) return body->position();
    return transform()->position();
}

float TrafficDriver::CalcCurrentCruiseVel() const {
    if (roadBlocked) return 0;
    float kmh = cruiseVel;
    // A cruise speed of 60 near a point limited to 40 gives 40 km/h, about 11.1 units per second.
    // A point without a limit holds the largest float, so the minimum leaves the cruise speed as
    // it is.
    if (toPoint && Vector3::Distance(VehiclePosition(), toPoint->Point) < SpeedLimitDistance) kmh = std::min(kmh, toPoint->SpeedLimit);
    return kmh * KmhToUnits;
}

// Forces go in the physics step with the fixed step, so a car drives the same at any frame rate.
void TrafficDriver::FixedUpdate() {
    // Comes before the checks below, so a vehicle that is airborne or no longer controlled can
    // still be sent away. The vehicle is read afterwards because this call may have let it go.
    slowUpdateProc.ProceedOnFixedUpdate();
    DrivableVehicle* vehicle = drivableVehicle.Get();
    if (!IsControlled || !vehicle || !vehicle->OnGround) return;
    const float dt = Time::deltaTime();

    // A clear road resets the countdown, so the first honk takes 3 seconds of unbroken blocking;
    // later ones follow after a random 3 to 15.
    if (!roadBlocked) {
        klaxonTimeout = KlaxonTimeoutMin;
    } else {
        klaxonTimeout -= dt;
        if (klaxonTimeout < 0) {
            if (PointSoundManager* sounds = PointSoundManager::Instance()) {
                sounds->PlaySoundAtPoint(transform()->position(), TypeOfSound::Klaxon);
            }
            klaxonTimeout = Random::Range(KlaxonTimeoutMin, KlaxonTimeoutMax);
        }
    }

    // Each contact sets the timer back to 0.3 seconds, so the road counts as clear only once
    // contacts have been absent for about that long. The flag falls in the step after the timer
    // drops below zero.
    if (stayTimeout < 0) {
        roadBlocked = false;
        stayTimeout = 0;
    } else if (stayTimeout > 0) {
        stayTimeout -= dt;
    }
    if (redLightTimeout > 0) redLightTimeout -= dt;

    if (RootBody) Drive(dt);
}

// Needs a live body and vehicle, both of which the caller has checked. The order matters: the
// segment is brought up to date first, then direction, speed and throttle are worked out, and the
// forces come last.
void TrafficDriver::Drive(float dt) {
    Rigidbody& body = *RootBody.Get();
    DrivableVehicle& vehicle = *drivableVehicle.Get();
    const TrafficManager* manager = TrafficManager::TryInstance();
    const Vector3 position = body.position();

    // Within 3 units of the target the route moves on, before the lane is measured, so this same
    // step already steers for the new segment.
    if (manager && fromPoint && toPoint && (target - position).sqrMagnitude() < kTargetReachedSqr) {
        TrafficManager::GetNextRoute(fromPoint, toPoint, line);
        manager->CalcTargetPoint(fromPoint, toPoint, line, startLine, target);
    }

    const Vector3 lane = target - startLine;
    const float laneLength = lane.magnitude();
    const Vector3 toTarget = target - position;
    const Vector3 dirToTarget = toTarget.normalized();
    // The cosine of the angle between the vehicle's nose and the target: 1 when facing it, 0 when
    // side on. It scales the wanted speed below, so the car slows for turns.
    float heading = Vector3::Dot(vehicle.transform()->forward(), dirToTarget);
    Vector3 steerDir = dirToTarget;
    if (laneLength > kMinLaneLength && manager) {
        const Vector3 laneLeft = Vector3::Cross(lane / laneLength, Vector3::up);
        // Measured across the road only: the lane runs above the ground, the body's origin lower.
        const float offLane = std::abs(Vector3::Dot(toTarget, laneLeft));
        if (offLane > LineFollowAccuracy * manager->RoadLineSize) {
            // Adds three times the sideways part to itself: a sideways part of 0.1 becomes 0.4
            // before normalizing, which pulls the car back to its lane sooner than aiming at the
            // far end would.
            steerDir = (dirToTarget + laneLeft * (ReturnToLineSpeed * Vector3::Dot(dirToTarget, laneLeft))).normalized();
            heading *= 0.5f;
        }
    }

    const Quaternion toLocal = Quaternion::Inverse(body.rotation());
    // Only motion along the vehicle's own axis counts, so sideways sliding is left out and rolling
    // back is negative.
    speed = (toLocal * body.velocity()).z;

    const float wanted = CalcCurrentCruiseVel();
    // With 10 wanted, a heading of 0.5 and a speed of 3, the gap is 2 and the throttle is 1. The
    // floor of 0.2 keeps a car that stands across its lane moving at 2, so it can turn at all.
    const float diff = wanted * std::max(std::abs(heading), MinSpeedValue) - speed;
    const float throttle = std::abs(diff) > SpeedAccuracy ? Mathf::Sign(diff) : 0.0f;
    const bool braking = Mathf::Sign(throttle) * Mathf::Sign(speed) < 0;

    // Falls to zero at once when a stop is wanted and then climbs back gradually: a step of 0.02
    // seconds covers 0.8 percent of the way left to 1.
    accelerationImitation = wanted == 0 ? 0.0f : Mathf::Lerp(accelerationImitation, 1, dt * AccelerationImitationRate);
    // Brakes build up instead of biting at once: from zero, the first step of 0.02 seconds gives
    // 0.18 on the way to 3. Any step without braking starts this over.
    onBrakeForceMultiplier = braking ? Mathf::Lerp(onBrakeForceMultiplier, OnBrakeForceMultiplier, dt * OnBrakeForceRate) : 0.0f;

    if (AudioSource* source = EngineAudioSource.Get()) {
        // A standing car gives 0.35; at full acceleration the sum is 1.35 and is held at 1.1.
        const float pitch = Mathf::Clamp(accelerationImitation + MinPitch, MinPitch, MaxPitch);
        source->SetPitch(Mathf::Lerp(source->pitch(), pitch, dt));
    }

    // Braking needs its own multiplier, because the acceleration one is zero while the road is
    // blocked and the car would merely coast.
    const float push = dt * throttle * static_cast<float>(pullForce) * (braking ? onBrakeForceMultiplier : accelerationImitation);
    body.AddRelativeForce(Vector3::forward * push);

    if (!wheels.empty()) {
        // The torque is shared out: 10000 over four wheels in a step of 0.02 seconds is 50 each at
        // full acceleration.
        const float torque = accelerationImitation * dt * (throttle * static_cast<float>(engineTorque) / static_cast<float>(wheels.size()));
        for (const Ref<WheelCollider>& wheel : wheels) {
            if (wheel) wheel->SetMotorTorque(torque);
        }
    }

    // The sideways part of a unit vector in the body's own axes, so it lies between -1 and 1 and
    // is 0 when the way is straight ahead.
    steer = (toLocal * steerDir).normalized().x;
    // The sign of the speed turns the body the other way when it rolls backwards.
    body.AddRelativeTorque(Vector3::up * (dt * Mathf::Sign(speed) * steer * static_cast<float>(rotateForce)));

    if (const SteeringWheels* steering = steeringWheels.Get()) {
        // No top speed: the formula has no meaning, and a car that cannot go needs no wheels turned.
        const float fadeSpeed = kSteerFadeSpeedFactor * vehicle.MaxSpeed * KmhToUnits;
        // With a top speed of 180 km/h the fade ends at 60 units per second, so at 30 the factor
        // is 0.5; a steer of 0.5 and a maximum of 60 degrees then give 15 degrees.
        const float f = fadeSpeed > 0 ? Mathf::Clamp01(1 - std::abs(speed) / fadeSpeed) : 0.0f;
        const float angle = f * steer * static_cast<float>(steerMaxAngle);
        vehicle.SteerStabilization(angle);
        for (const Ref<WheelCollider>& wheel : steering->Wheels) {
            if (wheel) wheel->SetSteerAngle(angle);
        }
    }

    vehicle.ApplyStabilization(dt * StabilizationForce);
}

void TrafficDriver::SlowUpdate() {
    if (BoxCollider* box = trigger.Get()) {
        Vector3 size = box->size();
        // The box reaches further the faster the car goes: 12 units at a speed of 10, and never
        // less than 2. Centring it at half its length keeps the near face at the driver while the
        // far one moves.
        size.z = std::max(std::abs(speed) * CollideTriggerSpeedCoef, MinTriggerSize);
        Vector3 center = box->center();
        center.z = size.z * 0.5f;
        box->SetSize(size);
        box->SetCenter(center);
    }

    if (!drivableVehicle) return;
    const SectorManager* sectors = SectorManager::TryInstance();
    if (!sectors || sectors->IsInActiveSector(VehiclePosition())) return;
    // A new car may stand outside the active sectors for its first 2 seconds, provided its spawn
    // point is inside them.
    if (Time::timeSinceLevelLoad() - initTime < LeaveGraceTime && sectors->IsInActiveSector(initPoint)) return;
    const CameraManager* camera = CameraManager::Instance();
    if (camera && camera->ViewCamera && camera->IsInCameraFrustrum(VehiclePosition())) return;
    // Kept last, since the driver may be released during this call.
    DestroyVehicle();
}

bool TrafficDriver::OwnCollider(const Collider* other) const {
    if (RootBody && other->attachedRigidbody() == RootBody.Get()) return true;
    const DrivableVehicle* vehicle = drivableVehicle.Get();
    // Catches parts of the vehicle that hang under it but belong to another body.
    return vehicle && other->transform()->IsChildOf(vehicle->transform());
}

void TrafficDriver::OnTriggerStay(Collider* other) {
    if (!IsControlled || !other || OwnCollider(other)) return;
    roadBlocked = true;
    stayTimeout = StayTimeout;
    const bool pseudoObstacle = other->gameObject()->layer() == PseudoObstacleLayerNumber;
    if (pseudoObstacle) redLightTimeout = StayTimeout;
    // What was touched matters only while the starting speed is being chosen. The latest contact
    // wins, so something that is no vehicle clears the vehicle noted before it.
    if (calculateStartSpeed) {
        lastVehicle = other->GetComponentInParent<DrivableVehicle>();
        pseudoObsacleObject = pseudoObstacle ? other->gameObject() : nullptr;
    }
}

// Waits up to a second for OnTriggerStay to report what lies ahead, checking after each physics
// step. A vehicle ahead lends its velocity, an obstacle on the special layer means standing still,
// and if neither turns up the car gets its cruise speed.
Routine TrafficDriver::CalculateSpeedForwardVehicles(float calculateTime) {
    calculateStartSpeed = true;
    lastVehicle = nullptr;
    pseudoObsacleObject = nullptr;
    bool matched = false;
    while (calculateTime > 0) {
        Rigidbody* body = RootBody.Get();
        if (!body) break;
        // A vehicle facing another way is passed over, since its velocity would carry this car off
        // its lane; the wait then goes on.
        if (DrivableVehicle* ahead = lastVehicle.Get(); ahead && ahead->transform()->forward() == transform()->forward()) {
            if (Rigidbody* aheadBody = ahead->MainRigidbody()) body->SetVelocity(aheadBody->velocity());
            matched = true;
            break;
        }
        if (pseudoObsacleObject) {
            body->SetVelocity(Vector3::zero);
            matched = true;
            break;
        }
        // Contacts come with the physics step, so the wait is one step.
        co_await WaitForFixedUpdate();
        calculateTime -= Time::fixedDeltaTime();
    }
    if (!matched) {
        // Points along the lane, not along the car's nose: a cruise speed of 36 km/h gives 10
        // units per second towards the target. The body is fetched again because the loop also
        // ends when it is gone.
        if (Rigidbody* body = RootBody.Get()) body->SetVelocity((target - startLine).normalized() * (cruiseVel * KmhToUnits));
    }
    calculateStartSpeed = false;
}

}  // namespace Game::Traffic

ENGINE_TYPE(Game::Traffic::TrafficDriver, engine::Behaviour)
