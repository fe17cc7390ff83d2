// The "driver" bot: plays the hero of the "Game" scene through the game's controls. It walks to
// the nearest parked car with nobody in it and, once the get-in button offers that car, presses
// "GetInOut" (the G key, which clicks the shown button); it turns the car round and drives along
// the street to the climbing block, crashes into its face again and again until the car burns, gets
// out the same way, walks off to watch the car explode, then walks to the nearest car with a
// living driver in it and takes it, pulling the driver out. The cars are found where they stand,
// among the vehicles in use; its places are the scene's route points.
#pragma once

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/math.h"

#include <array>
#include <cstddef>

namespace Game::Vehicle {
class DrivableVehicle;
}
namespace engine {
class Button;
}

namespace app {

class DriverBot final : public engine::InputDriver {
public:
    enum class Leg { Start, ToCar, GetIn, RunUp, Ram, Back, GetOut, Away, Explode, ToDriver, PullOut, Done };

    static constexpr const char* RoutePath = "BotRoutes/Driver";
    static constexpr float StartDelay = 1.0f;
    // Cars are looked for this far from the hero.
    static constexpr float SearchRadius = 200.0f;
    // A route point is passed this close, so that the turn towards the wall begins early.
    static constexpr float PointReached = 7.0f;
    static constexpr float WalkReached = 1.0f;
    // km/h: along a street, and while the way ahead is more than TurnDegrees off the car's nose or
    // within three times PointReached of the point, where it turns.
    static constexpr float CruiseSpeed = 50.0f;
    static constexpr float TurnSpeed = 12.0f;
    static constexpr float TurnDegrees = 20.0f;
    static constexpr float BrakeMargin = 5.0f;
    // The car's wheels turn by at most this many degrees at a full stick.
    static constexpr float SteerDegrees = 30.0f;
    // Faster than TurnSpeed and its margin the stick is pushed at most this far: a full lock at
    // speed rolls the car onto two wheels. Slower, the full lock turns it round within the street.
    static constexpr float MaxSteer = 0.6f;
    // The car backs this far from the wall before each run at it, in metres.
    static constexpr float BackDistance = 25.0f;
    // A run at the wall aims to leave the car this fraction of its health, where it burns but
    // has not blown up with the hero in it: as fast as the damage allows, at most RamTopSpeed
    // km/h, and fast enough to do damage at all.
    static constexpr float RamLeaves = 0.15f;
    static constexpr float RamTopSpeed = 55.0f;
    // A run at the wall is over once the car is this close to it or as slow as this (km/h) after
    // RamStall seconds.
    static constexpr float RamReached = 3.0f;
    static constexpr float StalledSpeed = 3.0f;
    static constexpr float RamStall = 1.5f;
    static constexpr float BackOff = 1.0f;
    // "GetInOut" is pressed and released in turns of this many seconds, as a key is tapped.
    static constexpr float TapLength = 0.1f;

    void Drive(engine::InputSystem& input, double time) override;

    Leg leg() const { return current; }

private:
    enum class Point { RunUp, Wall, Safe };
    static constexpr std::size_t PointCount = 3;
    static constexpr std::size_t Room = 128;

    engine::Vector3 At(Point point) const { return points[static_cast<std::size_t>(point)]; }
    void Apply(engine::InputSystem& input, double time) const;
    void Next(double time);
    // The nearest vehicle in use, within the search radius, that the hero can get into: with a
    // living driver in it or with nobody.
    Game::Vehicle::DrivableVehicle* Nearest(bool withDriver);
    // Walks to `car` and presses the get-in button once it offers that car; true once the hero
    // is in it.
    bool TakeCar(engine::InputSystem& input, Game::Vehicle::DrivableVehicle& car);
    // Steers the driven car towards `to` at up to `speed` km/h; true once it is within `reached`.
    bool DriveTo(engine::InputSystem& input, engine::Vector3 to, float speed, float reached);
    // The speed of the next run at the wall, in km/h.
    float RamSpeed() const;
    // A car stalled for RamStall seconds on the way backs off for BackOff seconds; true while it
    // does.
    bool Unstick(engine::InputSystem& input, double time);
    // Taps "GetInOut" while `button` is shown and can be pressed.
    void Tap(const engine::Button* button);

    Leg current = Leg::Start;
    double legStart = 0;
    bool routeRead = false;
    bool routeOk = false;
    bool sprint = false;
    bool tap = false;
    double stalledSince = 0;
    double backUntil = 0;
    std::array<engine::Vector3, PointCount> points{};
    std::array<Game::Vehicle::DrivableVehicle*, Room> inUse{};
    engine::Ref<Game::Vehicle::DrivableVehicle> car;
};

}  // namespace app
