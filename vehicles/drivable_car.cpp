/*
 * Gives a drivable vehicle a ground check, roll stabilisation and a pooled door model shown in
 * place of the simple body. OpenVehicleDoor borrows the model and blocks entry, CloseDoor lifts
 * the block halfway through and returns the model at the end, and Drive and DeInit return it
 * early. An event on the pool resets the car's door state when the copy goes back. The
 * transformer's car also hurts a player driver under water.
 */
#include "vehicles/drivable_car.h"

#include "combat/driver_status.h"
#include "core/pool_manager.h"
#include "vehicles/car_model.h"
#include "vehicles/steering_wheels.h"

using namespace engine;
using Game::Character::CharacterController::DamageType;
using Game::GlobalComponent::PoolManager;

namespace Game::Vehicle {

namespace {

// A door model that is not a car's plays this long.
constexpr float PlainDoorTime = 1.0f;

}  // namespace

void DrivableCar::Describe(TypeBuilder<DrivableCar>& t) {
    t.Field("HasEnterAnim", &DrivableCar::HasEnterAnim);
    t.Field("HasExitAnim", &DrivableCar::HasExitAnim);
}

void DrivableCar::Awake() {
    DrivableVehicle::Awake();
    steeringWheels = GetComponentInChildren<SteeringWheels>(true);
    if (!steeringWheels) Debug::LogWarning("Drivable car without steeringWheels", this);
    wheels.clear();
    for (WheelCollider* wheel : gameObject()->GetComponentsInChildren<WheelCollider>(true)) wheels.emplace_back(wheel);
    if (wheels.empty()) Debug::LogError("Drivable car without wheels", this);
}

// One touching wheel is enough. ApplyStabilization does nothing while this flag is false.
void DrivableCar::CheckLocationOnGround() {
    OnGround = false;
    for (const Ref<WheelCollider>& wheel : wheels) {
        if (wheel && wheel->isGrounded()) OnGround = true;
    }
}

bool DrivableCar::IsAbleToEnter() { return !whileDoorOpenLock && DrivableVehicle::IsAbleToEnter() && !DeepInWater; }

// Adds up each wheel's suspension travel, as a share of its full length, times its sideways
// distance from the pivot. Equal travel on both sides cancels out. With wheels 0.8 to either side,
// the right at 0.75 and the left at 0.25, the sum is -0.6 + 0.2 = -0.4, and the body is rolled
// about its forward axis by that times the force.
void DrivableCar::ApplyStabilization(float force) {
    Rigidbody* body = MainRigidbody();
    if (!OnGround || !body) return;
    const Vector3 pivot = VehiclePoints.CenterOfMass ? VehiclePoints.CenterOfMass->position() : body->position();
    const Vector3 right = transform()->right();
    float sum = 0;
    for (const Ref<WheelCollider>& wheel : wheels) {
        // Without suspension length the share below would divide by zero.
        if (!wheel || wheel->suspensionDistance() <= 0) continue;
        Vector3 posed;
        Quaternion rotation;
        wheel->GetWorldPose(posed, rotation);
        const Vector3 mount = wheel->transform()->position();
        sum += Vector3::Distance(posed, mount) / wheel->suspensionDistance() * Vector3::Dot(pivot - mount, right);
    }
    body->AddRelativeTorque(Vector3::forward * (sum * force));
}

void DrivableCar::OpenVehicleDoor(VehicleDoor door, bool isGettingIn) {
    // A car has at most one door copy out, and none is taken while it has a controller.
    if (controller || vehicleSpecific || !VehicleSpecificPrefab) return;
    PoolManager& pools = PoolManager::Instance();
    GameObject* copy = pools.GetFromPool(VehicleSpecificPrefab.Get());
    if (!copy) return;
    vehicleSpecific = copy;
    // The event may run after the car is gone, so it holds a checked reference instead of a bare
    // pointer. The simple body reappears only if no controller has taken over.
    Ref<DrivableCar> self(this);
    pools.AddBeforeReturnEvent(copy, {Ref<Object>(this), "car.door", [self](GameObject*) {
                                          if (!self) return;
                                          self->vehicleSpecific = nullptr;
                                          self->whileDoorOpenLock = false;
                                          if (self->SimpleModel && !self->controller) self->SimpleModel->SetActive(true);
                                      }});
    whileDoorOpenLock = true;
    if (SimpleModel) SimpleModel->SetActive(false);
    Transform* parent = MainRigidbody() ? MainRigidbody()->transform() : transform();
    copy->transform()->SetParent(parent);
    copy->transform()->SetLocalPosition(Vector3::zero);
    copy->transform()->SetLocalRotation(Quaternion::identity);
    auto* car = copy->GetComponent<CarSpecific>();
    if (car) {
        // The copy is coloured for this car, the one whose door it opens.
        car->ColourFor(*this);
        if (car->CarAnimator) {
            car->CarAnimator->SetBool("EnterInCar", isGettingIn);
            car->CarAnimator->SetTrigger(door == VehicleDoor::RightDoor ? "RightOpen" : "LeftOpen");
        }
    }
    StartCoroutine(CloseDoor(car ? car->GetOutAnimationTime : PlainDoorTime));
}

// Remembers which copy it was started for, so that after each wait it leaves alone a different
// copy taken out meanwhile. With a delay of 3 seconds entry opens again after 1.5 and the copy
// goes back at 3.
Routine DrivableCar::CloseDoor(float delay) {
    const Ref<GameObject> copy = vehicleSpecific;
    co_await WaitForSeconds(delay / 2);
    if (copy && vehicleSpecific == copy) whileDoorOpenLock = false;
    co_await WaitForSeconds(delay / 2);
    if (copy && vehicleSpecific == copy) ReturnDoorCopy();
}

void DrivableCar::ReturnDoorCopy() {
    GameObject* copy = vehicleSpecific.Get();
    if (!copy) return;
    // On success the event set in OpenVehicleDoor clears the fields; if the pool does not take the
    // copy, it is hidden and the fields are cleared here.
    if (!PoolManager::Instance().ReturnToPool(copy)) {
        copy->SetActive(false);
        vehicleSpecific = nullptr;
        whileDoorOpenLock = false;
    }
}

void DrivableCar::Drive(Character::CharacterController::Player* driver) {
    // Done first, so the base class starts with no door copy and no entry lock.
    ReturnDoorCopy();
    DrivableVehicle::Drive(driver);
}

void DrivableCar::DeInit() {
    // A car released during the animation must not keep its copy out of the pool.
    ReturnDoorCopy();
    DrivableVehicle::DeInit();
}

void DrivableCarForTransformer::Init() { InitBody(false, false); }

void DrivableCarForTransformer::FixedUpdate() {
    const VehicleSpecific* specific = VehicleSpecific::Of(*this);
    const float halfHeight = specific ? specific->MaxHeight * 0.5f : 0.0f;
    // Damage starts once the car's top is under water: with a MaxHeight of 2 and a waterDepth of
    // 5, below a height of 4. Multiplying by the step time makes DamagePerDrow an amount per
    // second.
    if (CurrentDriver && CurrentDriver->IsPlayer() && transform()->position().y + halfHeight < waterDepth) {
        CurrentDriver->OnHit(DamageType::Water, nullptr, DamagePerDrow * Time::deltaTime(), Vector3::zero, Vector3::zero, 0);
    }
    DrivableCar::FixedUpdate();
}

}  // namespace Game::Vehicle

ENGINE_TYPE(Game::Vehicle::DrivableCar, Game::Vehicle::DrivableVehicle)
ENGINE_TYPE(Game::Vehicle::DrivableCarForTransformer, Game::Vehicle::DrivableCar)
