/*
 * Turns a one-way road graph into the JSON text of a point array. Cured makes the links two-way,
 * Build lays the linked nodes out as points and splits long links, and WriteRoadMap first records
 * a walk over the points as steps, then turns the steps into text. Link order is kept throughout,
 * since it decides the order of the points, their numbers and the nesting of the output.
 */
#include "tools/citygen/road_map_writer.h"

#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace citygen {

namespace {

// The largest single, as the game writes "no speed limit".
constexpr const char* kNoSpeedLimit = "3.40282346638529E+38";

// For a node's point, slot k of `links` matches the node's cured link k. A cut point has two
// slots: back toward the start of the cut link, then on toward its target.
struct Point {
    engine::Vector3 position;
    int lineCount;
    std::vector<std::size_t> links;  // indices into the point list
};

// Two-way links in the order the game's curing gives them: a missing way back is appended to the
// target's links as the nodes are visited in order.
std::vector<std::vector<std::size_t>> Cured(const std::vector<RoadNode>& nodes) {
    std::vector<std::vector<std::size_t>> links(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) links[i] = nodes[i].links;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // If only node 0 links to node 1, node 1 gains 0 here and on its own turn finds the pair
        // complete. A link to itself is its own way back.
        for (std::size_t target : std::vector<std::size_t>(links[i])) {
            if (std::find(links[target].begin(), links[target].end(), i) == links[target].end()) links[target].push_back(i);
        }
    }
    return links;
}

// Node points depth first from each node in order, then the cut points of each long link.
std::vector<Point> Build(const std::vector<RoadNode>& nodes) {
    const std::vector<std::vector<std::size_t>> links = Cured(nodes);
    std::vector<Point> points;
    std::vector<std::size_t> pointOf(nodes.size(), SIZE_MAX);
    for (std::size_t start = 0; start < nodes.size(); ++start) {
        // A node with no link in either direction gets no point, so it is absent from the output.
        if (pointOf[start] != SIZE_MAX || links[start].empty()) continue;
        std::vector<std::pair<std::size_t, std::size_t>> stack;  // node, next link
        auto enter = [&](std::size_t node) {
            pointOf[node] = points.size();
            points.push_back({nodes[node].position, nodes[node].lineCount, std::vector<std::size_t>(links[node].size())});
            stack.emplace_back(node, 0);
        };
        enter(start);
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            if (next == links[node].size()) {
                stack.pop_back();
                continue;
            }
            const std::size_t target = links[node][next];
            if (pointOf[target] == SIZE_MAX) {
                // enter may move the stack's storage and leave `node` and `next` dangling, so the
                // loop starts over. `next` has not advanced: once the target is finished, the same
                // link comes up again and its point index is stored.
                enter(target);
                continue;
            }
            points[pointOf[node]].links[next] = pointOf[target];
            ++next;
        }
    }
    const std::size_t nodePoints = points.size();
    std::vector<char> done(nodePoints, 0);
    for (std::size_t p = 0; p < nodePoints; ++p) {
        done[p] = 1;
        for (std::size_t k = 0; k < points[p].links.size(); ++k) {
            const std::size_t target = points[p].links[k];
            // An index from nodePoints up is a cut point, so that link is split already. A done
            // target was handled from its own side, or is p itself.
            if (target >= nodePoints || done[target]) continue;
            // These are copies because the push_back below may move the points.
            const engine::Vector3 from = points[p].position, to = points[target].position;
            const float d = engine::Vector3::Distance(from, to);
            if (d <= kMaxLinkLength) continue;
            // A length of 120 gives 2 cuts and pieces of 40; exactly 100 also gives 2 cuts, with
            // pieces of about 33.3.
            const int cuts = static_cast<int>(std::floor(d / kMaxLinkLength));
            const engine::Vector3 u = (to - from).normalized();
            const float piece = d / static_cast<float>(cuts + 1);
            std::size_t previous = p;
            for (int m = 1; m <= cuts; ++m) {
                const std::size_t made = points.size();
                // The 0 is a placeholder, overwritten by the next cut's index or, after the last
                // cut, by the target.
                points.push_back({from + u * (piece * static_cast<float>(m)), points[p].lineCount, {previous, 0}});
                if (m == 1) points[p].links[k] = made;
                else points[previous].links[1] = made;
                previous = made;
            }
            auto back = std::find(points[target].links.begin(), points[target].links.end(), p);
            *back = previous;
            points[previous].links[1] = target;
        }
    }
    return points;
}

void Number(std::string& out, float value) {
    const std::size_t start = out.size();
    out += engine::FormatFloat(value);
    // The search begins at `start` because `out` already holds dots from earlier numbers. A bare 5
    // becomes 5.0.
    if (out.find_first_of(".E", start) == std::string::npos) out += ".0";
}

}  // namespace

// For two linked points A and B, A takes number 1, its link 2, B 3 and B's link 4, which holds
// just a reference to 1. The outer list then ends with a reference to 3. Without linked nodes the
// list is empty.
std::string WriteRoadMap(const std::vector<RoadNode>& nodes, float spacerWidth) {
    const std::vector<Point> points = Build(nodes);
    // Depth first from each point in order; every record, link records too, takes the next number.
    struct Step {
        enum Kind { Begin, Ref, LinkBegin, LinkEnd, End } kind;
        std::size_t point = 0;
    };
    std::vector<Step> steps;
    std::vector<int> id(points.size(), 0), seen(points.size(), 0);
    int counter = 0;
    std::vector<std::pair<std::size_t, std::size_t>> stack;  // point, next link
    auto enter = [&](std::size_t point, bool viaLink) {
        // A first meeting opens the point, and the loop closes its link once the point is
        // finished. A repeat is a lone reference, so its link ends right here.
        if (seen[point]++) {
            steps.push_back({Step::Ref, point});
            if (viaLink) steps.push_back({Step::LinkEnd});
            return;
        }
        id[point] = ++counter;
        steps.push_back({Step::Begin, point});
        stack.emplace_back(point, 0);
    };
    for (std::size_t root = 0; root < points.size(); ++root) {
        enter(root, false);
        while (!stack.empty()) {
            auto& [point, next] = stack.back();
            if (next == points[point].links.size()) {
                const std::size_t finished = point;
                stack.pop_back();
                steps.push_back({Step::End, finished});
                // An empty stack means the finished point was a root, which has no link around it.
                if (!stack.empty()) steps.push_back({Step::LinkEnd});
                continue;
            }
            const std::size_t target = points[point].links[next++];
            ++counter;
            steps.push_back({Step::LinkBegin});
            enter(target, true);
        }
    }
    std::string out = "{\"$content\":[";
    // Tells whether the next list item needs a comma before it: cleared when a point or link
    // opens, set when one closes or a reference is written.
    bool comma = false;
    for (const Step& step : steps) {
        const Point* p = step.kind == Step::Begin || step.kind == Step::End ? &points[step.point] : nullptr;
        switch (step.kind) {
            case Step::Begin:
                if (comma) out += ',';
                out += "{\"Point\":{\"x\":";
                Number(out, p->position.x);
                out += ",\"y\":";
                Number(out, p->position.y);
                out += ",\"z\":";
                Number(out, p->position.z);
                out += "},\"RoadLinks\":[";
                comma = false;
                break;
            case Step::Ref:
                if (comma) out += ',';
                out += "{\"$ref\":\"" + std::to_string(id[step.point]) + "\"}";
                comma = true;
                break;
            case Step::LinkBegin:
                if (comma) out += ',';
                out += "{\"Link\":";
                comma = false;
                break;
            case Step::LinkEnd:
                out += ",\"SpacerLineWidth\":";
                Number(out, spacerWidth);
                out += '}';
                comma = true;
                break;
            case Step::End:
                out += "],\"LineCount\":" + std::to_string(p->lineCount) + ",\"SpeedLimit\":" + kNoSpeedLimit;
                // A reference may follow after its point has closed, so this needs the counts of
                // the whole walk, which is why the steps are recorded first.
                if (seen[step.point] > 1) out += ",\"$id\":\"" + std::to_string(id[step.point]) + "\"";
                out += '}';
                comma = true;
                break;
        }
    }
    out += "],\"$type\":\"Game.Traffic.RoadPoint[]\"}";
    return out;
}

}  // namespace citygen
