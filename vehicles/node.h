// The editor's road graph: scene objects linked to each other, from which the road-map
// preprocessor writes a road-map text. The game never walks them; it reads the text.
#pragma once

#include "platform/engine.h"

#include <limits>
#include <vector>

namespace Game::Traffic {

class Node;

class NodeLink {
public:
    engine::Ref<Node> Link;
    // Width of the strip between the joining line and the first lane on either side.
    float SpacerLineWidth = 0;
    static void Describe(engine::TypeBuilder<NodeLink>& t);
};

class Node : public engine::Behaviour {
public:
    // Lanes per direction on a road, walking lines on a sidewalk.
    int LineCount = 1;
    // km/h; infinity is no limit.
    float SpeedLimit = std::numeric_limits<float>::infinity();
    // Editor display only.
    float DebugSize = 10;
    engine::Color DebugColor{1, 1, 0, 0.5f};
    // The older form of the links, read only by the traffic manager's ProblemFixer.
    std::vector<engine::Ref<Node>> Links;
    std::vector<NodeLink> NodeLinks;

    // The Link of every NodeLink, in order.
    std::vector<Node*> GetLinkedNodesList() const;
    // The width of the first link to `node`; 0 without one.
    float GetSpaceLineWidthToNode(const Node* node) const;

    static void Describe(engine::TypeBuilder<Node>& t);
};

}  // namespace Game::Traffic
