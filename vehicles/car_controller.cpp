/*
 * Turns two input axes into steering, wheel torque, body forces, gear changes and sound for one
 * car at a time. Init binds the wheels, model and driver and derives the gear step from the top
 * speed. FixedUpdate measures the speed, settles whether the car brakes, then runs lights, gears,
 * pitch and forces in that order, because later steps read what earlier ones set. DeInit brakes
 * the car and drops its wheels at once, but keeps the model until a door animation has finished.
 */
#include "vehicles/car_controller.h"

#include "core/point_sound_manager.h"
#include "core/pool_manager.h"
#include "hero/player.h"
#include "input/controls.h"
#include "vehicles/car_model.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/steering_wheels.h"
#include "vehicles/vehicle_sound.h"
#include "vehicles/vehicle_status.h"

#include <cmath>

using namespace engine;
using Game::Character::Stats::StatsList;
using Game::GlobalComponent::PointSoundManager;
using Game::GlobalComponent::PoolManager;

namespace Game::Vehicle {

namespace {

// How long the scraping sparks stay.
constexpr float ScratchParticlesLifetime = 1.0f;

}  // namespace

void CarController::Describe(TypeBuilder<CarController>& t) {
    t.Field("ScratchParticles", &CarController::ScratchParticles);
    t.Field("standartFrictionMaterial", &CarController::standartFrictionMaterial);
}

// Callers multiply by the result, so 1 leaves their value unchanged.
float CarController::PlayerStat(StatsList stat) const {
    return player ? player->stats.GetPlayerStat(stat) : 1.0f;
}

void CarController::Init(Vehicle::DrivableVehicle* drivableVehicle) {
    VehicleController::Init(drivableVehicle);
    // Without a vehicle or a body the car set-up is skipped and inited is not set.
    if (!drivableVehicle || !MainRigidbody) return;
    GameObject* body = MainRigidbody->gameObject();
    wheels.clear();
    for (WheelCollider* wheel : body->GetComponentsInChildren<WheelCollider>(true)) wheels.emplace_back(wheel);
    steerWheels.clear();
    if (const SteeringWheels* steering = body->GetComponentInChildren<SteeringWheels>(true)) steerWheels = steering->Wheels;
    // StopVehicle leaves its brake torque on the wheels when a car is released, and that would
    // still hold the car here.
    for (const Ref<WheelCollider>& wheel : wheels) wheel->SetBrakeTorque(0);
    // Null for a model of another kind. Later uses check for it, so such a car drives without door
    // animation, brake lights or pitch offset.
    carSpecific = dynamic_cast<CarSpecific*>(VehicleSpecific.Get());
    vehicleStatus = drivableVehicle->GetVehicleStatus();
    if (carSpecific) {
        carSpecific->ColourFor(*drivableVehicle);
        vehicleSound = drivableVehicle->SoundsPrefab ? drivableVehicle->SoundsPrefab->GetComponent<VehicleSound>() : nullptr;
        if (vehicleSound) {
            if (!carSpecific->EngineSounds.empty()) vehicleSound->EngineSounds = carSpecific->EngineSounds;
            if (carSpecific->GearShiftSound) vehicleSound->GearShiftSound = carSpecific->GearShiftSound;
        }
        if (carSpecific->BrakeSound && BrakeAudioSource) {
            BrakeAudioSource->SetClip(carSpecific->BrakeSound.Get());
            BrakeAudioSource->SetLoop(true);
        }
        if (EngineAudioSource) EngineAudioSource->SetPitch(StartPitch);
    }
    // The driver must be known before CalcMaxSpeed, which scales the limit by the driver's stat.
    player = drivableVehicle->Driver;
    const float max = CalcMaxSpeed(false);
    // The last gear covers the top 30% of the speed range and the five steps below it share the
    // rest. A top speed of 100 gives (100 - 30) / 5 = 14 km/h per step, so gear 6 starts above 70,
    // and the pause between shifts is 100 / (14 * 6), about 1.19 seconds.
    speedToNextGear = (max - lastGearOverallPercentage * max) / (GearsCount - 1);
    // A car that cannot move forward has no gears to shift.
    shiftGearTimeOut = speedToNextGear > 0 ? max / (speedToNextGear * GearsCount) : 0.0f;
    // A pooled controller drives each car from a standstill in neutral.
    currGear = 0;
    // This factor multiplies the pull on the body, so a car starts with none and gains it as
    // ShiftGears moves the factor towards 1.
    gearEffect = 0;
    shiftGearTimer = 0;
    averageSpeed = 0;
    reducePitch = false;
    isBraking = false;
    inited = true;
}

// With a MaxSpeed of 120 and a stat of 1.1 the limit is 132 km/h forward and 66 in reverse. With
// no vehicle it is 0.
float CarController::CalcMaxSpeed(bool isReverse) const {
    const Vehicle::DrivableVehicle* vehicle = DrivableVehicle.Get();
    const float max = vehicle ? vehicle->MaxSpeed : 0.0f;
    return (isReverse ? max * 0.5f : max) * PlayerStat(StatsList::DrivingMaxSpeed);
}

// Only motion along the car's nose counts: sliding sideways adds nothing and reversing gives a
// negative value. The factor 3.6 turns metres per second into km/h, so 10 m/s ahead is 36.
float CarController::CalcSpeedKmh() const {
    if (!MainRigidbody) return 0.0f;
    return Vector3::Dot(MainRigidbody->velocity(), MainRigidbody->transform()->forward()) * 3.6f;
}

// An empty wheel list counts as grounded, while a single missing wheel counts as airborne.
bool CarController::OnGround() const {
    for (const Ref<WheelCollider>& wheel : wheels) {
        if (!wheel || !wheel->isGrounded()) return false;
    }
    return true;
}

// The same trigger serves getting in and getting out; the bool tells them apart, true here and
// false in DeInit.
void CarController::Animate(Vehicle::DrivableVehicle* drivableVehicle) {
    if (!carSpecific || !carSpecific->CarAnimator || !drivableVehicle || !drivableVehicle->AnimateGetInOut) return;
    carSpecific->CarAnimator->SetBool("EnterInCar", true);
    carSpecific->CarAnimator->SetTrigger("LeftOpen");
}

// StopVehicle has to come before the lists are cleared, since it brakes through them and needs
// vehicleStatus for the hull. With a door animation the model and status stay set until
// DeInitAfterDoor resumes, and the callback is handed on only then; otherwise the release goes
// straight through.
void CarController::DeInit(Callback callbackAfterDeInit) {
    StopVehicle(false);
    if (EngineAudioSource) EngineAudioSource->Stop();
    wheels.clear();
    steerWheels.clear();
    SetInitialization(false);
    // The controller is pooled, so an engine switched off in this car must not stay off in the
    // next.
    engineEnabled = true;
    inited = false;
    const Vehicle::DrivableVehicle* vehicle = DrivableVehicle.Get();
    if (carSpecific && carSpecific->CarAnimator && vehicle && vehicle->AnimateGetInOut) {
        carSpecific->CarAnimator->SetBool("EnterInCar", false);
        carSpecific->CarAnimator->SetTrigger("LeftOpen");
        StartCoroutine(DeInitAfterDoor(carSpecific->GetOutAnimationTime, std::move(callbackAfterDeInit)));
        return;
    }
    DeferredDeInit(std::move(callbackAfterDeInit));
}

// The callback is taken by value, so the coroutine owns it across the wait; a reference could
// dangle once DeInit has returned.
Routine CarController::DeInitAfterDoor(float seconds, Callback callback) {
    co_await WaitForSeconds(seconds);
    DeferredDeInit(std::move(callback));
}

// The references are cleared before the base class receives the callback, so code run from there
// finds no model, status or sound of the old car.
void CarController::DeferredDeInit(Callback callback) {
    carSpecific = nullptr;
    vehicleStatus = nullptr;
    vehicleSound = nullptr;
    VehicleController::DeInit(std::move(callback));
}

// One grounded wheel is enough, unlike OnGround, so a tilted car can still be left. A car lying on
// its roof with no wheel touching cannot.
bool CarController::EnabledToExit() {
    for (const Ref<WheelCollider>& wheel : wheels) {
        if (wheel && wheel->isGrounded()) return true;
    }
    return false;
}

// With inMoment the car stops dead; without it the car rolls out against the brake torque. The
// hull's friction material is set in both cases.
void CarController::StopVehicle(bool inMoment) {
    if (inMoment && MainRigidbody) MainRigidbody->SetVelocity(Vector3::zero);
    for (const Ref<WheelCollider>& wheel : wheels) {
        if (wheel) wheel->SetBrakeTorque(BrakeTorque);
    }
    if (vehicleStatus) {
        if (Collider* hull = vehicleStatus->GetComponent<Collider>()) hull->SetSharedMaterial(standartFrictionMaterial);
    }
}

// Does nothing outside the span from Init to DeInit. The wheels are braked here directly, without
// StopVehicle, so the hull's friction material is left alone.
void CarController::Drowning() {
    if (!inited) return;
    VehicleController::Drowning();
    if (EngineAudioSource) EngineAudioSource->Stop();
    for (const Ref<WheelCollider>& wheel : wheels) {
        if (wheel) wheel->SetBrakeTorque(BrakeTorque);
    }
}

void CarController::Update() {
    if (!IsInitialized()) return;
    // Full input gives 30 degrees of lock, half input 15.
    const float steer = Controls::GetAxis(SteerAxeName) * SteerMaxAngle;
    for (const Ref<WheelCollider>& wheel : steerWheels) {
        if (wheel) wheel->SetSteerAngle(steer);
    }
    // Falls by two units per second, so from 1 it takes about a second to reach -1, where it
    // rests.
    if (hitTimer > -1) hitTimer -= 2 * Time::deltaTime();
}

void CarController::FixedUpdate() {
    VehicleController::FixedUpdate();
    if (!IsInitialized()) return;
    const float dt = Time::deltaTime();
    speed = CalcSpeedKmh();
    // Braking means that throttle and speed have opposite signs: -1 at 20 km/h gives -20 and
    // brakes, while -1 at -20 km/h gives 20 and drives in reverse.
    const float throttle = Controls::GetAxis(ThrottleAxeName);
    const float steer = Controls::GetAxis(SteerAxeName);
    // Below 1 km/h nothing brakes: the speed is cut to whole km/h.
    isBraking = throttle * std::trunc(speed) < 0;
    BrakeEffect();
    // A switched-off engine gives gears, pitch and pull no throttle, but isBraking was taken from
    // the raw axis, so the brakes still answer.
    const float t = engineEnabled ? throttle : 0.0f;
    ShiftGears(t);
    ProceedEnginePitchSound(t);
    if (!MainRigidbody) return;
    Rigidbody* body = MainRigidbody.Get();
    const float max = CalcMaxSpeed(speed < 0);
    // At or above the limit, pull and wheel torques are set only when the throttle opposes the
    // motion, so a car at top speed can still be slowed.
    if (std::abs(speed) < max || (t < 0 && speed > 0) || (t > 0 && speed < 0)) {
        // The push on the body needs every wheel down; the wheel torques below are set in the air
        // as well.
        if (OnGround()) {
            const Vehicle::DrivableVehicle* vehicle = DrivableVehicle.Get();
            const float acceleration = vehicle ? vehicle->Acceleration : 1.0f;
            body->AddRelativeForce(Vector3::forward * (t * PullForce * dt * gearEffect * acceleration *
                                                        PlayerStat(StatsList::CarAcceleration)));
        }
        // The torque is shared evenly: full throttle, four wheels and a step of 0.02 s give 0.02 *
        // 30000 / 4 = 150 each. The test for no wheels avoids a division by zero.
        const float motor = wheels.empty() ? 0.0f : dt * (t * EngineTorque / static_cast<float>(wheels.size()));
        for (const Ref<WheelCollider>& wheel : wheels) {
            if (!wheel) continue;
            // A wheel either drives or brakes. Writing 0 to the brake also frees it once the
            // throttle no longer opposes the motion.
            wheel->SetMotorTorque(isBraking ? 0.0f : motor);
            wheel->SetBrakeTorque(isBraking ? ThrottleBrakeTorque : 0.0f);
        }
    }
    // The sign flips in reverse because a car rolling backwards with the same steering turns its
    // nose the other way.
    body->AddRelativeTorque(Vector3::up * ((speed < 0 ? -1.0f : 1.0f) * steer * RotateForce * dt));
    if (DrivableVehicle) DrivableVehicle->ApplyStabilization(dt * StabilizationForce);
}

void CarController::ShiftGears(float throttle) {
    const float dt = Time::deltaTime();
    shiftGearTimer -= dt;
    const float s = speedToNextGear;
    const float v = speed;
    // During the pause after a shift, near standstill or under light throttle nothing changes, not
    // even gearEffect. The pull therefore stays near half until the pause after an upshift ends.
    if (shiftGearTimer > 0 || std::abs(v) < 0.1f || std::abs(throttle) < 0.2f || s <= 0) return;
    const int g = currGear;
    // Pull recovers more slowly in a higher gear and further into its range. Gear 3 at 35 km/h
    // with a step of 14 gives 1 - 0.5 * (3/6 + 7/14) = 0.5, so each second closes roughly half the
    // gap to full pull.
    float rate = 1 - 0.5f * (static_cast<float>(g) / GearsCount + (v - s * static_cast<float>(g - 1)) / s);
    // Rolling backwards drops any gear straight to 0 instead of stepping down one by one.
    if (g != 0 && v <= 0) {
        currGear = 0;
        rate = 1;
        shiftGearTimer = shiftGearTimeOut;
    }
    // From here on the gear is the one just set: a stop in reverse is gear 0 and goes no lower.
    if (v > s && currGear <= GearsCount - 1 && v > s * static_cast<float>(currGear)) {
        // With a step of 14, gears 0 and 1 are both left above 14 km/h, gear 2 above 28 and gear 5
        // above 70.
        ++currGear;
        gearEffect = 0.5f;
        shiftGearTimer = shiftGearTimeOut;
    } else if (currGear >= 2 && v + s * 0.5f < s * static_cast<float>(currGear - 1)) {
        // Half a step of slack stops the gears from flickering around a threshold: with a step of
        // 14, gear 3 is entered above 28 km/h but left only below 21.
        --currGear;
        shiftGearTimer = shiftGearTimeOut;
    }
    gearEffect = Mathf::Lerp(gearEffect, 1, std::abs(rate) * dt);
}

void CarController::ProceedEnginePitchSound(float throttle) {
    if (!MainRigidbody || !EngineAudioSource) return;
    const float dt = Time::deltaTime();
    const float o = carSpecific ? carSpecific->PitchOffset : 0.0f;
    // Keeps the divisions below from dividing by zero when the car has no gear step.
    const float s = speedToNextGear > 0 ? speedToNextGear : 1.0f;
    // Trails the real speed by about a second, so short jolts do not reach the pitch.
    averageSpeed = Mathf::Lerp(averageSpeed, speed, dt);
    float low, high, target;
    if (currGear <= 1) {
        low = o + 0.4f;
        high = o + 1.5f;
        // With no offset, a step of 14 and an average of 14 km/h, this is 0.4 + 1 * 0.4 = 0.8.
        target = low + (std::abs(averageSpeed) / s + o) * low;
    } else {
        low = o + 0.45f;
        high = o + 2.0f;
        // Measured against the top of the current gear, so the pitch falls at each upshift: 35
        // km/h with a step of 14 gives 0.83 in gear 3 and 0.63 in gear 4.
        target = averageSpeed / (s * static_cast<float>(currGear)) + o;
    }
    bool reducing = false;
    if (std::abs(throttle) < 0.1f) {
        reducePitch = true;
    } else {
        reducing = reducePitch;
        ProceedEngineSound(currGear);
    }
    AudioSource* engine = EngineAudioSource.Get();
    const float pitch = engine->pitch();
    if (isBraking) {
        reducePitch = true;
        engine->SetPitch(Mathf::Lerp(pitch, low, 5 * dt));
    } else if (reducing) {
        const float next = Mathf::Clamp(Mathf::Lerp(pitch, target, 5 * dt), low, high);
        engine->SetPitch(next);
        if (std::abs(next - target) <= 0.01f) reducePitch = false;
    } else if (reducePitch) {
        engine->SetPitch(Mathf::Lerp(pitch, low, 5 * dt));
    } else if (OnGround()) {
        engine->SetPitch(Mathf::Clamp(target, low, high));
    } else {
        // In the air the pitch drifts to half the top of its range, whatever the speed: 1.0 in
        // gear 3 with no offset.
        engine->SetPitch(Mathf::Lerp(pitch, high * 0.5f, high * dt));
    }
}

void CarController::ProceedEngineSound(int gear) {
    if (!vehicleSound || vehicleSound->EngineSounds.empty() || !EngineAudioSource) return;
    const int last = static_cast<int>(vehicleSound->EngineSounds.size()) - 1;
    // Gears past the end of the list share the last clip: with three clips, gears 2 to 6 use the
    // third. The shift sound hangs on a change of clip, so it stays silent between gears that
    // share one.
    AudioClip* clip = vehicleSound->EngineSounds[static_cast<std::size_t>(Mathf::Clamp(gear, 0, last))].Get();
    if (EngineAudioSource->clip() != clip) {
        if (vehicleSound->GearShiftSound) {
            if (PointSoundManager* sounds = PointSoundManager::Instance()) {
                sounds->PlaySoundAtPoint(transform()->position(), vehicleSound->GearShiftSound.Get(), 1.0f);
            }
        }
        EngineAudioSource->SetClip(clip);
    }
    if (!EngineAudioSource->isPlaying()) EngineAudioSource->Play();
}

void CarController::BrakeEffect() {
    if (!carSpecific || carSpecific->Taillights.empty()) return;
    if (BrakeAudioSource) {
        // Acts only when the sound and the braking disagree, so a running clip is not restarted
        // each step. Braking at or below one gear step of speed starts no sound, but one already
        // playing goes on until braking ends or a wheel leaves the ground.
        if (isBraking != BrakeAudioSource->isPlaying()) {
            if (isBraking && std::abs(speed) > speedToNextGear) {
                BrakeAudioSource->Play();
            } else {
                BrakeAudioSource->Stop();
            }
        }
        if (!OnGround()) BrakeAudioSource->Stop();
    }
    const Ref<GameObject>& first = carSpecific->Taillights.front();
    // The first light stands for the whole list, so the lights are switched only on a change.
    if (first && isBraking != first->activeSelf()) {
        for (const Ref<GameObject>& light : carSpecific->Taillights) {
            if (light) light->SetActive(isBraking);
        }
    }
}

void CarController::Particles(const Collision& collision) {
    if (!ScratchParticles || collision.contactCount == 0) return;
    const ContactPoint& contact = collision.GetContact(0);
    const Vector3 r = collision.relativeVelocity;
    // The double cross product leaves the part of the velocity that runs along the surface.
    // Against a normal of (0, 1, 0), a velocity of (4, -3, 0) slides at 4 and has a share of 4/5 =
    // 0.8, so it sparks; (3, -4, 0) slides at only 3 and does not.
    const Vector3 tangent = Vector3::Cross(Vector3::Cross(contact.normal, r), contact.normal).normalized();
    if (std::abs(Vector3::Dot(tangent, r)) <= minScratchVelocity || Vector3::Dot(tangent, r.normalized()) <= normalizedImpactAngle) {
        return;
    }
    PoolManager& pools = PoolManager::Instance();
    GameObject* sparks = pools.GetFromPool(ScratchParticles.Get(), contact.point, Quaternion::LookRotation(tangent + r));
    if (sparks) pools.ReturnToPoolWithDelay(sparks, ScratchParticlesLifetime);
}

}  // namespace Game::Vehicle

ENGINE_TYPE(Game::Vehicle::CarController, Game::Vehicle::VehicleController)
