// The built-in configuration of the look-at camera mode.
#pragma once

#include "camera/config.h"

class LookAtConfig : public Config {
public:
    void Awake() override { LoadDefault(); }
    void LoadDefault() override;
};
