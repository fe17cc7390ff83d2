// A car's way along the city's roads: the shortest way over the traffic's road graph from the
// road point nearest the car to the one nearest the goal, then to the goal itself, kept on the
// right of the road's middle, with the speed each stretch allows before its next turn.
#pragma once

#include "platform/math.h"

#include <array>
#include <cstddef>

namespace Game::Traffic {
class RoadPoint;
}

namespace app {

class BotRoadRoute {
public:
    // The most road points a graph may have for the search, and a way may pass.
    static constexpr std::size_t GraphRoom = 1024;
    static constexpr std::size_t WayRoom = 128;
    // Metres right of the road's middle, in the inner lane, clear of the cars parked at the kerb.
    static constexpr float LaneOffset = 2.5f;
    // km/h: on a straight, through a right-angle turn, and the braking it plans with, in m/s².
    static constexpr float CruiseSpeed = 80.0f;
    static constexpr float CornerSpeed = 22.0f;
    static constexpr float Braking = 6.0f;

    // False, with no way, when the scene has no road graph.
    bool Plan(engine::Vector3 from, engine::Vector3 goal);
    void Clear() { count = 0; next = 0; }
    bool Planned() const { return count > 0; }
    engine::Vector3 Goal() const { return count > 0 ? way[count - 1] : engine::Vector3(); }

    // Moves past the points the car at `position` has reached or passed; the point to steer at
    // now and the speed allowed, in km/h, for a car that stops at the goal when `stopAtGoal`.
    struct Steer {
        engine::Vector3 target;
        float speed = 0;
        float toGoal = 0;
    };
    Steer Follow(engine::Vector3 position, bool stopAtGoal);

private:
    // The point of the way, moved right of the stretch that leads to it.
    engine::Vector3 Lane(std::size_t index) const;
    // The speed allowed through point `index`, in km/h.
    float CornerAt(std::size_t index) const;

    std::array<engine::Vector3, WayRoom> way{};
    std::size_t count = 0;
    std::size_t next = 0;
    // The search's lists, kept so that a plan allocates nothing.
    std::array<const Game::Traffic::RoadPoint*, GraphRoom> nodes{};
    std::array<float, GraphRoom> cost{};
    std::array<int, GraphRoom> previous{};
    std::array<bool, GraphRoom> done{};
};

}  // namespace app
