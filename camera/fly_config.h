// The built-in configurations of the fly camera: flying ("Default") and gliding ("Glide").
#pragma once

#include "camera/config.h"

class FlyConfig : public Config {
public:
    void Awake() override { LoadDefault(); }
    void LoadDefault() override;
};
