/*
 * Plays a driving route as a chain of legs: take a parked car, ram it into a wall until it burns
 * or is wrecked, get out, move clear, wait for its end, then take a car that has a driver. Each
 * call of Drive clears the input, runs the current leg and moves on when that leg is over or
 * overdue. Ram and Back instead alternate until they jump to GetOut. Legs write the sticks
 * directly but only note sprint and tap in members, so every way out of Drive goes through Apply.
 */
#include "app/driver_bot.h"

#include "app/bot_steering.h"
#include "hero/player.h"
#include "hero/player_interactions_manager.h"
#include "platform/ui.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_status.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

using namespace engine;
using Game::Character::PlayerInteractionsManager;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::VehicleStatus;

namespace app {

namespace {

using enum DriverBot::Leg;

// The most each leg may take, in seconds, by leg; a run at the wall and a back-off take turns
// until the car burns.
constexpr float kLongestLeg[] = {
    0,    // Start
    40,   // ToCar
    15,   // GetIn
    30,   // RunUp
    6,    // Ram
    5,    // Back
    15,   // GetOut
    15,   // Away
    40,   // Explode
    40,   // ToDriver
    15,   // PullOut
    0,    // Done
};
// The table is indexed by leg, so a leg added to the enum without a limit fails to compile.
static_assert(std::size(kLongestLeg) == static_cast<std::size_t>(Done) + 1);

constexpr const char* kPointNames[] = {"RunUp", "Wall", "Safe"};
constexpr float kKmhPerMs = 3.6f;

}  // namespace

void DriverBot::Apply(InputSystem& input, double time) const {
    HoldButton(input, "Sprint", sprint);
    // While a tap is wanted the button goes down for one TapLength and up for the next, so a press
    // that had no effect is followed by a fresh one.
    HoldButton(input, "GetInOut", tap && std::fmod(time, 2 * TapLength) < TapLength);
}

void DriverBot::Next(double time) {
    // Relies on the enum's order. Drive returns early at Done, so this never steps past it.
    current = static_cast<Leg>(static_cast<int>(current) + 1);
    legStart = time;
}

void DriverBot::Tap(const Button* button) {
    // Only notes the wish; a button that is missing, hidden or not interactable leaves an earlier
    // one standing.
    tap = tap || (button && button->gameObject()->activeInHierarchy() && button->IsInteractable());
}

DrivableVehicle* DriverBot::Nearest(bool withDriver) { return NearestParkedCar(inUse, withDriver, SearchRadius); }

bool DriverBot::TakeCar(InputSystem& input, DrivableVehicle& vehicle) {
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    const auto* hero = BotHero();
    if (!interactions || !hero) return false;
    // Sitting in some other car does not count as success.
    if (interactions->inVehicle) return interactions->LastDrivableVehicle.Get() == &vehicle;
    // On its way to the door the hero walks by itself.
    if (hero->MoveToCar) return false;
    if (interactions->LastDrivableVehicle.Get() == &vehicle) {
        Tap(interactions->GetInVehicleButton.Get());
        // Returning before the walk leaves the sticks at zero, so the hero stands still while
        // tapping.
        if (tap) return false;
    }
    sprint = true;
    WalkHeroTowards(input, vehicle.transform()->position(), WalkReached);
    return false;
}

bool DriverBot::DriveTo(InputSystem& input, Vector3 to, float speed, float reached) {
    DrivableVehicle* driven = car.Get();
    // Without a car the drive counts as finished, so the leg does not wait for one.
    if (!driven) return true;
    const Transform* body = driven->transform();
    const Vector3 way = Flat(to - body->position());
    if (way.magnitude() < reached) return true;
    const float now = driven->Speed();
    // At speed the steering is limited to MaxSteer; a slow car may use the full lock.
    const float steer = std::abs(now) > TurnSpeed + BrakeMargin ? MaxSteer : 1.0f;
    input.SetAxis("Horizontal", std::clamp(TurnAngle(Flat(body->forward()), way) / SteerDegrees, -steer, steer));
    // Well over the speed it brakes (the throttle against the roll), so that it turns slowly.
    input.SetAxis("Vertical", now < speed ? 1.0f : (now > speed + BrakeMargin ? -1.0f : 0.0f));
    return false;
}

float DriverBot::RamSpeed() const {
    DrivableVehicle* driven = car.Get();
    const VehicleStatus* status = driven ? driven->GetVehicleStatus() : nullptr;
    if (!status) return RamTopSpeed;
    // A crash takes DamagePerSpeed for each m/s of its speed into the wall, once over SpeedForImpact.
    const float spare = status->Health.Current - RamLeaves * status->Health.Max;
    // One m/s above the impact threshold, so that even a car with little or no health to spare
    // still hits hard enough to take damage.
    const float hardEnough = (driven->SpeedForImpact + 1) * kKmhPerMs;
    return std::clamp(spare / driven->DamagePerSpeed * kKmhPerMs, hardEnough, RamTopSpeed);
}

// True means this call has set the throttle to reverse and the caller must leave it alone. A speed
// of at least StalledSpeed restarts the clock; RamStall seconds without one start a reverse of
// BackOff seconds.
bool DriverBot::Unstick(InputSystem& input, double time) {
    DrivableVehicle* driven = car.Get();
    if (!driven) return false;
    if (time < backUntil) {
        input.SetAxis("Vertical", -1);
        return true;
    }
    if (std::abs(driven->Speed()) >= StalledSpeed) stalledSince = time;
    if (time - stalledSince < RamStall) return false;
    stalledSince = time;
    backUntil = time + BackOff;
    input.SetAxis("Vertical", -1);
    return true;
}

void DriverBot::Drive(InputSystem& input, double time) {
    static_assert(std::size(kPointNames) == PointCount);
    for (const char* axis : {"Horizontal", "Vertical", "Horizontal_R", "Vertical_R"}) input.SetAxis(axis, 0);
    sprint = false;
    tap = false;
    const auto* hero = BotHero();
    if (hero && !routeRead) {
        // Set before reading, so a missing route point is logged once and the bot then stays idle.
        routeRead = true;
        routeOk = ReadRoutePoints("driver", RoutePath, kPointNames, points);
    }
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    if (!hero || !routeOk || !interactions || current == Done) {
        Apply(input, time);
        return;
    }
    const double elapsed = time - legStart;
    // Start is exempt because its limit of 0 would end it before StartDelay.
    const bool overdue = current != Start && elapsed > kLongestLeg[static_cast<std::size_t>(current)];
    DrivableVehicle* driven = car.Get();
    const VehicleStatus* status = driven ? driven->GetVehicleStatus() : nullptr;
    bool over = false;
    switch (current) {
        case Start:
            over = time >= StartDelay;
            if (over) car = Nearest(false);
            break;
        case ToCar:
        case ToDriver:
            // The search repeats each frame until a car turns up, also when Start found none.
            if (!driven) car = driven = Nearest(current == ToDriver);
            over = driven && TakeCar(input, *driven);
            break;
        case GetIn:
        case PullOut:
            over = interactions->IsDrivingAVehicle();
            break;
        case RunUp: {
            const Vector3 to = At(Point::RunUp);
            const Vector3 way = driven ? Flat(to - driven->transform()->position()) : Vector3();
            const bool turning = driven && (way.magnitude() < 3 * PointReached ||
                                            std::abs(TurnAngle(Flat(driven->transform()->forward()), way)) > TurnDegrees);
            // The order matters: DriveTo must not run while Unstick reverses, or it would
            // overwrite the throttle.
            over = !Unstick(input, time) && DriveTo(input, to, turning ? TurnSpeed : CruiseSpeed, PointReached);
            break;
        }
        case Ram:
        case Back: {
            // A hard hit may blow the car up before it burns.
            if (!driven || (status && (status->Burned() || status->IsDead()))) {
                // Set directly, since Next would lead from Ram to Back.
                current = GetOut;
                legStart = time;
                Apply(input, time);
                return;
            }
            const float fromWall = driven ? Flat(At(Point::Wall) - driven->transform()->position()).magnitude() : 0;
            bool turn = overdue;
            if (current == Ram) {
                // The car starts a ram slowly after backing, so its speed is judged only once
                // RamStall has passed.
                const bool stalled = elapsed > RamStall && driven && std::abs(driven->Speed()) < StalledSpeed;
                // DriveTo stands first because `||` would skip its steering if a condition before
                // it were true.
                turn = DriveTo(input, At(Point::Wall), RamSpeed(), RamReached) || stalled || turn;
            } else {
                // Backwards towards the run-up, the nose turned away from it: a car backing
                // askew from the wall drifts off the street.
                const Vector3 away = Flat(driven->transform()->position() - At(Point::RunUp));
                // The sign is opposite to DriveTo's, as a reversing car swings its nose the other
                // way.
                input.SetAxis("Horizontal", std::clamp(-TurnAngle(Flat(driven->transform()->forward()), away) / SteerDegrees, -1.0f, 1.0f));
                input.SetAxis("Vertical", -1);
                turn = fromWall > BackDistance || turn;
            }
            if (turn) {
                current = current == Ram ? Back : Ram;
                legStart = time;
            }
            Apply(input, time);
            return;
        }
        case GetOut:
            if (interactions->inVehicle) {
                Tap(interactions->GetOutVehicleButton.Get());
            } else {
                // Out of the vehicle is not enough: the leg waits until the hero no longer hangs
                // under another transform.
                over = !hero->transform()->parent();
            }
            break;
        case Away:
            sprint = true;
            over = WalkHeroTowards(input, At(Point::Safe), WalkReached);
            break;
        case Explode:
            over = !driven || !driven->gameObject()->activeInHierarchy() || (status && status->IsDead());
            // Cleared so that ToDriver searches for a new car rather than returning to this one.
            if (over) car = nullptr;
            break;
        case Done:
            break;
    }
    Apply(input, time);
    // An overdue leg moves on like a finished one, so a failed step delays the run but does not
    // halt it.
    if (over || overdue) Next(time);
}

}  // namespace app
