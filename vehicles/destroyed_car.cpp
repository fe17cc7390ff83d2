/*
 * Throws a wreck's wheels outwards and later reattaches them for the next use. Init notes where
 * each wheel sits, detaches it and pushes it; DeInitWithDelay waits, restores parent and pose,
 * then gives the wreck back. Init must come first, or no places are recorded to restore.
 */
#include "vehicles/destroyed_car.h"

#include "core/pool_manager.h"

using namespace engine;
using Game::GlobalComponent::PoolManager;

namespace Game::Vehicle {

void DestroyedCar::Init() {
    // Recorded on first use only, while the wheels still sit in place; recording again would add
    // each wheel twice.
    if (!recorded) {
        recorded = true;
        for (const auto* side : {&LeftWheels, &RightWheels}) {
            for (const Ref<Rigidbody>& wheel : *side) {
                if (!wheel) continue;
                Transform* t = wheel->transform();
                startedTranforms.push_back({Ref<Transform>(t), t->localPosition(), t->localRotation()});
            }
        }
    }
    const Vector3 right = transform()->right();
    Throw(LeftWheels, -right * WheelPushStrength);
    Throw(RightWheels, right * WheelPushStrength);
}

void DestroyedCar::Throw(const std::vector<Ref<Rigidbody>>& wheels, Vector3 force) {
    for (const Ref<Rigidbody>& wheel : wheels) {
        if (!wheel) continue;
        // Detached before the push, so the wheel no longer follows the wreck's transform.
        wheel->transform()->SetParent(nullptr);
        wheel->AddForce(force);
    }
}

void DestroyedCar::DeInitWithDelay(float delay) { StartCoroutine(ReturnAfter(delay)); }

Routine DestroyedCar::ReturnAfter(float delay) {
    co_await WaitForSeconds(delay);
    for (const StartedTranform& wheel : startedTranforms) {
        if (!wheel.Object) continue;
        // The saved pose is relative to the parent, so the parent has to be set first.
        wheel.Object->SetParent(transform());
        wheel.Object->SetLocalPosition(wheel.LocalPosition);
        wheel.Object->SetLocalRotation(wheel.LocalRotation);
    }
    PoolManager::Instance().ReturnOrDeactivate(gameObject());
}

void DestroyedCar::Describe(TypeBuilder<DestroyedCar>& t) {
    t.Field("LeftWheels", &DestroyedCar::LeftWheels);
    t.Field("RightWheels", &DestroyedCar::RightWheels);
    t.Field("WheelPushStrength", &DestroyedCar::WheelPushStrength);
}

}  // namespace Game::Vehicle

ENGINE_TYPE(Game::Vehicle::DestroyedCar, engine::Behaviour)
