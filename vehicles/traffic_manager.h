// The city's road graphs: the vehicle and pedestrian maps loaded at start and filed by sector,
// the per-sector pedestrian mixes, and the lane and route operations movers use between points.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "vehicles/road_point.h"

#include <map>
#include <memory>
#include <vector>

namespace Game::Traffic {

class TrafficManager : public engine::Behaviour {
public:
    static constexpr float LinePointUpShift = 0.5f;
    static inline float NodesMaxDistance = 50;

    static TrafficManager& Instance();
    static TrafficManager* TryInstance();

    // Lane width and walking-line width.
    float RoadLineSize = 3;
    float SideWalkLineSize = 0.3f;

    void Awake() override;

    void CalcTargetPoint(const RoadPoint* from, const RoadPoint* to, int line, engine::Vector3& startLine,
                         engine::Vector3& endLine) const;
    void CalcTargetSidewalkPoint(const RoadPoint* from, const RoadPoint* to, int line, engine::Vector3& startLine,
                                 engine::Vector3& endLine) const;
    // Advances a route by one segment once its end is reached.
    static void GetNextRoute(RoadPoint*& from, RoadPoint*& to, int& line);
    static RoadPoint* BestDestinationPoint(const RoadPoint* point);
    // The nearest sidewalk point of pos's sector; none when that sector has none.
    RoadPoint* FindClosestPedestrianPoint(engine::Vector3 pos) const;

    const std::vector<RoadPoint*>& RoadPoints() const { return listRoadPoints; }
    const std::vector<RoadPoint*>& SidewalkPoints() const { return listPointsSidewalk; }

    static void Describe(engine::TypeBuilder<TrafficManager>& t);

private:
    static inline SceneSingleton<TrafficManager> instance{"TrafficManager"};

    std::vector<std::unique_ptr<RoadPoint>> ownedPoints;
    std::vector<RoadPoint*> listRoadPoints;
    std::map<int, std::vector<RoadPoint*>> sectorToRoadPoints;
    std::vector<RoadPoint*> listPointsSidewalk;
    std::map<int, std::vector<RoadPoint*>> sectorToSidewalkPoints;
};

}  // namespace Game::Traffic
