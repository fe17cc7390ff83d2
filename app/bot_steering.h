// What the playing bots share: the route points they read by name, the stick that walks the
// hero towards a point, as seen from the camera, the right stick that turns the camera onto a
// point, the flight along the camera's look, a leg's one press of a button, and the hero a route
// needs.
#pragma once

#include "hero/herodata.h"
#include "platform/input.h"
#include "platform/math.h"

#include <span>

namespace Game::Character::CharacterController {
class Player;
}
namespace Game::Vehicle {
class DrivableVehicle;
}

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace app {

engine::Vector3 Flat(engine::Vector3 v);

// The flat angle from `from` to `to` in degrees, positive clockwise seen from above (to the right).
float TurnAngle(engine::Vector3 from, engine::Vector3 to);

// Sets "Horizontal" and "Vertical" so that the hero walks towards `goal` (x and z).
void StickTowards(engine::InputSystem& input, const engine::Camera& camera, engine::Vector3 from, engine::Vector3 goal);

// Sets "Horizontal_R" and "Vertical_R" so that the ray turns onto `target`; returns the angle
// left between them in degrees.
float TurnRayTowards(engine::InputSystem& input, const engine::Ray& ray, engine::Vector3 target);

void HoldButton(engine::InputSystem& input, const char* button, bool held);

// The points `names` under `routePath`, in order; false, with "<bot> bot: the scene has no route
// point <path>" logged, when the scene lacks one.
bool ReadRoutePoints(const char* bot, const char* routePath, std::span<const char* const> names, std::span<engine::Vector3> out);

// The scene's hero, or none.
Game::Character::CharacterController::Player* BotHero();

// The nearest car in use within `radius` of the hero that is parked (the traffic drives none of
// it), not wrecked, and has a living driver in it or nobody; `room` holds the cars in use while
// it looks.
Game::Vehicle::DrivableVehicle* NearestParkedCar(std::span<Game::Vehicle::DrivableVehicle*> room, bool withDriver, float radius);

// Each is true once the hero is within `reached` of `to` (flat for the walk), or when there is
// no hero or camera; until then it sets the sticks. In flight the hero goes where the camera looks.
bool WalkHeroTowards(engine::InputSystem& input, engine::Vector3 to, float reached);
bool FlyHeroTowards(engine::InputSystem& input, engine::Vector3 to, float reached);

// A leg's one press of a button: held for `length` seconds from the first time `when` holds.
class LegPress {
public:
    bool Hold(bool when, double elapsed, double length);
    void Reset() { pressed = false; }
    bool Pressed() const { return pressed; }
    double At() const { return at; }

private:
    bool pressed = false;
    double at = 0;
};

// Puts the hero a route needs in play: stored as the player's hero before the scene starts, or
// switched in once the scene's own start switch is done.
class BotHeroChoice {
public:
    explicit BotHeroChoice(HERODATA::CHARACTER_TYPE wanted) : type(wanted) {}
    // False until the chosen hero stands in the scene (the frame of its switch included).
    bool Ready();

private:
    HERODATA::CHARACTER_TYPE type;
    bool chosen = false;
};

}  // namespace app
