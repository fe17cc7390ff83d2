// A point of a road graph, shared by every link that reaches it. The traffic manager owns the
// points of both graphs for as long as its scene lives.
#pragma once

#include "platform/math.h"

#include <limits>
#include <vector>

namespace Game::Traffic {

class RoadPoint;

class RoadLink {
public:
    RoadPoint* Link = nullptr;
    // Width of the strip between the joining line and the first lane on either side.
    float SpacerLineWidth = 0;
};

class RoadPoint {
public:
    static constexpr float NoSpeedLimit = std::numeric_limits<float>::max();

    engine::Vector3 Point;
    std::vector<RoadLink> RoadLinks;
    // Lanes per direction on a road, walking lines on a sidewalk.
    int LineCount = 1;
    // km/h.
    float SpeedLimit = NoSpeedLimit;

    // The width of the first link to `toNode`; 0 without one.
    float GetSpaceLineWidthToNode(const RoadPoint* toNode) const;
};

}  // namespace Game::Traffic
