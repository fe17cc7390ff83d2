// The spawner: the pools warmed at start, the half-second pass that tops the traffic up to its
// caps, and the placing of one vehicle (with its drivers) or one pedestrian on a free lane.
#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "combat/pedestrian_humanoid_controller.h"
#include "combat/smart_humanoid_controller.h"
#include "core/pool_manager.h"
#include "core/sector_manager.h"
#include "hero/factions_manager.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "hero/water_sensor.h"
#include "vehicles/civilian_weight_object.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/driver_seating.h"
#include "vehicles/dummy_driver.h"
#include "vehicles/fast_spawn_area.h"
#include "vehicles/traffic_driver.h"
#include "vehicles/traffic_manager.h"
#include "vehicles/vehicle_drivers_weight.h"
#include "vehicles/vehicle_model.h"
#include "vehicles/vehicle_status.h"

#include <algorithm>

namespace Game::Traffic {

using namespace engine;
using Character::CharacterController::Faction;
using GlobalComponent::PoolManager;
using GlobalComponent::SectorManager;
using Vehicle::DrivableVehicle;

namespace {

// Null and repeated prefabs are dropped here, so callers may pass links unchecked. The search is
// linear and the list keeps first-seen order.
void AddOnce(std::vector<GameObject*>& list, GameObject* prefab) {
    if (prefab && std::find(list.begin(), list.end(), prefab) == list.end()) list.push_back(prefab);
}

// Null comes back for an empty list and also when the drawn slot holds an empty reference, so
// callers have to test the result. The index relies on the upper bound being excluded: 4 templates
// must give 0 to 3.
DrivableVehicle* RandomEntry(const std::vector<Ref<DrivableVehicle>>& templates) {
    if (templates.empty()) return nullptr;
    return templates[Random::Range(0, static_cast<int>(templates.size()))].Get();
}

}  // namespace

// Works in two stages. Vehicles and traffic drivers named by this manager go straight to the
// pools; what is reached through them or through the mixes is first gathered in linked, so a
// template shared by several vehicles is warmed once from there.
void TrafficManager::PreInitPrefabs() {
    PoolManager& pools = PoolManager::Instance();
    const std::vector<Ref<DrivableVehicle>>* vehicleLists[] = {&VehiclesPrefab, &CopVehiclesPrefab, &TransformerVehiclesPrefab,
                                                               &OnlyPlayerVehicles};
    for (GameObject* driver : {TrafficDriverPrefab ? TrafficDriverPrefab->gameObject() : nullptr, AutopilotPrefab.Get(),
                               TransformerAutopilotPrefab.Get()}) {
        if (driver) pools.InitPoolingPrefab(driver, PrefabCopies);
    }
    for (const auto* list : vehicleLists) {
        for (const Ref<DrivableVehicle>& vehicle : *list) {
            if (vehicle) pools.InitPoolingPrefab(vehicle->gameObject(), PrefabCopies);
        }
    }
    std::vector<GameObject*> linked;
    for (const Ref<CivilianWeightObject>& weight : civilianWeightObjects) {
        if (!weight) continue;
        for (const PrefabDistribution::Chance& chance : weight->Distribution.Chances) {
            // Entries without a BaseNPC are skipped, the same condition PlacePedestrian sets
            // before it takes a copy. The controllers are gathered too, because placing calls
            // ChangeController on that copy.
            const auto* npc = chance.Prefab ? chance.Prefab->GetComponent<Enemy::BaseNPC>() : nullptr;
            if (!npc) continue;
            AddOnce(linked, chance.Prefab.Get());
            for (const Enemy::BaseNPC::NPCControllerLink& controller : npc->Controllers) {
                if (controller.Controller) AddOnce(linked, controller.Controller->gameObject());
            }
        }
    }
    // The type is written with its full path because the member VehicleDriversWeight hides the
    // class name inside this method.
    if (const ::Game::Traffic::VehicleDriversWeight* drivers = VehicleDriversWeight.Get()) {
        // The default driver sits in most cars; it is warmed with the mixes' drivers.
        auto addDriver = [&linked](GameObject* prefab) {
            // One seated driver brings up to three templates: itself, its model and its NPC. The
            // NPC is left out unless it carries a BaseNPC; a missing model is dropped by AddOnce.
            const auto* seated = prefab ? prefab->GetComponent<Vehicle::DummyDriver>() : nullptr;
            if (!seated) return;
            AddOnce(linked, prefab);
            AddOnce(linked, seated->DriverModel.Get());
            if (seated->DriverNPC && seated->DriverNPC->GetComponent<Enemy::BaseNPC>()) AddOnce(linked, seated->DriverNPC.Get());
        };
        if (drivers->DefaultDriver) addDriver(drivers->DefaultDriver->gameObject());
        for (const auto& mix : drivers->VehicleDistributions) {
            for (const PrefabDistribution::Chance& chance : mix.Distribution.Chances) addDriver(chance.Prefab.Get());
        }
    }
    // This second walk gathers what a vehicle needs later rather than the vehicle itself.
    // VehicleController::Init, for one, takes a copy of VehicleSpecificPrefab from the pool.
    for (const auto* list : vehicleLists) {
        for (const Ref<DrivableVehicle>& vehicle : *list) {
            if (!vehicle) continue;
            AddOnce(linked, vehicle->VehicleSpecificPrefab.Get());
            AddOnce(linked, vehicle->VehicleControllerPrefab.Get());
            if (const auto* status = vehicle->GetComponentInChildren<Vehicle::VehicleStatus>(true)) AddOnce(linked, status->DestroyReplace.Get());
        }
    }
    for (GameObject* prefab : linked) pools.InitPoolingPrefab(prefab, PrefabCopies);
    Application::CollectGarbage();
}

// A pass adds at most one vehicle and one pedestrian, so a shortfall closes gradually: with a cap
// of 10 and 7 present, it takes at least three passes. The spawn methods report success through
// their return value and the counters are raised here, so they must not raise them as well.
void TrafficManager::SlowUpdate() {
    // The return hook set in PlacePedestrian lowers this counter independently of the pass.
    // Clamping comes before the room is worked out, since -2 would read as room for two more than
    // the cap.
    currentPedestrianCount = std::max(0, currentPedestrianCount);
    if (MaxCountVehicles - currentVehicleCount >= 1) {
        // The sum is built on the count read before the call, so the pass leaves the counter at
        // that value plus 0 or 1.
        const int before = currentVehicleCount;
        currentVehicleCount = before + SpawnTraffic(1, sectorToRoadPoints, &TrafficManager::SpawnVehicleAtPoint);
    }
    if (MaxCountPedestrians - currentPedestrianCount >= 1) {
        currentPedestrianCount += SpawnTraffic(1, sectorToSidewalkPoints, &TrafficManager::SpawnPedestrtianAtPoint);
    }
    UpdateTransformerSpawnRate();
}

// Walks the sectors, and the points within each, from a random start with wrap-around, so no
// position is visited twice in a call. With 5 sectors and a start of 3 the order is 3, 4, 0, 1, 2.
// The result may be less than asked for, and is 0 while spawning is not allowed. Vehicles and
// pedestrians share the walk and differ in the map and the member function passed in.
int TrafficManager::SpawnTraffic(int countToSpawn, const std::map<int, std::vector<RoadPoint*>>& sectorToPoints,
                                 SpawnAtPoint spawnAtPoint) {
    if (countToSpawn <= 0 || !isAllowedSpawnTraffic) return 0;
    const SectorManager& sectors = SectorManager::Instance();
    currentActiveSectors.clear();
    sectors.GetAllActiveSectorsNonAlloc(currentActiveSectors);
    const Vector3 center = sectors.DynamicWorldCenter();
    const float nearest = sectors.DynamicSectorSize();
    const int sectorCount = static_cast<int>(currentActiveSectors.size());
    int placed = 0;
    // With no active sector the draw is skipped and the loop does not run, so the modulo by
    // sectorCount is not reached with zero.
    const int firstSector = sectorCount > 0 ? Random::Range(0, sectorCount) : 0;
    for (int s = 0; s < sectorCount && placed < countToSpawn; ++s) {
        const auto found = sectorToPoints.find(currentActiveSectors[(firstSector + s) % sectorCount]);
        // Skipping empty point lists also keeps the draw and the modulo by pointCount below from
        // working with zero.
        if (found == sectorToPoints.end() || found->second.empty()) continue;
        const std::vector<RoadPoint*>& points = found->second;
        const int pointCount = static_cast<int>(points.size());
        const int firstPoint = Random::Range(0, pointCount);
        for (int p = 0; p < pointCount && placed < countToSpawn; ++p) {
            RoadPoint* point = points[(firstPoint + p) % pointCount];
            // The distance is tested first, so points within one sector size of the centre cost no
            // physics query. A refused placement just moves the walk on to the next point.
            if (Vector3::Distance(point->Point, center) > nearest && (this->*spawnAtPoint)(point)) ++placed;
        }
    }
    return placed;
}

bool TrafficManager::SpawnPedestrtianAtPoint(RoadPoint* point) {
    if (point->RoadLinks.empty() || point->LineCount <= 0) return false;
    RoadPoint* dest = BestDestinationPoint(point);
    // Line numbers handed on run from 1 to LineCount: k is raised before use and wrapped after a
    // blocked try. With LineCount 3 and a draw of 2 the lines tried are 3, 1 and 2, each once.
    int k = Random::Range(0, point->LineCount);
    for (int attempt = 0; attempt < point->LineCount; ++attempt) {
        ++k;
        Vector3 start, end;
        CalcTargetSidewalkPoint(point, dest, k, start, end);
        // The call returns how many colliders touch the sphere, so zero means the line is free;
        // the contents of the array are not read here.
        if (Physics::OverlapSphereNonAlloc(start, PedestrianClearance, arrayForOverlapSphereNonAlloc, CollisionDetectionLayes) == 0) {
            // The first free line settles the outcome. If PlacePedestrian refuses, the remaining
            // lines are not tried, as its choice of prefab depends on the sector and not on the
            // line.
            return PlacePedestrian(point, dest, k, start);
        }
        k %= point->LineCount;
    }
    return false;
}

// The checks that can refuse all come before the NPC is recorded; once it is in spawnedNpcs the
// method returns true.
bool TrafficManager::PlacePedestrian(RoadPoint* point, RoadPoint* dest, int line, Vector3 start) {
    const auto found = sectorToPedestrianDestribution.find(SectorManager::Instance().GetSector(point->Point));
    GameObject* prefab = found != sectorToPedestrianDestribution.end() && found->second ? found->second->GetRandomPrefab() : nullptr;
    // A sector whose mix is empty or weighs nothing has no one to place.
    if (!prefab || !prefab->GetComponent<Enemy::BaseNPC>()) return false;
    PoolManager& pools = PoolManager::Instance();
    GameObject* copy = pools.GetFromPool(prefab, start, Quaternion::identity);
    auto* npc = copy ? copy->GetComponent<Enemy::BaseNPC>() : nullptr;
    if (!npc) return false;
    spawnedNpcs.emplace_back(npc);
    ++pedestriansSpawned;
    // Undoes the bookkeeping when the copy goes back to the pool. The matching increment of
    // currentPedestrianCount is made by SlowUpdate after this method has returned true.
    pools.AddBeforeReturnEvent(copy, {Ref<Object>(this), "traffic.pedestrian", [this, npc](GameObject*) {
                                          ForgetNpc(npc);
                                          --currentPedestrianCount;
                                          ++pedestriansReturned;
                                      }});
    if (npc->WaterSensor) npc->WaterSensor->Reset();
    copy->transform()->SetParent(transform());
    copy->transform()->SetForward(Vector3::forward);
    auto* players = Character::CharacterController::PlayerManager::Instance();
    Character::CharacterController::Player* hero = players ? players->Player.Get() : nullptr;
    // Relations are asked for only when the NPC has a status and a FactionsManager exists. If
    // either is missing, the NPC takes the peaceful branch.
    const bool hostile = npc->StatusNpc && Character::CharacterController::FactionsManager::HasInstance() &&
                         Character::CharacterController::FactionsManager::Instance().GetPlayerRelations(npc->StatusNpc->Faction) ==
                             Character::CharacterController::Relations::Hostile;
    // Starts as null so that the casts below also cope with a controller that was not supplied: a
    // dynamic_cast of null yields null. The set-up is then skipped, but the pedestrian still
    // counts as placed.
    Enemy::BaseControllerNPC* controller = nullptr;
    if (hostile) {
        npc->ChangeController(Enemy::BaseNPC::NPCControllerType::Smart, controller);
        if (auto* smart = dynamic_cast<Enemy::SmartHumanoidController*>(controller)) {
            if (hero) smart->AddTarget(hero, false);
            smart->InitBackToDummyLogic();
        }
    } else {
        npc->ChangeController(Enemy::BaseNPC::NPCControllerType::Pedestrian, controller);
        npc->QuietControllerType = Enemy::BaseNPC::NPCControllerType::Pedestrian;
        // The walker gets the same line number that was tested for room, so its path fits the spot
        // where the copy stands.
        if (auto* walker = dynamic_cast<Enemy::PedestrianHumanoidController*>(controller)) walker->InitPedestrianPath(point, dest, line);
    }
    return true;
}

// Robots come first, then police, then ordinary cars. Each way out sets kind, but the template may
// still be null. When robots are considered but already at their cap and no police are due, the
// choice falls through to an ordinary car.
DrivableVehicle* TrafficManager::ChooseVehicleTemplate(VehicleKind& kind) {
    // There are two ways in: the player is in a fast spawn area, or deffTransformerSpawnTime is at
    // least 1 and the cooldown has run out. With a cooldown of 30 and a last spawn at time 100,
    // the second opens after 130, not at it.
    const bool robotConsidered =
        FastSpawnArea::PlayerInArea() ||
        (deffTransformerSpawnTime >= 1 && Time::time() - lastTransformerSpawnTime > TransformerSpawnCooldown);
    // An empty template array means that kind is not in this level.
    if (robotConsidered && !TransformerVehiclesPrefab.empty()) {
        // Asked before the robot cap is looked at, so CheckCopsSpawn also runs when a robot is
        // then chosen.
        const bool cops = CheckCopsSpawn();
        if (currentTransformersCount < TransformersMaxCount()) {
            kind = VehicleKind::Robot;
            return RandomEntry(TransformerVehiclesPrefab);
        }
        if (cops && !CopVehiclesPrefab.empty()) {
            kind = VehicleKind::Police;
            return RandomEntry(CopVehiclesPrefab);
        }
    } else if (!CopVehiclesPrefab.empty() && CheckCopsSpawn()) {
        kind = VehicleKind::Police;
        return RandomEntry(CopVehiclesPrefab);
    }
    kind = VehicleKind::Ordinary;
    return RandomEntry(VehiclesPrefab);
}

// A false result sends SpawnTraffic to its next point, where the template is drawn afresh. The
// template is chosen before the lane, because the room needed depends on its model.
bool TrafficManager::SpawnVehicleAtPoint(RoadPoint* point) {
    if (point->RoadLinks.empty() || point->LineCount <= 0) return false;
    RoadPoint* dest = BestDestinationPoint(point);
    VehicleKind kind = VehicleKind::Ordinary;
    DrivableVehicle* vehicleTemplate = ChooseVehicleTemplate(kind);
    // Police and robot cars are driven by their chasing autopilots, which this traffic has not.
    if (!vehicleTemplate || kind != VehicleKind::Ordinary || !TrafficDriverPrefab) return false;
    const Vehicle::VehicleSpecific* model = Vehicle::VehicleSpecific::Of(*vehicleTemplate);
    // The model's length serves as the radius of the test sphere, so a MaxLength of 3 asks for 3
    // metres clear on every side of start. Without a model the radius is 0.
    const float clearance = model ? model->MaxLength : 0;
    int k = Random::Range(0, point->LineCount);
    Vector3 start, end;
    bool free = false;
    for (int attempt = 0; attempt < point->LineCount && !free; ++attempt) {
        CalcTargetPoint(point, dest, k + 1, start, end);
        free = Physics::OverlapSphereNonAlloc(start, clearance, arrayForOverlapSphereNonAlloc, CollisionDetectionLayes) == 0;
        if (!free) k = (k + 1) % point->LineCount;
    }
    if (!free) return false;

    PoolManager& pools = PoolManager::Instance();
    GameObject* copy = pools.GetFromPool(vehicleTemplate->gameObject(), start, Quaternion::identity);
    auto* vehicle = copy ? copy->GetComponent<DrivableVehicle>() : nullptr;
    if (!vehicle) return false;
    copy->transform()->SetParent(transform());
    copy->transform()->SetForward(Vector3::forward);
    spawnedVehicle.emplace_back(vehicle);
    ++vehiclesSpawned;
    Transform* driverPlace = vehicle->VehiclePoints.TrafficDriverPosition.Get();
    // A vehicle with no marked driver position seats the traffic driver at its own origin.
    if (!driverPlace) driverPlace = copy->transform();
    TrafficDriver* driver = pools.GetFromPool(TrafficDriverPrefab.Get(), driverPlace->position(), driverPlace->rotation());
    pools.AddBeforeReturnEvent(driver->gameObject(), {Ref<Object>(this), "traffic.driverDeInit", [driver](GameObject*) { driver->DeInit(); }});
    pools.AddBeforeReturnEvent(copy, {Ref<Object>(this), "traffic.vehicle", [this, vehicle](GameObject*) { ForgetVehicle(vehicle); }});
    driver->transform()->SetParent(copy->transform());
    if (VehicleDriversWeight) {
        // The lookup takes the template and not the pooled copy, because the mixes are matched by
        // pointer.
        if (Vehicle::DummyDriver* seated = VehicleDriversWeight->GetVehicleDriver(vehicleTemplate)) {
            Vehicle::SeatDummyDriver(seated->gameObject(), vehicle);
        }
    }
    // The hook holds a Ref so that it can test the driver when the car goes back. The driver is
    // returned only while it is still a child of this car; one that has been moved elsewhere is
    // left alone.
    const Ref<TrafficDriver> held(driver);
    pools.AddBeforeReturnEvent(copy, {Ref<Object>(this), "traffic.driverBack", [held](GameObject* car) {
                                          // A car left without anyone at the wheel is nobody's.
                                          auto* body = car->GetComponent<DrivableVehicle>();
                                          Vehicle::VehicleStatus* status = body ? body->GetVehicleStatus() : nullptr;
                                          if (status && !body->CurrentDriver) status->Faction = Faction::NoneFaction;
                                          if (held && held->transform()->parent() == car->transform()) {
                                              PoolManager::Instance().ReturnOrDeactivate(held->gameObject());
                                          }
                                      }});
    // Turned along the lane after the driver has been parented, so the driver turns with the car.
    copy->transform()->SetForward((end - start).normalized());
    // Comes last, when the car already stands on its lane and faces along it. The line number is
    // 1-based, as in CalcTargetPoint.
    driver->Init(vehicle->MainRigidbody(), driverPlace, point, dest, k + 1);
    return true;
}

}  // namespace Game::Traffic
