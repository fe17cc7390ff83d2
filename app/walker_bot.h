// The "walker" bot: plays the hero of the "Game" scene through the on-screen control names, as
// a player on the sticks would, along the scene's named route points. It walks, runs, sprints and
// crouches along the street south of the garage, jumps, climbs the garage's ramp, runs off the roof
// (a drop that hurts and knocks the hero down), gets up and runs back along the street, then stands.
// As it sets off it sets the traffic to its densest.
#pragma once

#include "platform/input.h"
#include "platform/math.h"

#include <cstddef>
#include <vector>

namespace app {

class WalkerBot final : public engine::InputDriver {
public:
    enum class Pace { Stand, Walk, Run, Sprint, Crouch };

    struct Leg {
        engine::Vector3 to;  // only x and z are steered to
        Pace pace = Pace::Run;
        bool jump = false;   // jumps as the leg begins
    };

    static constexpr float ReachedDistance = 1.0f;
    static constexpr float StartDelay = 1.0f;
    static constexpr float JumpPress = 0.1f;
    // Both traffic caps at their top.
    static constexpr float TrafficDensity = 10;

    // The group of the loaded scene's route points.
    static constexpr const char* RoutePath = "BotRoutes/Walker";

    // The legs through the loaded scene's route points; empty, with an error logged, when the
    // scene lacks one.
    static std::vector<Leg> Route();

    void Drive(engine::InputSystem& input, double time) override;

    std::size_t legsDone() const { return leg; }

private:
    std::vector<Leg> route;
    bool routeRead = false;
    bool densitySet = false;
    std::size_t leg = 0;
    double legStart = -1;
};

}  // namespace app
