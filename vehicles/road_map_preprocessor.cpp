/*
 * Turns a graph of linked nodes into road points and writes them as text. A build makes two
 * passes: a depth-first walk creates one point per node and fills its links, then a second pass
 * cuts the long links and appends the new points to the same list. The object owns the points, and
 * the other containers refer to them by raw pointer until the next build. CureNodes has to come
 * first for a graph with empty or one-way links, because the walk throws on a link it cannot
 * follow.
 */
#include "vehicles/road_map_preprocessor.h"

#include "vehicles/road_map.h"
#include "vehicles/traffic_manager.h"

#include <cmath>
#include <stdexcept>

namespace Game::Traffic {

using namespace engine;

void RoadMapPreprocessor::CureNodes(std::span<Node* const> nodes) {
    for (Node* node : nodes) {
        if (!node) continue;
        std::vector<std::size_t> removed;
        for (std::size_t i = 0; i < node->NodeLinks.size(); ++i) {
            const NodeLink link = node->NodeLinks[i];
            Node* target = link.Link.Get();
            if (!target || target == node) {
                removed.push_back(i);
                continue;
            }
            const std::vector<Node*> back = target->GetLinkedNodesList();
            if (std::find(back.begin(), back.end(), node) == back.end()) {
                target->NodeLinks.push_back({node, link.SpacerLineWidth});
            }
        }
        // Erasing from the back keeps the remaining indices right: for 1 and 3, removing 3 first
        // leaves 1 where it was.
        for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
            node->NodeLinks.erase(node->NodeLinks.begin() + static_cast<std::ptrdiff_t>(*it));
        }
    }
}

std::string RoadMapPreprocessor::PrebuildRoadPoints(std::span<Node* const> nodes) {
    // These are cleared together because nodeToPoints and madeForNodes hold raw pointers to what
    // points owns.
    usedNodes.clear();
    nodeToPoints.clear();
    madeForNodes.clear();
    points.clear();
    for (Node* node : nodes) NodeBypass(node);
    usedRPs.clear();
    // Runs over madeForNodes and not points, since the cuts append to points during the loop.
    for (RoadPoint* point : madeForNodes) RoadPointDistanceBypass(point);
    std::vector<const RoadPoint*> all;
    all.reserve(points.size());
    for (const auto& point : points) all.push_back(point.get());
    serializedMap = RoadMap::Write(all);
    return serializedMap;
}

RoadPoint* RoadMapPreprocessor::MakePoint(Node* node) {
    usedNodes.insert(node);
    auto point = std::make_unique<RoadPoint>();
    point->Point = node->transform()->position();
    point->LineCount = node->LineCount;
    point->SpeedLimit = std::isinf(node->SpeedLimit) && node->SpeedLimit > 0 ? RoadPoint::NoSpeedLimit : node->SpeedLimit;
    // Sized now so that NodeBypass can fill the links by index, in any order of completion.
    point->RoadLinks.resize(node->NodeLinks.size());
    RoadPoint* made = point.get();
    points.push_back(std::move(point));
    madeForNodes.push_back(made);
    nodeToPoints[node] = made;
    return made;
}

// Depth first, as the written text nests: a linked node gets its point before the link to it.
void RoadMapPreprocessor::NodeBypass(Node* start) {
    if (!start || usedNodes.contains(start) || start->NodeLinks.empty()) return;
    struct Frame {
        Node* node;
        RoadPoint* point;
        std::vector<Node*> linked;
        std::size_t next;
    };
    std::vector<Frame> stack;
    auto enter = [&](Node* node) {
        RoadPoint* point = MakePoint(node);
        stack.push_back({node, point, node->GetLinkedNodesList(), 0});
    };
    enter(start);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.linked.size()) {
            stack.pop_back();
            continue;
        }
        Node* linked = top.linked[top.next];
        if (!linked) throw std::invalid_argument("node '" + top.node->name() + "' links to nothing: cure the nodes first");
        if (!usedNodes.contains(linked)) {
            if (linked->NodeLinks.empty()) {
                throw std::invalid_argument("node '" + linked->name() + "' has no links of its own: cure the nodes first");
            }
            // Entering may move the stack and leave top dangling, so the loop starts over. next
            // has not advanced, so the same link is filled once the linked node's frame is done.
            enter(linked);
            continue;
        }
        top.point->RoadLinks[top.next] = {nodeToPoints.at(linked), top.node->GetSpaceLineWidthToNode(linked)};
        ++top.next;
    }
}

void RoadMapPreprocessor::RoadPointDistanceBypass(RoadPoint* point) {
    if (!usedRPs.insert(point).second) return;
    const float maxDistance = TrafficManager::NodesMaxDistance;
    for (std::size_t k = 0; k < point->RoadLinks.size(); ++k) {
        RoadPoint* target = point->RoadLinks[k].Link;
        // A visited target has already dealt with this link from its own side, so a two-way road
        // is cut once.
        if (usedRPs.contains(target)) continue;
        const float d = Vector3::Distance(point->Point, target->Point);
        if (d <= maxDistance) continue;
        // If the limit were 10, a link of 25 would get 2 new points and 3 pieces of 8.33. A link
        // of exactly 20 also gets 2, with pieces of 6.67.
        const int c = static_cast<int>(std::floor(d / maxDistance));
        const Vector3 u = (target->Point - point->Point).normalized();
        // Both directions share the mean of their widths after a cut: 2 and 4 give 3.
        const float w = (target->GetSpaceLineWidthToNode(point) + point->GetSpaceLineWidthToNode(target)) / 2;
        const float piece = d / static_cast<float>(c + 1);
        RoadPoint* previous = point;
        for (int m = 1; m <= c; ++m) {
            auto made = std::make_unique<RoadPoint>();
            made->Point = point->Point + u * (piece * static_cast<float>(m));
            made->LineCount = point->LineCount;
            // Slot 0 leads back and slot 1 forward. Slot 1 is filled when the next piece exists,
            // or after the loop with the target.
            made->RoadLinks.resize(2);
            made->RoadLinks[0] = {previous, w};
            RoadPoint* piecePoint = made.get();
            usedRPs.insert(piecePoint);
            points.push_back(std::move(made));
            if (m == 1) point->RoadLinks[k] = {piecePoint, w};
            else previous->RoadLinks[1] = {piecePoint, w};
            previous = piecePoint;
        }
        // The target's link back must now end at the last piece, or the two directions would take
        // different paths.
        for (RoadLink& back : target->RoadLinks) {
            if (back.Link == point) {
                back = {previous, w};
                break;
            }
        }
        previous->RoadLinks[1] = {target, w};
    }
}

void RoadMapPreprocessor::Describe(TypeBuilder<RoadMapPreprocessor>&) {}

}  // namespace Game::Traffic

ENGINE_TYPE(Game::Traffic::RoadMapPreprocessor, engine::Behaviour)
