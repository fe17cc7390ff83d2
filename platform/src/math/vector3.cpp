/*
 * Geometry on 3D vectors: indexing, blending, stepping, projection, angles and smoothed following.
 * Operations that need a direction test for very short input first and fall back to zero, to a
 * linear blend or to the input's own value. SmoothDamp keeps no state here: the caller holds the
 * velocity and passes it back on each step.
 */
#include "platform/math/vector3.h"

#include "platform/math/mathf.h"
#include "platform/src/math/smooth_damp.h"

#include <stdexcept>
#include <string>

namespace engine {

float Vector3::operator[](int index) const {
    return const_cast<Vector3&>(*this)[index];
}

float& Vector3::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw std::out_of_range("Vector3 index " + std::to_string(index));
    }
}

Vector3 Vector3::normalized() const {
    float length = magnitude();
    return length > kEpsilon ? *this / length : zero;
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float lengthA = a.magnitude();
    float lengthB = b.magnitude();
    // Without two directions there is no angle to turn through, so the blend is linear.
    if (lengthA <= kEpsilon || lengthB <= kEpsilon) {
        return LerpUnclamped(a, b, t);
    }
    Vector3 from = a / lengthA;
    Vector3 to = b / lengthB;
    float cosine = Mathf::Clamp(Dot(from, to), -1.0f, 1.0f);
    Vector3 direction;
    // Nearly equal directions leave across too short to normalize reliably, and a linear blend is
    // as good at this angle.
    if (cosine > 0.9995f) {
        direction = LerpUnclamped(from, to, t).normalized();
    } else {
        // The unit vector perpendicular to `from` in the plane of the turn; for opposite
        // directions any perpendicular serves, preferring a turn about the vertical.
        Vector3 across = to - from * cosine;
        if (cosine < -0.9995f) {
            Vector3 axis = Cross(from, up);
            if (axis.sqrMagnitude() < kEpsilon) {
                axis = Cross(from, right);
            }
            across = Cross(axis.normalized(), from);
        }
        float angle = Mathf::Acos(cosine) * t;
        direction = from * Mathf::Cos(angle) + across.normalized() * Mathf::Sin(angle);
    }
    // Length is blended apart from direction: halfway between lengths 1 and 3 the result has
    // length 2.
    return direction * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 toTarget = target - current;
    float sqrDistance = toTarget.sqrMagnitude();
    // Squaring would hide the sign of a negative step, so the sign is tested first; such a step
    // moves away from the target. The zero test also guards the division below.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / Mathf::Sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    if (vector.sqrMagnitude() > maxLength * maxLength) {
        return vector.normalized() * maxLength;
    }
    return vector;
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    float sqrLength = Dot(onNormal, onNormal);
    if (sqrLength < Mathf::Epsilon) {
        return zero;
    }
    // Dividing by the squared length means onNormal need not be a unit vector.
    return onNormal * (Dot(vector, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    return vector - Project(vector, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    // inNormal must have length 1. With normal (0, 1, 0), direction (1, -1, 0) becomes (1, 1, 0).
    return inDirection - inNormal * (2.0f * Dot(inNormal, inDirection));
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Rounding can carry the quotient just outside [-1, 1], where the arccosine has no value.
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return Mathf::Acos(cosine) * Mathf::Rad2Deg;
}

// Follows the target like a critically damped spring. velocity is both input and output, so the
// same variable must be passed on each step.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    // A floor on the time keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = SmoothDampDecay(omega, deltaTime);
    // Limiting the lag limits the speed: maxSpeed 10 with smoothTime 0.5 lets the spring see at
    // most 5 units.
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector3 clampedTarget = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;
    // A positive product means the step went past the real target, so it stops there and drops its
    // velocity instead of swinging back.
    if (Dot(target - current, output - target) > 0.0f) {
        velocity = zero;
        return target;
    }
    return output;
}

}  // namespace engine
