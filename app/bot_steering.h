// What the playing bots share: the stick that walks the hero towards a point, as seen from the
// camera, and the right stick that turns the camera onto a point.
#pragma once

#include "platform/input.h"
#include "platform/math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace app {

engine::Vector3 Flat(engine::Vector3 v);

// Sets "Horizontal" and "Vertical" so that the hero walks towards `goal` (x and z).
void StickTowards(engine::InputSystem& input, const engine::Camera& camera, engine::Vector3 from, engine::Vector3 goal);

// Sets "Horizontal_R" and "Vertical_R" so that the ray turns onto `target`; returns the angle
// left between them in degrees.
float TurnRayTowards(engine::InputSystem& input, const engine::Ray& ray, engine::Vector3 target);

void HoldButton(engine::InputSystem& input, const char* button, bool held);

}  // namespace app
