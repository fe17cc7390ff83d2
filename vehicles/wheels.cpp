/*
 * Keeps wheel models aligned with their wheel colliders and lets the collider radius swell in the
 * air and shrink back on the ground. Awake stores the starting radius, on which the limits and the
 * reset rest; FixedUpdate drives the slower radius step, and Update moves the model.
 */
#include "vehicles/simple_wheel_controller.h"
#include "vehicles/steering_wheels.h"

#include <algorithm>

using namespace engine;

namespace Game::Vehicle {

void SteeringWheels::Describe(TypeBuilder<SteeringWheels>& t) { t.Field("Wheels", &SteeringWheels::Wheels); }

void SimpleWheelController::Describe(TypeBuilder<SimpleWheelController>& t) {
    t.Field("Wheel", &SimpleWheelController::Wheel);
    t.Field("WheelModel", &SimpleWheelController::WheelModel);
    t.Field("WheelPoint", &SimpleWheelController::WheelPoint);
    t.Field("IsBikeWheel", &SimpleWheelController::IsBikeWheel);
    t.Field("FakeWheelModel", &SimpleWheelController::FakeWheelModel);
}

void SimpleWheelController::Awake() {
    if (!Wheel) Wheel = GetComponent<WheelCollider>();
    if (!WheelModel && transform()->childCount() > 0) WheelModel = transform()->GetChild(0);
    startWheelRadius = Wheel ? Wheel->radius() : 0.0f;
    maxWheelRadius = MaxRadiusFactor * startWheelRadius;
    slowUpdate.emplace([this] { UpdateRadius(); }, RadiusUpdatePeriod);
}

void SimpleWheelController::FixedUpdate() {
    if (slowUpdate) slowUpdate->ProceedOnFixedUpdate();
}

// Shrinks twice as fast as it grows, and never below the start. With a start of 0.4 and a dt of
// 0.02, a grounded 0.41 would reach 0.37 and is held at 0.4.
void SimpleWheelController::UpdateRadius() {
    if (!Wheel) return;
    const float radius = Wheel->radius();
    const float dt = Time::deltaTime();
    if (Wheel->isGrounded()) {
        if (radius > startWheelRadius) Wheel->SetRadius(std::max(startWheelRadius, radius - 2 * dt));
    } else if (radius < maxWheelRadius) {
        Wheel->SetRadius(radius + dt);
    }
}

void SimpleWheelController::ResetWheelCollider() {
    if (Wheel) Wheel->SetRadius(startWheelRadius);
}

void SimpleWheelController::Update() {
    if (!Wheel || !WheelModel) return;
    Vector3 position;
    Quaternion rotation;
    Wheel->GetWorldPose(position, rotation);
    WheelModel->SetRotation(rotation);
    // A bike wheel takes only its height from the collider: a pose of (1, 0.5, 2) and a point of
    // (1.1, 0.7, 2.2) give (1.1, 0.5, 2.2).
    if (IsBikeWheel && WheelPoint) {
        const Vector3 point = WheelPoint->position();
        WheelModel->SetPosition(Vector3(point.x, position.y, point.z));
    } else {
        WheelModel->SetPosition(position);
    }
}

}  // namespace Game::Vehicle

ENGINE_TYPE(Game::Vehicle::SteeringWheels, engine::Behaviour)
ENGINE_TYPE(Game::Vehicle::SimpleWheelController, engine::Behaviour)
