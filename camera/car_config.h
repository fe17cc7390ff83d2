// The built-in configurations of the vehicle camera, one per kind of driving controller: cars
// ("Default"), bikes, tanks and helicopters. They start alike; the shipped file tunes them apart.
#pragma once

#include "camera/config.h"

class CarConfig : public Config {
public:
    void Awake() override { LoadDefault(); }
    void LoadDefault() override;
};
