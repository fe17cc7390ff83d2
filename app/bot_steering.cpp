#include "app/bot_steering.h"

#include "platform/engine.h"
#include "platform/render.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace app {

namespace {

// The camera turns by the stick as by mouse movement, fast: the stick is pushed by the error over
// this many degrees, so that the crosshair settles on its point without overshooting.
constexpr float kFullTurn = 1000;

float SignedYaw(Vector3 from, Vector3 to) {
    return std::atan2(from.x * to.z - from.z * to.x, from.x * to.x + from.z * to.z) * Mathf::Rad2Deg;
}

float Pitch(Vector3 v) { return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * Mathf::Rad2Deg; }

}  // namespace

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

void StickTowards(InputSystem& input, const Camera& camera, Vector3 from, Vector3 goal) {
    // The stick is camera-relative: the goal's direction in the camera's flat axes.
    const Vector3 dir = Flat(goal - from).normalized();
    const Vector3 forward = Flat(camera.transform()->forward()).normalized();
    const Vector3 right = Flat(camera.transform()->right()).normalized();
    input.SetAxis("Horizontal", Vector3::Dot(dir, right));
    input.SetAxis("Vertical", Vector3::Dot(dir, forward));
}

float TurnRayTowards(InputSystem& input, const Ray& ray, Vector3 target) {
    const Vector3 want = (target - ray.origin()).normalized();
    // Positive yaw turns the ray clockwise seen from above, to the right.
    const float yaw = -SignedYaw(ray.direction(), want);
    const float pitch = Pitch(want) - Pitch(ray.direction());
    input.SetAxis("Horizontal_R", std::clamp(yaw / kFullTurn, -1.0f, 1.0f));
    input.SetAxis("Vertical_R", std::clamp(pitch / kFullTurn, -1.0f, 1.0f));
    return Vector3::Angle(ray.direction(), want);
}

void HoldButton(InputSystem& input, const char* button, bool held) {
    if (held) {
        input.PressButton(button);
    } else {
        input.ReleaseButton(button);
    }
}

}  // namespace app
