// A rotation in the left-handed, Y-up world; angles in degrees.
//
// Euler(x, y, z) rolls about Z first, then pitches about X, then yaws about Y, all about world
// axes: Euler(x, y, z) = Euler(0, y, 0) * Euler(x, 0, 0) * Euler(0, 0, z). Positive x pitches
// the nose down, positive y turns right. eulerAngles() reads each angle back in [0, 360), so a
// 30 degree climb reads x = 330. The default value is all zeros, not a rotation; use identity.
#pragma once

#include "platform/math/vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static const Quaternion identity;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // Each component in [0, 360).
    Vector3 eulerAngles() const;

    // Identity when axis is zero.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // The rotation whose forward is `forward` and whose up leans toward `upwards`. A zero
    // forward gives identity; an up parallel to forward gives the shortest turn from world forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up);
    // The shortest rotation taking direction `from` to direction `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    // t is clamped to 0..1; both take the shorter way round.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear blend, t clamped to 0..1.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    // A turn of at most maxDegreesDelta from `from` toward `to`.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    // The angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    // The opposite rotation of a unit quaternion.
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    // Unit length; identity when the quaternion is too small to normalise.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

// Applies b first, then a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion rotation, Vector3 point);

}  // namespace engine
