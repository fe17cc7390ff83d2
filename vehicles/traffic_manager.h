// The city's traffic: the vehicle and pedestrian maps loaded at start and filed by sector, the
// per-sector pedestrian mixes, the lane and route operations movers use between points, and the
// spawner that keeps the active sectors populated within the caps.
//
// The manager starts `AwakeDelay` seconds after its scene: it loads both maps, gathers the
// weight objects under `CiviliansWeightPoints`, builds the per-sector mixes and warms the pools.
// A map that is missing or cannot be read is logged and left out; the rest goes on. From then on
// every half second of physics time it places at most one vehicle and one pedestrian, away from
// the camera, while fewer than the caps are alive; they are counted until they go back to their
// pools. An empty template array means that kind of vehicle is not available.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "vehicles/prefab_distribution.h"
#include "vehicles/road_point.h"

#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Game::Enemy {
class BaseNPC;
}
namespace Game::GlobalComponent {
class SlowUpdateProc;
}
namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Traffic {

class CivilianWeightObject;
class TrafficDriver;
class VehicleDriversWeight;

class TrafficManager : public engine::Behaviour {
public:
    static constexpr float LinePointUpShift = 0.5f;
    static inline float NodesMaxDistance = 50;
    // Seconds after the scene starts before the maps load.
    static constexpr float AwakeDelay = 10;

    // How often the spawner tops up the traffic, in seconds of physics time.
    static constexpr float SpawnPeriod = 0.5f;
    // Copies of every traffic template made at start.
    static constexpr int PrefabCopies = 5;
    // A walking line is free when nothing lies this close to its start.
    static constexpr float PedestrianClearance = 2;

    // Places something at a road point; true when it did.
    using SpawnAtPoint = bool (TrafficManager::*)(RoadPoint* point);

    TrafficManager();
    ~TrafficManager() override;

    static TrafficManager& Instance();
    static TrafficManager* TryInstance();

    // Layers whose colliders make a spawn position occupied.
    int CollisionDetectionLayes = 0;

    // Lane width and walking-line width.
    float RoadLineSize = 3;
    float SideWalkLineSize = 0.3f;
    // Resource paths of the two maps ("Traffic/VehicleMap").
    std::string SerializedMapForVehicle;
    std::string SerializedMapForPedestrian;
    // Parent of the CivilianWeightObject markers.
    engine::Ref<engine::GameObject> CiviliansWeightPoints;
    engine::Ref<::Game::Traffic::VehicleDriversWeight> VehicleDriversWeight;
    // Driver templates: ordinary traffic, police cars, race opponents, robot cars.
    engine::Ref<TrafficDriver> TrafficDriverPrefab;
    engine::Ref<engine::GameObject> AutopilotPrefab;
    engine::Ref<engine::GameObject> RacerAutopilotPrefab;
    engine::Ref<engine::GameObject> TransformerAutopilotPrefab;
    // Ordinary traffic, police cars, robot cars; the last kind is only warmed up in the pools.
    std::vector<engine::Ref<Vehicle::DrivableVehicle>> VehiclesPrefab;
    std::vector<engine::Ref<Vehicle::DrivableVehicle>> CopVehiclesPrefab;
    std::vector<engine::Ref<Vehicle::DrivableVehicle>> TransformerVehiclesPrefab;
    std::vector<engine::Ref<Vehicle::DrivableVehicle>> OnlyPlayerVehicles;
    // The caps, written by the quality settings and the density slider.
    int MaxCountVehicles = 0;
    int MaxCountPedestrians = 0;
    // Police and robot-car settings.
    float CopsSpawnCooldown = 1;
    int CopsPerStar = 1;
    float TransformerSpawnCooldown = 0;
    int TransformersMaxCountOnHighLevel = 3;
    // Logs each sector's computed mix.
    bool DebugShowLines = false;

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    // The deferred start, called by name.
    void AwakeDeferred();
    bool Awaked() const { return awaked; }

    // Appends each point to `listPoints` and to the list of its sector (-1 off the grid).
    void AddPoints(std::span<RoadPoint* const> points, std::map<int, std::vector<RoadPoint*>>& sectorToPoint,
                   std::vector<RoadPoint*>& listPoints) const;
    // The pedestrian mix of every sector with sidewalk points, from the weight objects.
    void InitDistribution();
    // Sends a pedestrian walking from the sidewalk point nearest to it; one handed over before the
    // maps are loaded starts once they are.
    void StartPedestrianWalk(Enemy::BaseNPC* npc);
    // A pedestrian the manager did not place, counted until its owner gives the slot back; it is
    // listed among the spawned NPCs until it next goes back to its pool.
    void TakePedestrianSlot(Enemy::BaseNPC* npc);
    void FreePedestrianSlot();
    void TakeCopVehicleSlot() { ++currentCopsVehicleCount; }
    void FreeCopVehicleSlot() { --currentCopsVehicleCount; }
    void TakeTransformerVehicleSlot() { ++currentTransformersCount; }
    void FreeTransformerVehicleSlot() { --currentTransformersCount; }
    int CurrentVehicleCount() const { return currentVehicleCount; }
    int CurrentPedestrianCount() const { return currentPedestrianCount; }
    // Totals since start, for the run report.
    int VehiclesSpawned() const { return vehiclesSpawned; }
    int VehiclesReturned() const { return vehiclesReturned; }
    int PedestriansSpawned() const { return pedestriansSpawned; }
    int PedestriansReturned() const { return pedestriansReturned; }
    const std::vector<engine::Ref<Vehicle::DrivableVehicle>>& SpawnedVehicles() const { return spawnedVehicle; }
    const std::vector<engine::Ref<Enemy::BaseNPC>>& SpawnedNpcs() const { return spawnedNpcs; }

    // Both caps at once, truncated.
    void ChangeTrafficDensity(float value);
    // False clears the traffic and stops spawning until true.
    void AllowSpawnTraffic(bool value);
    // Sends every spawned vehicle and pedestrian back; the vehicle the hero drives stays his.
    void ClearTraffic();
    // A traffic driver's vehicle that left the active sectors goes back to its pool.
    void TrafficVehicleOutOfRange(Vehicle::DrivableVehicle* vehicle, TrafficDriver* trafficDriver);
    void ResetTransformersSpawnTime();
    // The robot cars' cooldown: one second while the hero stands in a fast-spawn area.
    void UpdateTransformerSpawnRate();
    // Whether the next vehicle placed is a police car; never until the police chase the hero.
    bool CheckCopsSpawn();
    // How many robot cars may drive at once, by the player's level.
    int TransformersMaxCount() const;

    // Warms the pools with every traffic template and what they carry.
    void PreInitPrefabs();
    // One pass: at most one vehicle and one pedestrian while under the caps.
    void SlowUpdate();
    // Offers points of the active sectors, from random offsets, to `spawnAtPoint` until
    // `countToSpawn` were placed; never within one dynamic sector size of the camera.
    int SpawnTraffic(int countToSpawn, const std::map<int, std::vector<RoadPoint*>>& sectorToPoints, SpawnAtPoint spawnAtPoint);
    bool SpawnVehicleAtPoint(RoadPoint* point);
    bool SpawnPedestrtianAtPoint(RoadPoint* point);
    // Editor conversion: the older Links lists of the Nodes under this manager become NodeLinks of
    // width 0; a link already present is not added again.
    void ProblemFixer();

    void CalcTargetPoint(const RoadPoint* from, const RoadPoint* to, int line, engine::Vector3& startLine,
                         engine::Vector3& endLine) const;
    void CalcTargetSidewalkPoint(const RoadPoint* from, const RoadPoint* to, int line, engine::Vector3& startLine,
                                 engine::Vector3& endLine) const;
    // Advances a route by one segment once its end is reached.
    static void GetNextRoute(RoadPoint*& from, RoadPoint*& to, int& line);
    static RoadPoint* BestDestinationPoint(const RoadPoint* point);
    // The nearest sidewalk point of pos's sector; none when that sector has none.
    RoadPoint* FindClosestPedestrianPoint(engine::Vector3 pos) const;

    // The sideways direction at `normalPoint` of the segment from `oppositePoint`, and how much a
    // bend there widens the lanes (1 straight on, 2 turning back).
    static engine::Vector3 LineNormal(const RoadPoint* normalPoint, const RoadPoint* oppositePoint, float& turnRadius);
    // How far lanes begin from an intersection's centre; zero elsewhere.
    static engine::Vector3 CrossRoadShift(const RoadPoint* atPoint, engine::Vector3 lineDirection, float shiftValue);
    static float CalculateSpacerLineWidth(const RoadPoint* firsPoint, const RoadPoint* secondPoint);

    const std::vector<RoadPoint*>& RoadPoints() const { return listRoadPoints; }
    const std::vector<RoadPoint*>& SidewalkPoints() const { return listPointsSidewalk; }
    const std::map<int, std::vector<RoadPoint*>>& SectorToRoadPoints() const { return sectorToRoadPoints; }
    const std::map<int, std::vector<RoadPoint*>>& SectorToSidewalkPoints() const { return sectorToSidewalkPoints; }
    // The mix of each sector; a sector's mix may be a weight object's own.
    const std::map<int, PrefabDistribution*>& SectorToPedestrianDestribution() const { return sectorToPedestrianDestribution; }

    static void Describe(engine::TypeBuilder<TrafficManager>& t);

private:
    static inline SceneSingleton<TrafficManager> instance{"TrafficManager"};

    void LoadMap(const std::string& path, const char* field, std::map<int, std::vector<RoadPoint*>>& sectorToPoint,
                 std::vector<RoadPoint*>& listPoints);
    void CalcLine(const RoadPoint* from, const RoadPoint* to, int line, float lineSize, float shift, float lift,
                  engine::Vector3& startLine, engine::Vector3& endLine) const;
    PrefabDistribution* Keep(PrefabDistribution mix);

    void PlaceOnSidewalk(Enemy::BaseNPC* npc);

    enum class VehicleKind { Ordinary, Police, Robot };

    // The template of the next vehicle and its kind; null when no template of that kind exists.
    Vehicle::DrivableVehicle* ChooseVehicleTemplate(VehicleKind& kind);
    // A pedestrian from the mix of the point's sector, walking line `line` from `start`.
    bool PlacePedestrian(RoadPoint* point, RoadPoint* dest, int line, engine::Vector3 start);
    void ForgetVehicle(Vehicle::DrivableVehicle* vehicle);
    void ForgetNpc(Enemy::BaseNPC* npc);

    bool awaked = false;
    bool isAllowedSpawnTraffic = true;
    int currentVehicleCount = 0;
    int currentPedestrianCount = 0;
    int currentCopsVehicleCount = 0;
    int currentTransformersCount = 0;
    int maxCopsVehicle = 0;
    int currStarsCount = 0;
    float lastCopsSpawnTime = 0;
    float lastTransformerSpawnTime = 0;
    float deffTransformerSpawnTime = 0;
    int vehiclesSpawned = 0;
    int vehiclesReturned = 0;
    int pedestriansSpawned = 0;
    int pedestriansReturned = 0;
    std::unique_ptr<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    std::vector<int> currentActiveSectors;
    std::vector<engine::Ref<Enemy::BaseNPC>> spawnedNpcs;
    std::vector<engine::Ref<Vehicle::DrivableVehicle>> spawnedVehicle;
    std::array<engine::Collider*, 1> arrayForOverlapSphereNonAlloc{};
    std::vector<engine::Ref<Enemy::BaseNPC>> waitingPedestrians;
    std::vector<std::unique_ptr<RoadPoint>> ownedPoints;
    std::vector<RoadPoint*> listRoadPoints;
    std::map<int, std::vector<RoadPoint*>> sectorToRoadPoints;
    std::vector<RoadPoint*> listPointsSidewalk;
    std::map<int, std::vector<RoadPoint*>> sectorToSidewalkPoints;
    std::vector<engine::Ref<CivilianWeightObject>> civilianWeightObjects;
    std::map<int, PrefabDistribution*> sectorToPedestrianDestribution;
    // The mixes made here by averaging; the others belong to the weight objects.
    std::vector<std::unique_ptr<PrefabDistribution>> madeMixes;
};

}  // namespace Game::Traffic
