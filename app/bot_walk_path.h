// The hero's way on foot to a far point: a path over the navigation mesh, found again now and
// then and whenever the goal moves, followed corner by corner with the camera-relative stick.
#pragma once

#include "platform/input.h"
#include "platform/math.h"
#include "platform/navigation/nav_mesh.h"

#include <cstddef>
#include <span>

namespace app {

class BotWalkPath {
public:
    // The path is found again after this many seconds, so that a hero pushed off it finds its way.
    static constexpr double RepathSeconds = 1.0;
    // A goal that moves this far is a new goal.
    static constexpr float GoalMoved = 1.0f;
    // A corner is passed this close (flat).
    static constexpr float CornerReached = 0.8f;
    // Points are looked for on the mesh this far away.
    static constexpr float MeshSearch = 4.0f;

    // True once the hero is within `reached` of `goal` (flat), or when there is no hero or camera;
    // until then it sets the stick. Without a path it walks straight at the goal.
    bool Walk(engine::InputSystem& input, engine::Vector3 goal, float reached, double time);
    // Points the hero keeps `radius` away from on its way (a goal among them excepted).
    void KeepClear(std::span<const engine::Vector3> points, float radius) {
        clear = points;
        clearRadius = radius;
    }

private:
    void FindPath(engine::Vector3 from, engine::Vector3 goal, double time);

    // Room for the corners is kept with the path, so a walk allocates nothing.
    engine::NavMeshPath path;
    std::size_t corner = 0;
    bool havePath = false;
    engine::Vector3 pathGoal;
    double foundAt = -1e9;
    engine::Vector3 heading;
    std::span<const engine::Vector3> clear;
    float clearRadius = 0;
};

}  // namespace app
