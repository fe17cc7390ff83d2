// A small city for the traffic tests: a content folder with the test's own road maps, a sector
// grid with a camera, the pools and a traffic manager.
#pragma once

#include "combat/base_npc.h"
#include "core/pool_manager.h"
#include "core/sector_manager.h"
#include "platform/engine_test_support.h"
#include "platform/files.h"
#include "platform/render.h"
#include "platform/temp_folder.h"
#include "vehicles/civilian_weight_object.h"
#include "vehicles/road_map.h"
#include "vehicles/traffic_manager.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace traffic_testing {

// A content folder of the test's own maps, made before the runtime that reads it.
class MapFolder {
protected:
    void WriteMap(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder / "resources/Traffic");
        engine::Files::WriteAllText(folder / "resources/Traffic" / (name + ".json"), text);
    }
    // Points at the positions with `lines` lanes each, each linked both ways to the next.
    static std::string Street(std::initializer_list<engine::Vector3> positions, int lines = 1) {
        std::vector<std::unique_ptr<Game::Traffic::RoadPoint>> points;
        for (engine::Vector3 p : positions) {
            points.push_back(std::make_unique<Game::Traffic::RoadPoint>());
            points.back()->Point = p;
            points.back()->LineCount = lines;
        }
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            points[i]->RoadLinks.push_back({points[i + 1].get(), 0.35f});
            points[i + 1]->RoadLinks.push_back({points[i].get(), 0.35f});
        }
        std::vector<const Game::Traffic::RoadPoint*> all;
        for (const auto& p : points) all.push_back(p.get());
        return Game::Traffic::RoadMap::Write(all);
    }
    engine::TempFolder folder;
};

class TrafficWorldTest : public MapFolder, public engine::testing::EngineTest {
protected:
    TrafficWorldTest() : EngineTest(engine::RuntimeOptions{folder.path().string()}) {}

    // A grid of `lines` x `lines` sectors of 100 centred on the origin, a camera at `camera`, and
    // a pool manager.
    void MakeWorld(int lines, engine::Vector3 camera = engine::Vector3::zero) {
        using namespace engine;
        eye = GameObject::Create("Camera");
        eye->SetTag("MainCamera");
        eye->transform()->SetPosition(camera);
        eye->AddComponent<Camera>();
        GameObject* holder = GameObject::Create("Sectors");
        holder->SetActive(false);
        sectors = holder->AddComponent<Game::GlobalComponent::SectorManager>();
        sectors->SectorLineCount = lines;
        holder->SetActive(true);
        engine::GameObject::Create("Pools")->AddComponent<Game::GlobalComponent::PoolManager>();
    }

    // `configure` sets the manager's fields before it wakes.
    template <class Configure>
    Game::Traffic::TrafficManager* MakeManager(const std::string& vehicleMap, const std::string& pedestrianMap, Configure configure) {
        using namespace engine;
        GameObject* holder = GameObject::Create("TrafficManager");
        holder->SetActive(false);
        auto* manager = holder->AddComponent<Game::Traffic::TrafficManager>();
        manager->SerializedMapForVehicle = vehicleMap;
        manager->SerializedMapForPedestrian = pedestrianMap;
        weights = GameObject::Create("CiviliansWeightPoints");
        weights->transform()->SetParent(holder->transform());
        manager->CiviliansWeightPoints = weights;
        configure(*manager);
        holder->SetActive(true);
        return manager;
    }
    Game::Traffic::TrafficManager* MakeManager(const std::string& vehicleMap, const std::string& pedestrianMap) {
        return MakeManager(vehicleMap, pedestrianMap, [](Game::Traffic::TrafficManager&) {});
    }

    Game::Traffic::CivilianWeightObject* Weight(engine::Vector3 at, engine::GameObject* prefab, float percent = 1) {
        engine::GameObject* object = engine::GameObject::Create("Weight_" + prefab->name());
        object->transform()->SetParent(weights->transform());
        object->transform()->SetPosition(at);
        auto* weight = object->AddComponent<Game::Traffic::CivilianWeightObject>();
        weight->Distribution.Chances.push_back({prefab, percent});
        return weight;
    }

    // An inactive pedestrian template.
    static engine::GameObject* Pedestrian(const char* name) {
        engine::GameObject* prefab = engine::GameObject::Create(name);
        prefab->SetActive(false);
        prefab->AddComponent<Game::Enemy::BaseNPC>();
        return prefab;
    }

    engine::GameObject* eye = nullptr;
    Game::GlobalComponent::SectorManager* sectors = nullptr;
    engine::GameObject* weights = nullptr;
};

}  // namespace traffic_testing
