// The editor's builder of a road-map text from a set of linked nodes: it makes every link
// two-way, turns each node into a road point, cuts every link longer than the traffic manager's
// NodesMaxDistance into equal pieces and writes the points (vehicles/road_map.h).
#pragma once

#include "platform/engine.h"
#include "vehicles/node.h"
#include "vehicles/road_point.h"

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Game::Traffic {

class RoadMapPreprocessor : public engine::Behaviour {
public:
    // Drops links to nothing and to the node itself, and adds the missing link back to every
    // linked node with the same width; a back link that exists keeps its own width.
    static void CureNodes(std::span<Node* const> nodes);

    // The road-map text of the nodes' graph; nodes without links are left out. Throws
    // std::invalid_argument when a link reaches a node without links of its own: cure first.
    std::string PrebuildRoadPoints(std::span<Node* const> nodes);

    // The text of the last build.
    const std::string& SerializedMap() const { return serializedMap; }

    static void Describe(engine::TypeBuilder<RoadMapPreprocessor>& t);

private:
    void NodeBypass(Node* node);
    RoadPoint* MakePoint(Node* node);
    void RoadPointDistanceBypass(RoadPoint* point);

    // Insertion ordered: the node points in depth-first order, then the points the cuts made.
    std::vector<std::unique_ptr<RoadPoint>> points;
    std::unordered_set<const Node*> usedNodes;
    std::unordered_set<const RoadPoint*> usedRPs;
    std::vector<RoadPoint*> madeForNodes;
    std::unordered_map<const Node*, RoadPoint*> nodeToPoints;
    std::string serializedMap;
};

}  // namespace Game::Traffic
