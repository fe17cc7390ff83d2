// The "fly-over" bot: flies the main camera over the city along a fixed path, at a fixed height
// and speed, looping; fast enough that the sector grid adds the block ahead.
#pragma once

#include "platform/engine.h"

#include <array>

namespace app {

class FlyOverBot : public engine::Behaviour {
public:
    static constexpr float Speed = 25;
    static constexpr float Height = 60;

    void Update() override;

    // The point `distance` along the path, which repeats.
    static engine::Vector3 PointAt(float distance);
    static float PathLength();

private:
    float travelled = 0;
};

}  // namespace app
