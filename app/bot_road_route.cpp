#include "app/bot_road_route.h"

#include "app/bot_steering.h"
#include "vehicles/road_point.h"
#include "vehicles/traffic_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;
using Game::Traffic::RoadPoint;
using Game::Traffic::TrafficManager;

namespace app {

namespace {

constexpr float kKmhPerMs = 3.6f;
// A point is passed this close, in metres, or once the car is beyond it.
constexpr float kPassed = 4.0f;
constexpr float kUnreached = std::numeric_limits<float>::max();

}  // namespace

bool BotRoadRoute::Plan(Vector3 from, Vector3 goal) {
    Clear();
    const TrafficManager* traffic = TrafficManager::TryInstance();
    if (!traffic || traffic->RoadPoints().empty()) return false;
    const auto& points = traffic->RoadPoints();
    const std::size_t n = std::min(points.size(), GraphRoom);
    std::copy_n(points.begin(), n, nodes.begin());
    // The graph's points in address order, so that a link finds its point's index.
    std::sort(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(n));
    auto indexOf = [&](const RoadPoint* point) {
        const auto found = std::lower_bound(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(n), point);
        return found != nodes.begin() + static_cast<std::ptrdiff_t>(n) && *found == point ? static_cast<int>(found - nodes.begin()) : -1;
    };
    auto nearest = [&](Vector3 at) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < n; ++i) {
            if (Flat(nodes[i]->Point - at).sqrMagnitude() < Flat(nodes[best]->Point - at).sqrMagnitude()) best = i;
        }
        return best;
    };
    const std::size_t start = nearest(from), end = nearest(goal);
    std::fill_n(cost.begin(), n, kUnreached);
    std::fill_n(previous.begin(), n, -1);
    std::fill_n(done.begin(), n, false);
    cost[start] = 0;
    // Dijkstra over a few hundred points: the plain search is quick enough once a leg.
    for (;;) {
        std::size_t at = n;
        for (std::size_t i = 0; i < n; ++i) {
            if (!done[i] && cost[i] < kUnreached && (at == n || cost[i] < cost[at])) at = i;
        }
        if (at == n || at == end) break;
        done[at] = true;
        for (const auto& link : nodes[at]->RoadLinks) {
            const int to = indexOf(link.Link);
            if (to < 0 || done[static_cast<std::size_t>(to)]) continue;
            const float through = cost[at] + Vector3::Distance(nodes[at]->Point, link.Link->Point);
            if (through < cost[static_cast<std::size_t>(to)]) {
                cost[static_cast<std::size_t>(to)] = through;
                previous[static_cast<std::size_t>(to)] = static_cast<int>(at);
            }
        }
    }
    if (cost[end] == kUnreached) return false;
    // The way back from the end, then turned round; the goal closes it.
    for (int at = static_cast<int>(end); at >= 0 && count + 1 < WayRoom; at = previous[static_cast<std::size_t>(at)]) {
        way[count++] = nodes[static_cast<std::size_t>(at)]->Point;
    }
    std::reverse(way.begin(), way.begin() + static_cast<std::ptrdiff_t>(count));
    // A car already along the first stretch, or a goal before the last point, goes straight on.
    auto between = [](Vector3 at, Vector3 a, Vector3 b) { return Vector3::Dot(Flat(at - a), Flat(b - a)) > 0; };
    if (count >= 2 && between(from, way[0], way[1])) {
        std::copy(way.begin() + 1, way.begin() + static_cast<std::ptrdiff_t>(count), way.begin());
        --count;
    }
    if (count >= 2 && between(goal, way[count - 1], way[count - 2])) --count;
    way[count++] = goal;
    return true;
}

Vector3 BotRoadRoute::Lane(std::size_t index) const {
    if (index == 0 || index + 1 == count) return way[index];
    const Vector3 along = Flat(way[index] - way[index - 1]).normalized();
    // Right of the direction of travel, seen from above.
    return way[index] + Vector3(along.z, 0, -along.x) * LaneOffset;
}

float BotRoadRoute::CornerAt(std::size_t index) const {
    if (index == 0 || index + 1 >= count) return CruiseSpeed;
    const Vector3 in = Flat(way[index] - way[index - 1]), out = Flat(way[index + 1] - way[index]);
    if (in.magnitude() < 0.01f || out.magnitude() < 0.01f) return CruiseSpeed;
    // From the cruise on a straight down to the corner speed at a right angle and below it.
    const float turn = std::min(Vector3::Angle(in, out), 90.0f) / 90.0f;
    return CruiseSpeed + (CornerSpeed - CruiseSpeed) * turn;
}

BotRoadRoute::Steer BotRoadRoute::Follow(Vector3 position, bool stopAtGoal) {
    Steer steer;
    if (count == 0) return steer;
    while (next + 1 < count) {
        const Vector3 to = Lane(next);
        const Vector3 along = next > 0 ? Flat(way[next] - way[next - 1]) : Flat(to - position);
        const bool beyond = Vector3::Dot(Flat(to - position), along) < 0;
        if (Flat(to - position).magnitude() > kPassed && !beyond) break;
        ++next;
    }
    steer.target = Lane(next);
    // The slowest speed any point ahead allows, with the braking to it from here.
    float ahead = Flat(steer.target - position).magnitude();
    float speed = CruiseSpeed;
    for (std::size_t i = next; i < count; ++i) {
        const float through = i + 1 == count ? (stopAtGoal ? 0.0f : CornerSpeed) : CornerAt(i);
        const float reach = std::sqrt(through / kKmhPerMs * through / kKmhPerMs + 2 * Braking * ahead) * kKmhPerMs;
        speed = std::min(speed, reach);
        if (i + 1 < count) ahead += Flat(way[i + 1] - way[i]).magnitude();
    }
    steer.speed = speed;
    for (std::size_t i = next; i + 1 < count; ++i) {
        steer.toGoal += Flat(way[i + 1] - way[i]).magnitude();
    }
    steer.toGoal += Flat(way[next] - position).magnitude();
    return steer;
}

}  // namespace app
