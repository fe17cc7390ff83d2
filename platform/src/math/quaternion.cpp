/*
 * Builds, blends and applies rotations as quaternions, taking and giving angles in degrees. Euler
 * and LookRotation build on AngleAxis, FromToRotation and FromBasis, while the blends pass through
 * normalized() so that rounding does not pile up over repeated use. Inputs without a direction,
 * such as a zero axis, give the identity instead of a division by zero. Products apply the
 * right-hand factor first.
 */
#include "platform/math/quaternion.h"

#include "platform/math/mathf.h"

namespace engine {
namespace {

// The rotation whose basis vectors are right, up and forward (orthonormal).
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    // The trace equals 4w² - 1, so a positive one means |w| is above 0.5 and s = 4w is a good
    // divisor. The identity has trace 3, s = 4 and w = 1.
    float trace = right.x + up.y + forward.z;
    if (trace > 0.0f) {
        float s = Mathf::Sqrt(trace + 1.0f) * 2.0f;
        return {(up.z - forward.y) / s, (forward.x - right.z) / s, (right.y - up.x) / s, 0.25f * s};
    }
    // With w small, the largest diagonal entry shows which of x, y and z is largest. Solving for
    // that one first keeps the divisor s away from zero.
    if (right.x > up.y && right.x > forward.z) {
        float s = Mathf::Sqrt(1.0f + right.x - up.y - forward.z) * 2.0f;
        return {0.25f * s, (up.x + right.y) / s, (forward.x + right.z) / s, (up.z - forward.y) / s};
    }
    if (up.y > forward.z) {
        float s = Mathf::Sqrt(1.0f + up.y - right.x - forward.z) * 2.0f;
        return {(up.x + right.y) / s, 0.25f * s, (forward.y + up.z) / s, (forward.x - right.z) / s};
    }
    float s = Mathf::Sqrt(1.0f + forward.z - right.x - up.y) * 2.0f;
    return {(forward.x + right.z) / s, (forward.y + up.z) / s, 0.25f * s, (right.y - up.x) / s};
}

Quaternion Negated(Quaternion q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

float WrapDegrees360(float degrees) {
    float wrapped = Mathf::Repeat(degrees, 360.0f);
    // Keeps the result below 360 when the repeat of a tiny negative angle rounds up to 360 itself.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // A vector is turned about z first, then x, then y. eulerAngles() takes the matrix apart in
    // this same order, so the two must change together.
    return AngleAxis(y, Vector3::up) * AngleAxis(x, Vector3::right) * AngleAxis(z, Vector3::forward);
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // Rows 0 to 2 of the rotation matrix R = Ry * Rx * Rz, as far as the angles need them.
    float r02 = 2.0f * (q.x * q.z + q.w * q.y);
    float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    // In this order r12 is -sin(pitch). Rounding can push it just past 1, which the arcsine cannot
    // take.
    float sinPitch = Mathf::Clamp(-r12, -1.0f, 1.0f);
    float pitch = Mathf::Asin(sinPitch);
    float yaw;
    float roll;
    // The limit is reached about 0.08 degrees from vertical, where r02, r22, r10 and r11 all come
    // close to zero and their arctangents turn to noise.
    if (Mathf::Abs(sinPitch) < 0.999999f) {
        yaw = Mathf::Atan2(r02, r22);
        roll = Mathf::Atan2(r10, r11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis, so all of it is yaw.
        float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        float r20 = 2.0f * (q.x * q.z - q.w * q.y);
        yaw = Mathf::Atan2(-r20, r00);
        roll = 0.0f;
    }
    return {WrapDegrees360(pitch * Mathf::Rad2Deg), WrapDegrees360(yaw * Mathf::Rad2Deg),
            WrapDegrees360(roll * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    Vector3 unit = axis.normalized();
    if (unit.sqrMagnitude() == 0.0f) {
        return identity;
    }
    // A quaternion holds half the angle: 90 degrees about up gives y = w = 0.7071.
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = Mathf::Sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, Mathf::Cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) {
        return identity;
    }
    Vector3 r = Vector3::Cross(upwards, f);
    // A forward parallel to upwards, or a zero upwards, leaves no right vector, so the shortest
    // turn from the forward axis is used instead.
    if (r.sqrMagnitude() < 1e-12f) {
        return FromToRotation(Vector3::forward, f);
    }
    r.Normalize();
    // f and r are perpendicular unit vectors here, so their cross product already has length 1.
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) {
        return identity;
    }
    float cosine = Vector3::Dot(a, b);
    // Here the cross product and 1 + cosine both approach zero, so the general formula below would
    // have nothing to normalize.
    if (cosine < -0.999999f) {
        // Opposite directions: half a turn about any perpendicular axis.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        // The right axis fails when a itself lies along it; up is then perpendicular to a.
        if (axis.sqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(Vector3::up, a);
        }
        return AngleAxis(180.0f, axis);
    }
    Vector3 axis = Vector3::Cross(a, b);
    // The sum is the half-angle quaternion scaled by 2cos(half), which normalizing removes. For a
    // 90 degree turn the axis has length 1 and w is 1, and both become 0.7071.
    return Quaternion(axis.x, axis.y, axis.z, 1.0f + cosine).normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosine = Dot(a, b);
    // q and -q are the same rotation; flipping one sign makes the blend take the shorter way
    // round.
    if (cosine < 0.0f) {
        b = Negated(b);
        cosine = -cosine;
    }
    float weightA = 1.0f - t;
    float weightB = t;
    // For nearly equal rotations the sine approaches zero, so the plain linear weights stay in
    // use.
    if (cosine < 0.9995f) {
        float angle = Mathf::Acos(cosine);
        float sine = Mathf::Sin(angle);
        weightA = Mathf::Sin(weightA * angle) / sine;
        weightB = Mathf::Sin(weightB * angle) / sine;
    }
    Quaternion blend(a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB, a.z * weightA + b.z * weightB,
                     a.w * weightA + b.w * weightB);
    return blend.normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) {
        b = Negated(b);
    }
    float s = 1.0f - t;
    return Quaternion(a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t, a.w * s + b.w * t).normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    // Only the upper end is limited, so the turn stops at the target while a negative step turns
    // away from it. With 90 degrees to go and a step of 30, t is 1/3.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal. Differences below about 0.16 degrees count as
    // 0, which makes RotateTowards return its target exactly.
    float cosine = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return cosine > 0.999999f ? 0.0f : Mathf::Acos(cosine) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::normalized() const {
    float length = Mathf::Sqrt(Dot(*this, *this));
    if (length < Mathf::Epsilon) {
        return identity;
    }
    return {x / length, y / length, z / length, w / length};
}

// Multiplies by the rotation matrix written out from q. The entries hold only for a unit
// quaternion, and q is not normalized here.
Vector3 operator*(Quaternion q, Vector3 v) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {(1.0f - 2.0f * (yy + zz)) * v.x + 2.0f * (xy - wz) * v.y + 2.0f * (xz + wy) * v.z,
            2.0f * (xy + wz) * v.x + (1.0f - 2.0f * (xx + zz)) * v.y + 2.0f * (yz - wx) * v.z,
            2.0f * (xz - wy) * v.x + 2.0f * (yz + wx) * v.y + (1.0f - 2.0f * (xx + yy)) * v.z};
}

}  // namespace engine
