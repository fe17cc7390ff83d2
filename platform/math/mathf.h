// Scalar maths in single precision.
//
// Trigonometry takes radians; the rotation APIs elsewhere take degrees. Rounding to an integer
// goes halves-to-even, and every float-to-int conversion saturates (NaN gives 0) instead of
// being undefined behaviour. Frame-dependent helpers take the step's delta time explicitly.
#pragma once

#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = 0.017453292f;
    static constexpr float Rad2Deg = 57.29578f;
    // Camera pitches are degrees with the opposite sign to the angle: a positive pitch looks down.
    static constexpr float Rad2Pitch = -Rad2Deg;
    static constexpr float Pitch2Rad = -Deg2Rad;
    // The smallest positive float: a comparison against it means "non-zero".
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float value) { return std::asin(value); }
    static float Acos(float value) { return std::acos(value); }
    static float Atan(float value) { return std::atan(value); }
    // In (-PI, PI]: a negative-zero y on the negative x axis gives PI, not -PI.
    static float Atan2(float y, float x);
    static float Sqrt(float value) { return std::sqrt(value); }
    static float Abs(float value) { return std::fabs(value); }
    static int Abs(int value) { return value < 0 ? -value : value; }
    static float Pow(float base, float exponent) { return std::pow(base, exponent); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float value) { return std::log(value); }
    static float Min(float a, float b) { return a < b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }

    static float Floor(float value) { return std::floor(value); }
    static float Ceil(float value) { return std::ceil(value); }
    // Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
    static float Round(float value) { return std::nearbyint(value); }
    static int FloorToInt(float value) { return TruncateToInt(Floor(value)); }
    static int CeilToInt(float value) { return TruncateToInt(Ceil(value)); }
    static int RoundToInt(float value) { return TruncateToInt(Round(value)); }
    // The `(int)` cast toward zero, saturating at the int range; NaN gives 0.
    static int TruncateToInt(float value);

    // +1 for zero and positive values, -1 otherwise.
    static float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where `value` lies between a and b, clamped to 0..1; 0 when a == b.
    static float InverseLerp(float a, float b, float value);

    // Degrees: the shortest signed turn from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Degrees, the shorter way round, t clamped.
    static float LerpAngle(float a, float b, float t);
    // Radians: an angle or a difference of angles wrapped into (-PI, PI].
    static float WrapRadians(float angle);

    static float MoveTowards(float current, float target, float maxDelta);
    // Wraps t into [0, length].
    static float Repeat(float t, float length);

    // A critically damped spring toward target. The change per step is limited to
    // maxSpeed * smoothTime; an overshoot lands on the target with zero velocity.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    // As SmoothDamp, for angles in degrees, turning the shorter way.
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                                 float deltaTime);
};

}  // namespace engine
