/*
 * Stateless helpers for camera angles, ranges and frustum corners. ToSpherical and ToCartesian
 * undo each other for unit vectors, as the two range functions do for values inside a non-empty
 * range. GetNearPlanePoints builds each corner by meeting three frustum planes in
 * Intersection3Planes.
 */
#include "camera/math.h"

#include "platform/render.h"

#include <cmath>

using namespace engine;

// The length of dir is lost: (1, 1, 0) gives rotX = pi/2 and rotZ = pi/4, and ToCartesian returns
// a unit vector.
void Math::ToSpherical(Vector3 dir, float& rotX, float& rotZ) {
    rotX = Mathf::Atan2(dir.x, dir.z);
    rotZ = Mathf::Atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z));
}

void Math::ToCartesian(float rotX, float rotZ, Vector3& dir) {
    const float c = std::cos(rotZ);
    dir = {c * std::sin(rotX), std::sin(rotZ), c * std::cos(rotX)};
}

Vector3 Math::VectorXZ(Vector3 v) { return Vector3(v.x, 0.0f, v.z).normalized(); }

void Math::CorrectRotationUp(Quaternion& rotation) {
    rotation = Quaternion::LookRotation(rotation * Vector3::forward, Vector3::up);
}

float Math::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                       float deltaTime) {
    return Mathf::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

// x to the power n, for x >= 0 only: the logarithm of a negative x is NaN.
float Math::ExpN(float x, float n) { return std::exp(n * std::log(x)); }

float Math::NormalizeValueInRange(float a, float min, float max) {
    // Written as a negation so that NaN bounds are caught along with empty and reversed ranges,
    // before the division.
    if (!(max > min)) return 1.0f;
    return (Mathf::Clamp(a, min, max) - min) / (max - min);
}

float Math::DeNormalizeValueInRange(float a, float min, float max) {
    return min + (max - min) * Mathf::Clamp01(a);
}

bool Math::IsInRange(float a, float min, float max) { return min <= a && a <= max; }

void Math::ToPIRange(float& angle) {
    constexpr float pi = Mathf::PI;
    // An angle of 4 becomes about -2.283; exactly pi or -pi stays as it is.
    if (angle < -pi) angle += 2.0f * pi;
    if (angle > pi) angle -= 2.0f * pi;
}

float Math::Sqr(float x) { return x * x; }

float Math::ConvergeToValue(float target, float val, float timeRel, float speedPerSec) {
    // The step must not be negative, or the value moves away from target. From 0 toward 1, 0.1 * 5
    // gives 0.5.
    const float step = timeRel * speedPerSec;
    if (val > target) return Mathf::Max(val - step, target);
    return Mathf::Min(val + step, target);
}

void Math::GetNearPlanePoints(const Camera& camera, Vector3 corners[4]) {
    Plane planes[6];
    camera.CalculateFrustumPlanes(planes);
    // The corners depend on this order of the planes; the sixth is not used.
    const Plane& left = planes[0];
    const Plane& right = planes[1];
    const Plane& bottom = planes[2];
    const Plane& top = planes[3];
    const Plane& nearPlane = planes[4];
    corners[0] = Intersection3Planes(nearPlane, right, bottom);
    corners[1] = Intersection3Planes(nearPlane, right, top);
    corners[2] = Intersection3Planes(nearPlane, left, top);
    corners[3] = Intersection3Planes(nearPlane, left, bottom);
}

// Solves normal . x + distance = 0 for all three planes. Normals along x, y, z with distances -1,
// -2, -3 meet at (1, 2, 3). The normals must be linearly independent, otherwise the divisor is 0.
Vector3 Math::Intersection3Planes(const Plane& p0, const Plane& p1, const Plane& p2) {
    const Vector3 u = p0.normal();
    const Vector3 v = p1.normal();
    const Vector3 w = p2.normal();
    const Vector3 vw = Vector3::Cross(v, w);
    const Vector3 wu = Vector3::Cross(w, u);
    const Vector3 uv = Vector3::Cross(u, v);
    return (vw * -p0.distance() - wu * p1.distance() - uv * p2.distance()) / Vector3::Dot(u, vw);
}
