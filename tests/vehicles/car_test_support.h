// A small car on a flat ground, driven through its pooled controller, for the vehicle tests.
#pragma once

#include "core/pool_manager.h"
#include "platform/input.h"
#include "platform/physics_test_support.h"
#include "vehicles/car_controller.h"
#include "vehicles/car_model.h"
#include "vehicles/drivable_car.h"
#include "vehicles/steering_wheels.h"
#include "vehicles/vehicle_status.h"

#include <vector>

namespace vehicles_testing {

// The car controller with its driving state open to the tests.
class ProbeCarController : public Game::Vehicle::CarController {
public:
    // Adds nothing of its own to the description.
    static void Describe(engine::TypeBuilder<ProbeCarController>&) {}
    void SetState(float kmh, int gear, float timer) {
        speed = kmh;
        currGear = gear;
        shiftGearTimer = timer;
    }
    void SetAverageSpeed(float kmh) { averageSpeed = kmh; }
    // Counts the call, then lets the base do its work, so a test can watch scrapes without
    // changing them. Tests set the count back to zero between hits.
    void Particles(const engine::Collision& collision) override {
        ++scrapes;
        CarController::Particles(collision);
    }
    int scrapes = 0;
};

class CarTest : public engine::testing::PhysicsTest {
protected:
    // The axes the on-screen wheel and pedals would write.
    CarTest() {
        pools = engine::GameObject::Create("Pools")->AddComponent<Game::GlobalComponent::PoolManager>();
        engine::VirtualInput::RegisterAxis("Horizontal");
        engine::VirtualInput::RegisterAxis("Vertical");
    }
    // The axes are registered by name through static calls, outside the test's own objects, so the
    // fixture has to take them out again.
    ~CarTest() override {
        engine::VirtualInput::UnregisterAxis("Horizontal");
        engine::VirtualInput::UnregisterAxis("Vertical");
    }

    // An inactive object the pool copies.
    static engine::GameObject* Template(const std::string& name) {
        // Callers add components after this returns, when the object is already inactive.
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(false);
        return object;
    }

    // A 1500 kg car standing on a flat ground, front wheels steering, forward along +Z.
    template <class Car = Game::Vehicle::DrivableCar>
    Car* MakeCar(const std::string& name = "Car", engine::Vector3 at = engine::Vector3(0, 1.0f, 0)) {
        using namespace engine;
        // Made with the first car and shared by later ones in the same test.
        if (!ground) ground = Ground();
        GameObject* car = Place(name, at);
        // Kept inactive until the parts, the steering pair and the controller template are in
        // place, so that nothing wakes up on a half-built car.
        car->SetActive(false);
        car->AddComponent<BoxCollider>()->SetSize(Vector3(1.8f, 0.8f, 4));
        Rigidbody* body = car->AddComponent<Rigidbody>();
        body->SetMass(1500);
        GameObject* hull = GameObject::Create("Status", car->transform());
        hull->AddComponent<BoxCollider>()->SetSize(Vector3(1.8f, 0.8f, 4));
        hull->AddComponent<Game::Vehicle::VehicleStatus>();
        auto* steering = car->AddComponent<Game::Vehicle::SteeringWheels>();
        // Front left, front right, rear left, rear right. The order matters: the steering below
        // takes the first two.
        const Vector3 corners[] = {{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}};
        std::vector<WheelCollider*> made;
        for (const Vector3& corner : corners) {
            GameObject* w = GameObject::Create("Wheel", car->transform());
            w->transform()->SetLocalPosition(corner);
            auto* wheel = w->AddComponent<WheelCollider>();
            wheel->SetRadius(0.35f);
            wheel->SetSuspensionDistance(0.3f);
            made.push_back(wheel);
        }
        steering->Wheels = {made[0], made[1]};
        auto* drivable = car->AddComponent<Car>();
        // Made with the first car and reused for later ones, so a test that wants to add to it
        // does so after MakeCar and before Drive.
        if (!controllerTemplate) {
            controllerTemplate = Template("CarControllerTemplate");
            controllerTemplate->AddComponent<ProbeCarController>();
        }
        drivable->VehicleControllerPrefab = controllerTemplate;
        car->SetActive(true);
        // Has to come after the template is assigned: without one Init throws.
        drivable->Init();
        return drivable;
    }

    ProbeCarController* Controller(Game::Vehicle::DrivableVehicle* car) const {
        // Null when no controller is attached, as well as when it is of another type.
        return dynamic_cast<ProbeCarController*>(car->Controller());
    }

    Game::GlobalComponent::PoolManager* pools = nullptr;
    engine::GameObject* controllerTemplate = nullptr;
    engine::BoxCollider* ground = nullptr;
};

}  // namespace vehicles_testing
