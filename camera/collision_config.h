// The built-in tuning of the camera collision: distances, smoothing speeds, the tags that make an
// object ignored or a transparent occluder, and the algorithm that tests the view line. The
// "Transformer" mode is a copy of "Default" for heroes that switch to it.
#pragma once

#include "camera/config.h"

class CollisionConfig : public Config {
public:
    void Awake() override { LoadDefault(); }
    void LoadDefault() override;
};
