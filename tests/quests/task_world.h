// A hub with its point templates, a pool, a car on the ground and the interactions manager; a
// quest built in code from the tasks under test, ending in a plain task that nothing completes,
// so that "the quest moved on" is "the marker task is current".
#pragma once

#include "hero/player_interactions_manager.h"
#include "platform/json.h"
#include "quests/base_task.h"
#include "quests/game_event_manager.h"
#include "quests/qwest.h"
#include "vehicles/car_test_support.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

namespace quests_testing {

using namespace engine;
using namespace Game::GlobalComponent::Qwest;

class TaskWorld : public vehicles_testing::CarTest {
protected:
    TaskWorld() {
        hub = GameObject::Create("Hub")->AddComponent<GameEventManager>();
        // The quests are the test's own: the hub reads no quest file when it starts.
        hub->SerializedQwests.clear();
        hub->QwestPointPrefab = runtime.CreateTemplate(
            Json::parse(R"({"name":"QwestPoint","components":[{"type":"BoxCollider","isTrigger":true},{"type":"QwestPoint"}]})"),
            "test");
        hub->QwestVehiclePointPrefab = runtime.CreateTemplate(
            Json::parse(
                R"({"name":"QwestVehiclePoint","components":[{"type":"SphereCollider","isTrigger":true},{"type":"QwestVehiclePoint"}]})"),
            "test");
        interactions = GameObject::Create("Interactions")->AddComponent<Game::Character::PlayerInteractionsManager>();
    }

    // The tasks follow one another in the order given; the last one leads to `done`.
    Qwest& Quest(std::initializer_list<BaseTask*> tasks) {
        qwest = std::make_unique<Qwest>(std::vector<BaseTask*>(tasks));
        for (std::size_t i = 0; i + 1 < qwest->TasksList.size(); ++i) qwest->TasksList[i]->NextTask = qwest->TasksList[i + 1];
        qwest->TasksList.back()->NextTask = &done;
        qwest->TasksList.push_back(&done);
        qwest->Name = "q_test";
        qwest->QwestTitle = "Test";
        return *qwest;
    }
    // Running, as the hub starts a quest.
    void Start() {
        hub->ActiveQwests.push_back(qwest.get());
        qwest->Init();
    }
    BaseTask* Current() const { return qwest->GetCurrentTask(); }
    bool Running() const {
        return std::find(hub->ActiveQwests.begin(), hub->ActiveQwests.end(), qwest.get()) != hub->ActiveQwests.end();
    }

    // The hero at the wheel of `car`.
    void Drive(Game::Vehicle::DrivableCar* car) {
        car->Drive(nullptr);
        interactions->LastDrivableVehicle = car;
    }
    // A model template named `name` for a car.
    GameObject* Model(Game::Vehicle::VehicleList name) {
        GameObject* model = Template("Model");
        model->AddComponent<Game::Vehicle::VehicleSpecific>()->Name = name;
        return model;
    }

    GameEventManager* hub = nullptr;
    Game::Character::PlayerInteractionsManager* interactions = nullptr;
    std::unique_ptr<Qwest> qwest;
    BaseTask done;
};

}  // namespace quests_testing
