// The hero on the street beside a parked car, with the managers the get-in and get-out sequences
// reach: the car has its five entry points on its left (-X) side and a rider skeleton, as its
// content gives them.
#pragma once

#include "combat/weapon_controller.h"
#include "hero/animation_controller.h"
#include "hero/hero_fixture.h"
#include "hero/player.h"
#include "hero/player_interactions_manager.h"
#include "hero/player_manager.h"
#include "vehicles/car_test_support.h"
#include "vehicles/drivable_car.h"
#include "vehicles/vehicle_model.h"

namespace hero_test {

class CarWithHero : public vehicles_testing::CarTest {
protected:
    using DrivableCar = Game::Vehicle::DrivableCar;
    using PlayerInteractionsManager = Game::Character::PlayerInteractionsManager;

    // The car stands at x = 3 facing +Z, so its left side faces the hero at the origin.
    static constexpr float kCarX = 3;

    CarWithHero() {
        heroObject = HeroOnStreet(runtime);
        hero = heroObject->GetComponent<Player>();
        controller = heroObject->GetComponent<AnimationController>();
        manager = GameObject::Create("Managers")->AddComponent<PlayerManager>();
        manager->Player = hero;
        manager->AnimationController = controller;
        manager->WeaponController = hero->weaponController;
        interactions = GameObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>();
        car = MakeCar<DrivableCar>("Car", {kCarX, 1.0f, 0});
        car->VehicleSpecificPrefab = RiderTemplate();
        for (const Vector3& at : kEntryPoints) {
            GameObject* point = GameObject::Create("Entry", car->transform());
            point->transform()->SetLocalPosition(at);
            car->VehiclePoints.EnterFromPositions.emplace_back(point->transform());
        }
        Step(30);
        // The manager's start has put a copy of the first hero in the street hero's place.
        hero = manager->Player.Get();
        heroObject = hero->gameObject();
        controller = manager->AnimationController.Get();
        for (const auto& point : car->VehiclePoints.EnterFromPositions) {
            const Vector3 at = point->position();
            point->SetPosition({at.x, 0, at.z});
        }
        interactions->LastDrivableVehicle = car;
    }

    // Where the hero stands at entry point `index`, on the ground.
    Vector3 Point(std::size_t index) const { return car->VehiclePoints.EnterFromPositions[index]->position(); }
    Vector3 HeroAt() const { return heroObject->transform()->position(); }
    float FlatDistance(Vector3 a, Vector3 b) const { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

    // The hero at the main door, asking to get in: seated in the step that follows.
    void GetInAtTheDoor() {
        heroObject->transform()->SetPosition(Point(0));
        interactions->GetIntoVehicle();
        Step(1);
    }
    // Seated, through the get-in clip and the seat adjustment.
    void Seat() {
        GetInAtTheDoor();
        Step(kSeatingFrames);
    }

    // Long enough for the get-in clip (1.6 s) and the seat adjustment after it (2 s).
    static constexpr int kSeatingFrames = 200;

    // Main door, right side, where a pulled driver lands, where the hero pulls, where a dead driver
    // drops; relative to the car, at ground level once it has settled.
    static constexpr Vector3 kEntryPoints[] = {{-1.5f, -0.85f, 0.5f}, {1.5f, -0.85f, 0.5f}, {-1.5f, -0.85f, 2.0f},
                                               {-1.5f, -0.85f, -1.0f}, {-2.5f, -0.85f, 0.5f}};

    // The car's model as its driving controller carries it: a rider skeleton with hips and spine.
    GameObject* RiderTemplate() {
        GameObject* model = Template("CarSpecific");
        auto* specific = model->AddComponent<Game::Vehicle::VehicleSpecific>();
        GameObject* skeleton = GameObject::Create("Skeleton", model->transform());
        skeleton->transform()->SetLocalPosition({-0.4f, 0, 0});
        GameObject* metarig = GameObject::Create("metarig", skeleton->transform());
        GameObject* hips = GameObject::Create("hips", metarig->transform());
        hips->transform()->SetLocalPosition({0, 0.2f, -0.2f});
        hips->transform()->SetLocalRotation(Quaternion::Euler(-80, 0, 0));
        GameObject* spine = GameObject::Create("spine", hips->transform());
        spine->transform()->SetLocalRotation(Quaternion::Euler(70, 0, 0));
        specific->Skeleton = skeleton->transform();
        return model;
    }

    GameObject* heroObject = nullptr;
    Player* hero = nullptr;
    AnimationController* controller = nullptr;
    PlayerManager* manager = nullptr;
    PlayerInteractionsManager* interactions = nullptr;
    DrivableCar* car = nullptr;
};

}  // namespace hero_test
