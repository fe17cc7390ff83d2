// The skills the quester bot plays quests with, each through the game's controls: walking to a
// point over the navigation mesh, finding and taking a car of a given model or kind (pulling out
// a driver sitting in it), driving it to a point along the roads, getting out, and shooting the
// people around with the pistol one after another. Each skill is called once a frame and says
// when it is done; `Apply` then presses the frame's buttons.
#pragma once

#include "app/bot_road_route.h"
#include "app/bot_walk_path.h"
#include "input/vehicle_type.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/math.h"
#include "vehicles/vehicle_model.h"

#include <array>
#include <cstddef>
#include <span>

namespace Game::Enemy {
class BaseStatusNPC;
}
namespace Game::Vehicle {
class DrivableVehicle;
}
namespace engine {
class Button;
}

namespace app {

// The car a task wants: a model (None for any) and a kind (Any for any).
struct WantedCar {
    Game::Vehicle::VehicleList model = Game::Vehicle::VehicleList::None;
    VehicleType type = VehicleType::Any;

    bool Matches(const Game::Vehicle::DrivableVehicle& vehicle) const;
};

class QuesterMoves {
public:
    // Cars and people are looked for this far from the hero.
    static constexpr float CarSearch = 250.0f;
    static constexpr float PeopleSearch = 50.0f;
    static constexpr float WalkReached = 1.0f;
    // The pistol is fired from no farther than this, when the crosshair is this close to the chest.
    static constexpr float PistolRange = 18.0f;
    static constexpr float AimedDegrees = 2.0f;
    static constexpr float ChestHeight = 1.2f;
    // "GetInOut" is pressed and released in turns of this many seconds, as a key is tapped.
    static constexpr float TapLength = 0.1f;
    // The wheels turn by at most this many degrees at a full stick; at speed the stick is pushed at
    // most `FastSteer`, so that the car does not roll.
    static constexpr float SteerDegrees = 30.0f;
    static constexpr float FastSteer = 0.6f;
    static constexpr float FastSpeed = 30.0f;
    // km/h over the allowed speed at which it brakes, and the crawl while the way ahead is far
    // off the nose.
    static constexpr float BrakeMargin = 4.0f;
    static constexpr float TurnRoundSpeed = 10.0f;
    static constexpr float TurnRoundDegrees = 70.0f;
    // Stuck for this long under this speed (km/h), a car backs off for `BackOff` seconds.
    static constexpr float Stall = 2.0f;
    static constexpr float StalledSpeed = 2.0f;
    static constexpr float BackOff = 1.2f;

    // Once a frame, before the skills: every stick and button let go.
    void Begin(engine::InputSystem& input);
    // Presses the buttons the frame's skills asked for.
    void Apply(engine::InputSystem& input, double time) const;
    // Forgets the car and the way, for a new leg.
    void Reset();

    bool WalkTo(engine::InputSystem& input, engine::Vector3 goal, float reached, double time);
    // True once the hero drives a car the wanted one matches; it walks to the nearest and gets in.
    bool TakeCar(engine::InputSystem& input, const WantedCar& wanted, double time);
    // True once the driven car is within `reached` of `goal` (and, with `stop`, has stopped).
    bool DriveTo(engine::InputSystem& input, engine::Vector3 goal, float reached, bool stop, double time);
    // True once the hero is out of every vehicle and on its feet.
    bool GetOut();
    // Walks up to the nearest living person within `PeopleSearch` of the hero and shoots it with
    // the pistol, then the next; the police are left alone (their station is armed). With nobody
    // near, the hero walks on towards `towards`.
    void ShootPeople(engine::InputSystem& input, engine::Vector3 towards, double time);
    // Points the walk keeps clear of, by `radius`: the start triggers of quests it is not after.
    void KeepClear(std::span<const engine::Vector3> points, float radius) { walk.KeepClear(points, radius); }
    // Clicks `button` with the mouse, pressed and let go in turns of `TapLength`; false, doing
    // nothing, when it is not shown.
    bool Click(engine::InputSystem& input, const engine::Button* button, double time);

    bool Driving() const;
    // A car the wanted one matches stands within `radius` of the hero.
    bool CarWithin(const WantedCar& wanted, float radius);
    Game::Vehicle::DrivableVehicle* Car() const { return car.Get(); }
    // People shot dead by the hero, as this skill counts them.
    int Shot() const { return shot; }

private:
    static constexpr std::size_t Room = 256;

    Game::Vehicle::DrivableVehicle* NearestCar(const WantedCar& wanted, float radius);
    Game::Enemy::BaseStatusNPC* NearestPerson();
    // Taps "GetInOut" while `button` is shown and can be pressed.
    void Tap(const engine::Button* button);
    void ChooseSlot(int slot);

    struct Buttons {
        bool sprint = false, tap = false, fire = false, aim = false;
    };
    Buttons buttons;
    BotWalkPath walk;
    BotRoadRoute road;
    engine::Vector3 routeGoal;
    engine::Ref<Game::Vehicle::DrivableVehicle> car;
    engine::Ref<Game::Enemy::BaseStatusNPC> target;
    int shot = 0;
    double stalledSince = 0;
    double backUntil = 0;
    std::array<Game::Vehicle::DrivableVehicle*, Room> vehicles{};
    std::array<Game::Enemy::BaseStatusNPC*, Room> people{};
};

}  // namespace app
