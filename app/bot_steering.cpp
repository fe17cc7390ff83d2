/*
 * Turns world positions into stick and button input, and finds what the bots steer for: the hero,
 * parked cars and named route points. The walk and the flight read the hero and the camera afresh,
 * set the axes and report arrival, so a caller repeats them until they return true. Nothing is
 * remembered between those calls; only LegPress and BotHeroChoice carry state from one call to the
 * next.
 */
#include "app/bot_steering.h"

#include "core/pool_manager.h"
#include "hero/entity_manager.h"
#include "hero/player.h"
#include "hero/player_controller.h"
#include "hero/player_manager.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/dummy_driver.h"
#include "vehicles/traffic_driver.h"
#include "vehicles/vehicle_status.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

namespace app {

namespace {

// The camera turns by the stick as by mouse movement, fast: the stick is pushed by the error over
// this many degrees, so that the crosshair settles on its point without overshooting.
constexpr float kFullTurn = 1000;

// Degrees above the horizontal, negative below it. Using the flat length as the second argument
// keeps a vertical vector defined: (0, 1, 0) gives 90.
float Pitch(Vector3 v) { return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * Mathf::Rad2Deg; }

}  // namespace

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// The cross and dot products share the vectors' lengths as a factor, so neither needs to be
// normalized. From (0, 0, 1) to (1, 0, 0) the cross term is -1 and the dot 0, which gives +90, a
// right turn.
float TurnAngle(Vector3 from, Vector3 to) {
    return -std::atan2(from.x * to.z - from.z * to.x, from.x * to.x + from.z * to.z) * Mathf::Rad2Deg;
}

void StickTowards(InputSystem& input, const Camera& camera, Vector3 from, Vector3 goal) {
    // The stick is camera-relative: the goal's direction in the camera's flat axes.
    const Vector3 dir = Flat(goal - from).normalized();
    // Normalized after flattening, because a camera tilted down has a short flat forward and would
    // weaken the vertical push.
    const Vector3 forward = Flat(camera.transform()->forward()).normalized();
    const Vector3 right = Flat(camera.transform()->right()).normalized();
    input.SetAxis("Horizontal", Vector3::Dot(dir, right));
    input.SetAxis("Vertical", Vector3::Dot(dir, forward));
}

float TurnRayTowards(InputSystem& input, const Ray& ray, Vector3 target) {
    const Vector3 want = (target - ray.origin()).normalized();
    // Positive yaw turns the ray clockwise seen from above, to the right.
    const float yaw = TurnAngle(ray.direction(), want);
    const float pitch = Pitch(want) - Pitch(ray.direction());
    // A target 90 degrees to the right pushes the stick by 0.09.
    input.SetAxis("Horizontal_R", std::clamp(yaw / kFullTurn, -1.0f, 1.0f));
    input.SetAxis("Vertical_R", std::clamp(pitch / kFullTurn, -1.0f, 1.0f));
    // Measured from the ray as passed in, before the sticks set here have turned anything.
    return Vector3::Angle(ray.direction(), want);
}

void HoldButton(InputSystem& input, const char* button, bool held) {
    if (held) {
        input.PressButton(button);
    } else {
        input.ReleaseButton(button);
    }
}

bool ReadRoutePoints(const char* bot, const char* routePath, std::span<const char* const> names, std::span<Vector3> out) {
    // Stops at the shorter of the two spans. When a point is missing, the entries of `out` before
    // it are already written.
    for (std::size_t i = 0; i < names.size() && i < out.size(); ++i) {
        const std::string path = std::string(routePath) + "/" + names[i];
        const GameObject* found = GameObject::Find(path);
        if (!found) {
            Debug::LogError(std::string(bot) + " bot: the scene has no route point " + path);
            return false;
        }
        out[i] = found->transform()->position();
    }
    return true;
}

Game::Character::CharacterController::Player* BotHero() {
    auto* entity = Game::Character::Extras::EntityManager::Instance().Player();
    return entity ? entity->GetComponent<Game::Character::CharacterController::Player>() : nullptr;
}

Game::Vehicle::DrivableVehicle* NearestParkedCar(std::span<Game::Vehicle::DrivableVehicle*> room, bool withDriver, float radius) {
    using Game::Vehicle::DrivableVehicle;
    auto* pools = Game::GlobalComponent::PoolManager::TryInstance();
    const auto* hero = BotHero();
    if (!pools || !hero) return nullptr;
    const Vector3 from = hero->transform()->position();
    const int count = pools->GetItemInUse<DrivableVehicle>(room);
    DrivableVehicle* best = nullptr;
    // Starting from the radius lets one comparison both limit the range and pick the nearest; a
    // car at exactly `radius` is refused.
    float bestDistance = radius;
    for (DrivableVehicle* vehicle : room.first(static_cast<std::size_t>(count))) {
        const Game::Vehicle::VehicleStatus* status = vehicle->GetVehicleStatus();
        if (!vehicle->gameObject()->activeInHierarchy() || (status && status->IsDead())) continue;
        // Cars the traffic drives are on the move.
        if (vehicle->GetVehicleType() != VehicleType::Car || vehicle->GetComponentInChildren<Game::Traffic::TrafficDriver>(true)) continue;
        const Game::Vehicle::DummyDriver* driver = vehicle->DummyDriver.Get();
        // A dead driver counts as nobody: the left side is then false, so the car matches a search
        // with `withDriver` false.
        if ((driver && driver->HaveDriver() && !driver->DriverDead) != withDriver) continue;
        const float distance = Flat(vehicle->transform()->position() - from).magnitude();
        if (distance < bestDistance) {
            best = vehicle;
            bestDistance = distance;
        }
    }
    return best;
}

bool WalkHeroTowards(InputSystem& input, Vector3 to, float reached) {
    const Camera* camera = Camera::main();
    const auto* hero = BotHero();
    if (!camera || !hero) return true;
    const Vector3 from = hero->transform()->position();
    if (Flat(to - from).magnitude() < reached) return true;
    StickTowards(input, *camera, from, to);
    return false;
}

bool FlyHeroTowards(InputSystem& input, Vector3 to, float reached) {
    const Camera* camera = Camera::main();
    const auto* hero = BotHero();
    if (!camera || !hero) return true;
    if (Vector3::Distance(hero->transform()->position(), to) < reached) return true;
    TurnRayTowards(input, Ray(camera->transform()->position(), camera->transform()->forward()), to);
    // Full forward is held while the camera is still turning, so the hero curves onto the point
    // instead of stopping to aim.
    input.SetAxis("Vertical", 1);
    return false;
}

// `when` matters only until the first press; after that time alone decides, and a later true
// starts nothing until Reset. Pressed at 2.0 with a length of 0.5, it returns true up to, but not
// at, 2.5.
bool LegPress::Hold(bool when, double elapsed, double length) {
    if (!pressed && when) {
        pressed = true;
        at = elapsed;
    }
    return pressed && elapsed - at < length;
}

bool BotHeroChoice::Ready() {
    if (chosen) return true;
    auto* heroes = Game::Character::CharacterController::PlayerManager::Instance();
    // Stored before the scene starts, the route's hero is the one its start switch puts in play.
    if (!heroes) {
        engine::Prefs::SetInt(Game::Character::CharacterController::PlayerManager::PlayerIndexKey, static_cast<int>(type));
        return false;
    }
    auto* hero = BotHero();
    // Waits while the manager still reports the original player, so that the change below does not
    // run ahead of the scene's start switch.
    if (heroes->IsOriginalPlayer() || !hero) return false;
    // A scene that started before the choice was stored plays another hero.
    const auto* skills = hero->GetComponent<PlayerController>();
    if (!skills || skills->characterTYpe != type) heroes->ChangeCharacter(type);
    chosen = true;
    // False even when no change was needed; the next call is the first to answer true, and a
    // caller then looks up the hero again after any switch.
    return false;
}

}  // namespace app
