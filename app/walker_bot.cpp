#include "app/walker_bot.h"

#include "hero/entity_manager.h"
#include "platform/engine.h"
#include "platform/render.h"

#include <array>

using namespace engine;

namespace app {

namespace {

using enum WalkerBot::Pace;

// Along the sidewalk at z = -159 from the hero's spawn to the garage; the ramp runs up its east
// side from the street to a landing at the south end, level with the roof.
constexpr std::array<WalkerBot::Leg, 10> kRoute = {{
    {{18, 0, -159}, Walk},
    {{-30, 0, -159}, Run},
    {{-92, 0, -159}, Sprint},
    {{-100, 0, -159}, Crouch},
    // Square in front of the ramp's foot: met from the side, its edge is a step the hero
    // clears or not by a hair, and frame rates fall either way.
    {{-107.5f, 0, -161}, Run, true},
    {{-107.5f, 0, -187.5f}, Run},
    {{-119, 0, -187.5f}, Run},
    // Off the roof's open north edge and down onto the street.
    {{-119, 0, -150}, Run},
    {{-119, 0, -159}, Walk},  // up the kerb
    {{-80, 0, -159}, Run},
}};

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

std::span<const WalkerBot::Leg> WalkerBot::Route() { return kRoute; }

void WalkerBot::Drive(InputSystem& input, double time) {
    const Transform* hero = nullptr;
    if (auto* entity = Game::Character::Extras::EntityManager::Instance().Player()) hero = entity->transform();
    const Camera* camera = Camera::main();
    const bool done = leg >= kRoute.size();
    if (!hero || !camera || time < StartDelay || done) {
        input.SetAxis("Horizontal", 0);
        input.SetAxis("Vertical", 0);
        for (const char* button : {"Walk", "Sprint", "Crouch", "Jump"}) Hold(input, button, false);
        return;
    }

    const Leg& current = kRoute[leg];
    if (legStart < 0) legStart = time;
    const Vector3 toGoal = Flat(current.to - hero->position());
    if (toGoal.magnitude() < ReachedDistance) {
        ++leg;
        legStart = -1;
        return;
    }

    // The stick is camera-relative: the goal's direction in the camera's flat axes.
    const Vector3 dir = toGoal.normalized();
    const Vector3 forward = Flat(camera->transform()->forward()).normalized();
    const Vector3 right = Flat(camera->transform()->right()).normalized();
    input.SetAxis("Horizontal", Vector3::Dot(dir, right));
    input.SetAxis("Vertical", Vector3::Dot(dir, forward));
    Hold(input, "Walk", current.pace == Walk);
    Hold(input, "Sprint", current.pace == Sprint);
    Hold(input, "Crouch", current.pace == Crouch);
    Hold(input, "Jump", current.jump && time - legStart < JumpPress);
}

void WalkerBot::Hold(InputSystem& input, const char* button, bool held) {
    if (held) {
        input.PressButton(button);
    } else {
        input.ReleaseButton(button);
    }
}

}  // namespace app
