#include "app/powers_bot.h"

#include "app/bot_steering.h"
#include "hero/animation_controller.h"
#include "hero/player.h"
#include "hero/target_manager.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <iterator>
#include <string>

using namespace engine;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::TargetManager;

namespace app {

namespace {

using enum PowersBot::Leg;

// The most each leg may take, in seconds, by leg.
constexpr float kLongestLeg[] = {
    0,   // Start
    4,   // DragProp: aim, shot, the pull half a second later
    4,   // DragRagdoll
    15,  // ToVault
    8,   // Vault: the run, the vault, on to the rope's stand
    5,   // RopeToWall: aim, shot, take-off and flight
    10,  // Climb
    12,  // FlyUp
    10,  // RoofLine
    10,  // ToGlide
    14,  // Glide: the fall, the knock-down and the get-up
    20,  // ToTunnel
    3,   // Tunnel
    0,   // Done
};
static_assert(std::size(kLongestLeg) == static_cast<std::size_t>(Done) + 1);

// After the shot, the drag pulls its target half a second later (`dragDelay`).
constexpr float kAfterShot = 1.2f;

constexpr const char* kPointNames[] = {"Prop",     "Ragdoll", "VaultRun", "VaultWall", "RopeStand",   "RopeWall",
                                       "ClimbTop", "FlyUp",   "RoofLine", "Glide",     "TunnelStand", "TunnelWall"};

}  // namespace

void PowersBot::Apply(InputSystem& input) const {
    HoldButton(input, "Jump", buttons.jump);
    HoldButton(input, "Walk", buttons.walk);
    HoldButton(input, "Sprint", buttons.sprint);
    HoldButton(input, "ShootRope", buttons.rope);
    HoldButton(input, "Fly", buttons.fly);
}

void PowersBot::Next(double time) {
    current = static_cast<Leg>(static_cast<int>(current) + 1);
    legStart = time;
    press.Reset();
    sawDown = false;
    flung = false;
}

bool PowersBot::Shoot(InputSystem& input, Vector3 at, double elapsed) {
    const Camera* camera = Camera::main();
    const TargetManager* aiming = TargetManager::Instance();
    if (!camera || !aiming) return true;
    const Vector2 crosshair = aiming->RopeAimPosition();
    const float off = TurnRayTowards(input, camera->ScreenPointToRay({crosshair.x, crosshair.y, 0}), at);
    buttons.rope = PressOnce(off < AimedDegrees || elapsed > LongestAim, elapsed);
    return press.Pressed() && elapsed - press.At() > kAfterShot;
}

void PowersBot::Drive(InputSystem& input, double time) {
    static_assert(std::size(kPointNames) == PointCount);
    for (const char* axis : {"Horizontal", "Vertical", "Horizontal_R", "Vertical_R"}) input.SetAxis(axis, 0);
    buttons = {};
    if (!heroChoice.Ready()) {
        Apply(input);
        return;
    }
    Player* hero = BotHero();
    if (hero && !routeRead) {
        routeRead = true;
        routeOk = ReadRoutePoints("powers", RoutePath, kPointNames, points);
    }
    auto* body = hero ? hero->GetComponent<AnimationController>() : nullptr;
    if (!body || !routeOk || current == Done) {
        Apply(input);
        return;
    }
    const double elapsed = time - legStart;
    if (current != Start && elapsed > kLongestLeg[static_cast<std::size_t>(current)]) {
        Apply(input);
        Next(time);
        return;
    }
    const Vector3 at = hero->transform()->position();
    bool over = false;
    switch (current) {
        case Start:
            over = time >= StartDelay;
            break;
        case DragProp:
            over = Shoot(input, At(Point::Prop), elapsed);
            break;
        case DragRagdoll:
            over = Shoot(input, At(Point::Ragdoll), elapsed);
            break;
        case ToVault:
            over = Walk(input, At(Point::VaultRun));
            break;
        case Vault:
            // Running straight at the wall, jumping in front of it, and on beyond it.
            over = Walk(input, At(Point::RopeStand));
            buttons.jump = PressOnce(Flat(At(Point::VaultWall) - at).magnitude() < VaultJumpDistance, elapsed);
            break;
        case RopeToWall: {
            const bool shotOver = Shoot(input, At(Point::RopeWall), elapsed);
            // On the wall, or the rope's action over without it.
            over = body->IsWallClimbing() || (shotOver && !body->IsRopeFlying());
            break;
        }
        case Climb:
            if (body->IsWallClimbing()) {
                input.SetAxis("Vertical", 1);
            } else if (body->AnimOnGround() && at.y > At(Point::ClimbTop).y - 0.5f) {
                over = true;
            } else {
                // Not held by the rope: a jump at the face, which the climbing sensors take.
                Walk(input, At(Point::RopeWall));
                buttons.jump = PressOnce(Flat(At(Point::RopeWall) - at).magnitude() < ClimbJumpDistance + 0.5f, elapsed);
            }
            break;
        case FlyUp:
            buttons.fly = PressOnce(!body->IsSuperFlying, elapsed);
            over = body->IsSuperFlying && FlyTo(input, At(Point::FlyUp));
            break;
        case RoofLine:
            buttons.sprint = true;
            over = FlyTo(input, At(Point::RoofLine));
            break;
        case ToGlide:
            over = FlyTo(input, At(Point::Glide));
            break;
        case Glide: {
            // Flight off, then the fall, the glide, the hard landing and the get-up.
            buttons.fly = PressOnce(body->IsSuperFlying, elapsed);
            const bool down = hero->CurrentRagdoll() != nullptr;
            sawDown = sawDown || down;
            over = sawDown && !down;
            break;
        }
        case ToTunnel:
            buttons.walk = true;
            over = Walk(input, At(Point::TunnelStand));
            break;
        case Tunnel:
            buttons.jump = PressOnce(true, elapsed);
            // Flung at the hoarding from the jump, faster than a physics step can see: the guard's case.
            if (!flung && elapsed - press.At() > FlingDelay) {
                flung = true;
                if (auto* rigidbody = hero->GetComponent<Rigidbody>()) {
                    const Vector3 toWall = Flat(At(Point::TunnelWall) - at).normalized() * FlingSpeed;
                    rigidbody->SetVelocity({toWall.x, rigidbody->velocity().y, toWall.z});
                }
            }
            over = flung && elapsed - press.At() > 1;
            break;
        case Done:
            break;
    }
    Apply(input);
    if (over) Next(time);
}

}  // namespace app
