// The "fly-over" bot: flies the main camera over the city along the scene's route points
// "BotRoutes/FlyOver/..." at a fixed speed, looping; fast enough that the sector grid adds the
// block ahead. Once the scene has started it sets the traffic to its densest and takes the camera
// from its rig (no camera mode).
#pragma once

#include "platform/engine.h"

#include <array>

namespace app {

class FlyOverBot : public engine::Behaviour {
public:
    static constexpr float Speed = 25;
    // Both traffic caps at their top.
    static constexpr float TrafficDensity = 10;
    // The group of the loaded scene's route points.
    static constexpr const char* RoutePath = "BotRoutes/FlyOver";

    void Start() override;
    void Update() override;

    // The point `distance` along the path, which repeats.
    engine::Vector3 PointAt(float distance) const;
    float PathLength() const;

private:
    float LegLength(std::size_t i) const;

    std::array<engine::Vector3, 7> path{};
    bool hasPath = false;
    bool densitySet = false;
    float travelled = 0;
};

}  // namespace app
