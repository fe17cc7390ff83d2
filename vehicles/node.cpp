/*
 * Answers simple questions about a node's links by walking NodeLinks from the front.
 */
#include "vehicles/node.h"

namespace Game::Traffic {

std::vector<Node*> Node::GetLinkedNodesList() const {
    // An unset Link goes in as null, so positions match NodeLinks and callers must expect nulls.
    std::vector<Node*> nodes;
    nodes.reserve(NodeLinks.size());
    for (const NodeLink& link : NodeLinks) nodes.push_back(link.Link.Get());
    return nodes;
}

float Node::GetSpaceLineWidthToNode(const Node* node) const {
    for (const NodeLink& link : NodeLinks) {
        if (link.Link.Get() == node) return link.SpacerLineWidth;
    }
    // A link may also have width 0, so this result does not prove that the nodes are unlinked.
    return 0;
}

void NodeLink::Describe(engine::TypeBuilder<NodeLink>& t) {
    t.Field("Link", &NodeLink::Link);
    t.Field("SpacerLineWidth", &NodeLink::SpacerLineWidth);
}

void Node::Describe(engine::TypeBuilder<Node>& t) {
    t.Field("LineCount", &Node::LineCount);
    t.Field("SpeedLimit", &Node::SpeedLimit);
    t.Field("DebugSize", &Node::DebugSize);
    t.Field("DebugColor", &Node::DebugColor);
    t.Field("Links", &Node::Links);
    t.Field("NodeLinks", &Node::NodeLinks);
}

}  // namespace Game::Traffic

ENGINE_TYPE(Game::Traffic::Node, engine::Behaviour)
