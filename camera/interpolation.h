// Curves between a and b at factor t, shared by the configuration blend, the camera effects and
// the camera events. t is never clamped. Each curve computes its weight first and then the
// weighted sum, in single precision, so results match to the last bit across callers.
#pragma once

#include "platform/math.h"

class Interpolation {
public:
    static float Lerp(float a, float b, float t);

    // s = 3t^2 - 2t^3.
    static float LerpS(float a, float b, float t);
    static engine::Vector2 LerpS(engine::Vector2 a, engine::Vector2 b, float t);
    static engine::Vector3 LerpS(engine::Vector3 a, engine::Vector3 b, float t);

    // s = t + t^2 - t^3: leaves a at full speed and eases into b.
    static float LerpS2(float a, float b, float t);
    static engine::Vector2 LerpS2(engine::Vector2 a, engine::Vector2 b, float t);
    static engine::Vector3 LerpS2(engine::Vector3 a, engine::Vector3 b, float t);

    // The mirror of LerpS2: runs from b at t = 0 to a at t = 1 (fade-outs).
    static float LerpS3(float a, float b, float t);
    static engine::Vector2 LerpS3(engine::Vector2 a, engine::Vector2 b, float t);
    static engine::Vector3 LerpS3(engine::Vector3 a, engine::Vector3 b, float t);

    // s = t^n.
    static float LerpExpN(float a, float b, float t, float n);

    // Runs from y1 at t = 0 to y2 at t = 1.
    static engine::Vector3 Cubic(engine::Vector3 y0, engine::Vector3 y1, engine::Vector3 y2, engine::Vector3 y3, float t);
    static engine::Vector3 CatmullRom(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3, float t);

    // Time t of duration d, from b by the change c.
    static float EaseInOutCubic(float t, float b, float c, float d);
};
