// The built-in configurations of the third-person camera: walking ("Default"), crouching,
// aiming, sprinting, ragdoll, melee aiming, wall climbing, the big bodies and the flight modes.
// The big-hero variant carries the same table under its own class name, so it reads its own
// file and resource.
#pragma once

#include "camera/config.h"

class ThirdPersonConfig : public Config {
public:
    void Awake() override { LoadDefault(); }
    void LoadDefault() override;
};

class ThirdPersonConfigBIG : public ThirdPersonConfig {};
