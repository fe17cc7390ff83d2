// Smoothly wandering values over game time, shared by every camera shake.
#pragma once

#include "platform/math.h"

class SmoothRandom {
public:
    // Three independent wanderers; speed scales how fast they move.
    static engine::Vector3 GetVector3(float speed);
    static float Get(float speed);
};
