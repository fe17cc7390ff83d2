// Angle and vector helpers of the orbiting camera modes. Angles are radians; yaw is
// atan2(x, z) and elevation atan2(y, horizontal length).
#pragma once

#include "platform/math.h"

namespace engine {
class Camera;
}

class Math {
public:
    static void ToSpherical(engine::Vector3 dir, float& rotX, float& rotZ);
    static void ToCartesian(float rotX, float rotZ, engine::Vector3& dir);
    // (v.x, 0, v.z) normalized; zero when that is no longer than 0.00001.
    static engine::Vector3 VectorXZ(engine::Vector3 v);
    // Looks along its own forward with world up: removes any roll.
    static void CorrectRotationUp(engine::Quaternion& rotation);
    // Critically damped smoothing; an overshoot lands on the target with zero velocity.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static float ExpN(float x, float n);
    // Where a lies in min..max, clamped, as 0..1; 1 when the range is empty.
    static float NormalizeValueInRange(float a, float min, float max);
    static float DeNormalizeValueInRange(float a, float min, float max);
    static bool IsInRange(float a, float min, float max);
    // One wrap each way only: an angle more than a turn out stays out.
    static void ToPIRange(float& angle);
    static float Sqr(float x);
    // A step of timeRel * speedPerSec toward target, never past it.
    static float ConvergeToValue(float target, float val, float timeRel, float speedPerSec);
    // Right-bottom, right-top, left-top, left-bottom.
    static void GetNearPlanePoints(const engine::Camera& camera, engine::Vector3 corners[4]);
    static engine::Vector3 Intersection3Planes(const engine::Plane& p0, const engine::Plane& p1, const engine::Plane& p2);
};
