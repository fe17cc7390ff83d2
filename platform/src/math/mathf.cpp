/*
 * Scalar helpers for clamping, wrapping angles and moving smoothly towards a target. Repeat
 * carries the angle functions, which take degrees except for Atan2 and WrapRadians.
 */
#include "platform/math/mathf.h"

#include "platform/src/math/smooth_damp.h"

#include <climits>

namespace engine {

float Mathf::Atan2(float y, float x) {
    float angle = std::atan2(y, x);
    // Folds the two names for the same direction into one, so the result is above -PI.
    return angle == -PI ? PI : angle;
}

int Mathf::TruncateToInt(float value) {
    // Casting NaN or an out-of-range float to int is undefined, so these cases are settled before
    // the cast.
    if (std::isnan(value)) {
        return 0;
    }
    // 2^31 is exactly representable; INT_MAX is not.
    if (value >= 2147483648.0f) {
        return INT_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

float Mathf::Clamp(float value, float min, float max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    return Clamp01((value - a) / (b - a));
}

float Mathf::DeltaAngle(float current, float target) {
    // The short way round: from 10 to 350 Repeat gives 340, which becomes -20. Exactly 180 stays
    // positive.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// The result lies above -PI and up to PI.
float Mathf::WrapRadians(float angle) {
    float wrapped = Repeat(angle + PI, 2.0f * PI) - PI;
    return wrapped <= -PI ? wrapped + 2.0f * PI : wrapped;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

float Mathf::Repeat(float t, float length) {
    // Floor makes negative input wrap upwards: -30 with length 360 gives 330. The clamp catches
    // rounding just outside the range.
    return Clamp(t - Floor(t / length) * length, 0.0f, length);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = SmoothDampDecay(omega, deltaTime);
    float maxChange = maxSpeed * smoothTime;
    // Capping the gap that is followed at maxSpeed * smoothTime is what limits the speed.
    float change = Clamp(current - target, -maxChange, maxChange);
    float clampedTarget = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = clampedTarget + (change + temp) * decay;
    // True when the step has reached or passed the target from the side it started on; it then
    // lands there and stops, so it does not swing back.
    if ((target - current > 0.0f) == (output > target)) {
        velocity = 0.0f;
        return target;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // Aims at the nearest equivalent of the target, so going from 350 to 10 heads for 370, and
    // results can leave 0..360.
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
