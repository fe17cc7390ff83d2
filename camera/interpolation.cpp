/*
 * Turns a factor t into a blend of two or four values. The LerpS, LerpS2 and LerpS3 families bend
 * t with a weight function first; their vector forms then go through Blend, while the float forms
 * spell out the same sum. Cubic and CatmullRom use the outer points to set the slopes at the ends
 * of the span.
 */
#include "camera/interpolation.h"

#include <cmath>

using engine::Vector2;
using engine::Vector3;

namespace {

float WeightS(float t) { return 3.0f * t * t - 2.0f * t * t * t; }
// The slope 1 + 2t - 3t^2 is 1 at t = 0 and 0 at t = 1; t = 0.5 gives 0.625.
float WeightS2(float t) { return t + t * t - t * t * t; }

template <class V>
V Blend(V a, V b, float s) {
    return a * (1.0f - s) + b * s;
}

}  // namespace

float Interpolation::Lerp(float a, float b, float t) { return (1.0f - t) * a + t * b; }

float Interpolation::LerpS(float a, float b, float t) {
    const float s = WeightS(t);
    return (1.0f - s) * a + s * b;
}
Vector2 Interpolation::LerpS(Vector2 a, Vector2 b, float t) { return Blend(a, b, WeightS(t)); }
Vector3 Interpolation::LerpS(Vector3 a, Vector3 b, float t) { return Blend(a, b, WeightS(t)); }

float Interpolation::LerpS2(float a, float b, float t) {
    const float s = WeightS2(t);
    return (1.0f - s) * a + s * b;
}
Vector2 Interpolation::LerpS2(Vector2 a, Vector2 b, float t) { return Blend(a, b, WeightS2(t)); }
Vector3 Interpolation::LerpS2(Vector3 a, Vector3 b, float t) { return Blend(a, b, WeightS2(t)); }

float Interpolation::LerpS3(float a, float b, float t) {
    const float s = WeightS2(t);
    return s * a + (1.0f - s) * b;
}
// Swapping the arguments hands a the weight s, the same mirror as the float form writes out.
Vector2 Interpolation::LerpS3(Vector2 a, Vector2 b, float t) { return Blend(b, a, WeightS2(t)); }
Vector3 Interpolation::LerpS3(Vector3 a, Vector3 b, float t) { return Blend(b, a, WeightS2(t)); }

float Interpolation::LerpExpN(float a, float b, float t, float n) {
    // The logarithm needs t >= 0: a negative t gives NaN, while t = 0 gives weight 0 for a
    // positive n.
    const float s = std::exp(n * std::log(t));
    return (1.0f - s) * a + s * b;
}

Vector3 Interpolation::Cubic(Vector3 y0, Vector3 y1, Vector3 y2, Vector3 y3, float t) {
    // The slope is y2 - y0 at y1 and y3 - y1 at y2, so consecutive spans join without a kink.
    const Vector3 a0 = y3 - y2 - y0 + y1;
    const Vector3 a1 = y0 - y1 - a0;
    const Vector3 a2 = y2 - y0;
    return a0 * (t * t * t) + a1 * (t * t) + a2 * t + y1;
}

Vector3 Interpolation::CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return p0 * (-0.5f * t3 + t2 - 0.5f * t) + p1 * (1.5f * t3 - 2.5f * t2 + 1.0f) +
           p2 * (-1.5f * t3 + 2.0f * t2 + 0.5f * t) + p3 * (0.5f * t3 - 0.5f * t2);
}

// d must not be 0. Both halves meet at b + c/2. With b = 0, c = 10, d = 2, t = 0.5 gives 0.625 and
// t = 1.5 gives v = -0.5 and 9.375.
float Interpolation::EaseInOutCubic(float t, float b, float c, float d) {
    const float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * u * u * u + b;
    const float v = u - 2.0f;
    return c / 2.0f * (v * v * v + 2.0f) + b;
}
