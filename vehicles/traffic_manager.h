// The city's road graphs: the vehicle and pedestrian maps loaded at start and filed by sector,
// the per-sector pedestrian mixes, and the lane and route operations movers use between points.
//
// The manager starts `AwakeDelay` seconds after its scene: it loads both maps, gathers the
// weight objects under `CiviliansWeightPoints` and builds the per-sector mixes. A map that is
// missing or cannot be read is logged and left out; the rest goes on.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "vehicles/prefab_distribution.h"
#include "vehicles/road_point.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Game::Enemy {
class BaseNPC;
}

namespace Game::Traffic {

class CivilianWeightObject;
class VehicleDriversWeight;

class TrafficManager : public engine::Behaviour {
public:
    static constexpr float LinePointUpShift = 0.5f;
    static inline float NodesMaxDistance = 50;
    // Seconds after the scene starts before the maps load.
    static constexpr float AwakeDelay = 10;

    static TrafficManager& Instance();
    static TrafficManager* TryInstance();

    // Lane width and walking-line width.
    float RoadLineSize = 3;
    float SideWalkLineSize = 0.3f;
    // Resource paths of the two maps ("Traffic/VehicleMap").
    std::string SerializedMapForVehicle;
    std::string SerializedMapForPedestrian;
    // Parent of the CivilianWeightObject markers.
    engine::Ref<engine::GameObject> CiviliansWeightPoints;
    engine::Ref<::Game::Traffic::VehicleDriversWeight> VehicleDriversWeight;
    // Logs each sector's computed mix.
    bool DebugShowLines = false;

    void Awake() override;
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
    // A pedestrian the manager did not place, counted until its owner gives the slot back.
    void TakePedestrianSlot(Enemy::BaseNPC* npc);
    void FreePedestrianSlot();
    int CurrentPedestrianCount() const { return currentPedestrianCount; }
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

    bool awaked = false;
    int currentPedestrianCount = 0;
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
