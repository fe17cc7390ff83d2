// The built-in configurations of the dead, debug, empty and first-person camera modes.
#pragma once

#include "camera/config.h"

class DeadConfig : public Config {
public:
    void Awake() override { LoadDefault(); }
    void LoadDefault() override;
};

class DebugConfig : public Config {
public:
    void Awake() override { LoadDefault(); }
    void LoadDefault() override;
};

class EmptyConfig : public Config {
public:
    void Awake() override { LoadDefault(); }
    void LoadDefault() override;
};

class FPSConfig : public Config {
public:
    void Awake() override { LoadDefault(); }
    void LoadDefault() override;
};
