// The "powers" bot: plays the doctor, the hero with both the rope and super flight, in the "Game"
// scene through the game's controls along a fixed route of the scene's points
// "BotRoutes/Powers/<point>": it drags the lamp post beside the spawn and the ragdoll lying in the
// yard to itself with the rope, runs east across the street and vaults the course's low wall, ropes
// to the block's face and climbs it, pulls up over its top edge, switches super flight on and flies
// up and over the roof line east of the lot (sprinting), comes down to a height where it switches
// flight off, glides and lands hard enough to be knocked down, gets up, and at last is flung at the
// thin hoarding from a jump, so that the guard stops the pass through it. A leg that does not come
// to its end in time gives way to the next, so a power that fails costs only its own part of the
// route.
#pragma once

#include "app/bot_steering.h"

#include "platform/input.h"
#include "platform/math.h"

#include <array>
#include <cstddef>

namespace app {

class PowersBot final : public engine::InputDriver {
public:
    enum class Leg { Start, DragProp, DragRagdoll, ToVault, Vault, RopeToWall, Climb, FlyUp, RoofLine, ToGlide, Glide, ToTunnel, Tunnel, Done };

    static constexpr const char* RoutePath = "BotRoutes/Powers";
    static constexpr HERODATA::CHARACTER_TYPE RouteHero = HERODATA::CHARACTER_TYPE::DOCTOR;
    static constexpr float StartDelay = 1.0f;
    static constexpr float ReachedDistance = 1.0f;
    static constexpr float FlightReachedDistance = 3.0f;
    // The crosshair is on its point when its ray is this close to it, or after the longest wait.
    static constexpr float AimedDegrees = 0.5f;
    static constexpr float LongestAim = 2.0f;
    // A press of a button that acts on its press (the rope, the jump, the flight switch).
    static constexpr float Press = 0.1f;
    // The run at the low wall jumps this far in front of its face, within the vault's reach of 3.
    static constexpr float VaultJumpDistance = 1.8f;
    // The climb's jump at the block, when it was not reached on the rope.
    static constexpr float ClimbJumpDistance = 1.0f;
    // The fling at the hoarding: this long after the jump, at a speed that takes the body from
    // its stand in front of the board to beyond it within one physics step (4 units), so that
    // the body never touches the board and only the guard can stop it.
    static constexpr float FlingDelay = 0.15f;
    static constexpr float FlingSpeed = 200.0f;

    void Drive(engine::InputSystem& input, double time) override;

    Leg leg() const { return current; }

private:
    enum class Point { Prop, Ragdoll, VaultRun, VaultWall, RopeStand, RopeWall, ClimbTop, FlyUp, RoofLine, Glide, TunnelStand, TunnelWall };
    static constexpr std::size_t PointCount = 12;

    // The buttons this frame holds.
    struct Buttons {
        bool jump = false, walk = false, sprint = false, rope = false, fly = false;
    };

    void Apply(engine::InputSystem& input) const;
    void Next(double time);
    // The leg's one press, from the first time `when` holds: true while it is held.
    bool PressOnce(bool when, double elapsed) { return press.Hold(when, elapsed, Press); }
    // Each returns true when its part is done.
    bool Shoot(engine::InputSystem& input, engine::Vector3 at, double elapsed);
    bool Walk(engine::InputSystem& input, engine::Vector3 to) { return WalkHeroTowards(input, to, ReachedDistance); }
    bool FlyTo(engine::InputSystem& input, engine::Vector3 to) { return FlyHeroTowards(input, to, FlightReachedDistance); }
    engine::Vector3 At(Point point) const { return points[static_cast<std::size_t>(point)]; }

    Leg current = Leg::Start;
    double legStart = 0;
    // The route needs the rope and super flight: the doctor has both.
    BotHeroChoice heroChoice{RouteHero};
    bool routeRead = false;
    bool routeOk = false;
    Buttons buttons;
    // Per leg: the shot taken, the jump pressed or the flight switched, and when; the hero seen
    // knocked down; the fling made.
    LegPress press;
    bool sawDown = false;
    bool flung = false;
    std::array<engine::Vector3, PointCount> points{};
};

}  // namespace app
