/*
 * Turns the quester bot's wishes into stick, button and mouse input, one frame at a time. `Begin`
 * clears the sticks and the wanted buttons, the skills then set what they need, and `Apply` passes
 * the buttons on, so the three must run in that order. What lasts between frames is the chosen
 * car, the chosen person, the planned road and the stall times; they let a skill carry on where it
 * was instead of choosing anew each frame.
 */
#include "app/quester_moves.h"

#include "app/bot_steering.h"
#include "combat/base_status_npc.h"
#include "combat/weapon_controller.h"
#include "core/pool_manager.h"
#include "hero/faction.h"
#include "hero/player.h"
#include "hero/player_interactions_manager.h"
#include "hero/target_manager.h"
#include "platform/ui.h"
#include "quests/vehicle_match.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/dummy_driver.h"
#include "vehicles/traffic_driver.h"
#include "vehicles/vehicle_status.h"

#include <algorithm>
#include <cmath>
#include <span>

using namespace engine;
using Game::Character::PlayerInteractionsManager;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::TargetManager;
using Game::Enemy::BaseStatusNPC;
using Game::GlobalComponent::PoolManager;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::VehicleList;
using Game::Vehicle::VehicleSpecific;

namespace app {

namespace {

// The hero's slot of the pistol.
constexpr int kPistol = 2;

}  // namespace

bool WantedCar::Matches(const DrivableVehicle& vehicle) const {
    return Game::GlobalComponent::Qwest::VehicleMatches(model, type, &vehicle);
}

void QuesterMoves::Begin(InputSystem& input) {
    for (const char* axis : {"Horizontal", "Vertical", "Horizontal_R", "Vertical_R"}) input.SetAxis(axis, 0);
    buttons = {};
}

void QuesterMoves::Apply(InputSystem& input, double time) const {
    HoldButton(input, "Sprint", buttons.sprint);
    // With a `TapLength` of 0.1 the cycle lasts 0.2 seconds: at time 1.05 the remainder is 0.05
    // and the button is down, at 1.15 it is 0.15 and the button is up.
    HoldButton(input, "GetInOut", buttons.tap && std::fmod(time, 2 * TapLength) < TapLength);
    HoldButton(input, "Fire", buttons.fire);
    HoldButton(input, "Aim", buttons.aim);
}

// The count of people shot and the stall times are kept.
void QuesterMoves::Reset() {
    car = nullptr;
    target = nullptr;
    road.Clear();
}

void QuesterMoves::Tap(const Button* button) {
    // Adds to the frame's wish and does not withdraw it: a hidden button leaves an earlier tap
    // standing.
    buttons.tap = buttons.tap || (button && button->gameObject()->activeInHierarchy() && button->IsInteractable());
}

bool QuesterMoves::Click(InputSystem& input, const Button* button, double time) {
    if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) return false;
    const auto* rect = button->GetComponent<RectTransform>();
    if (!rect) return false;
    // The pointer moves before the press, so that the press lands on the button.
    input.MouseMoveEvent(rect->screenRect().center());
    const bool down = std::fmod(time, 2 * TapLength) < TapLength;
    // An event is sent just when the state has to change, which gives one press and one release
    // per cycle instead of one event a frame.
    if (down != input.GetMouseButton(0)) input.MouseButtonEvent(0, down);
    return true;
}

bool QuesterMoves::Driving() const {
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    return interactions && interactions->IsDrivingAVehicle();
}

bool QuesterMoves::WalkTo(InputSystem& input, Vector3 goal, float reached, double time) {
    buttons.sprint = true;
    return walk.Walk(input, goal, reached, time);
}

bool QuesterMoves::CarWithin(const WantedCar& wanted, float radius) { return NearestCar(wanted, radius) != nullptr; }

// The pool writes its vehicles into the member array, which serves as scratch space: its pointers
// count for this call alone, and the next call writes over them.
DrivableVehicle* QuesterMoves::NearestCar(const WantedCar& wanted, float radius) {
    auto* pools = PoolManager::TryInstance();
    const auto* hero = BotHero();
    if (!pools || !hero) return nullptr;
    const Vector3 from = hero->transform()->position();
    const int count = pools->GetItemInUse<DrivableVehicle>(vehicles);
    DrivableVehicle* best = nullptr;
    // Starting from the radius makes it the limit as well: a car exactly that far away is not
    // taken.
    float bestDistance = radius;
    for (DrivableVehicle* vehicle : std::span(vehicles).first(static_cast<std::size_t>(count))) {
        const auto* status = vehicle->GetVehicleStatus();
        if (!vehicle->gameObject()->activeInHierarchy() || (status && status->IsDead()) || !wanted.Matches(*vehicle)) continue;
        // A car the traffic drives is on the move; a parked one waits, with or without its driver.
        if (vehicle->GetComponentInChildren<Game::Traffic::TrafficDriver>(true)) continue;
        const float distance = Flat(vehicle->transform()->position() - from).magnitude();
        if (distance < bestDistance) {
            best = vehicle;
            bestDistance = distance;
        }
    }
    return best;
}

// Called each frame until it returns true, which happens just when the hero is driving a fitting
// car. Otherwise it does the next thing needed: leave a wrong car, choose one, walk to it or tap
// to get in.
bool QuesterMoves::TakeCar(InputSystem& input, const WantedCar& wanted, double time) {
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    const auto* hero = BotHero();
    if (!interactions || !hero) return false;
    if (interactions->inVehicle) {
        DrivableVehicle* in = interactions->LastDrivableVehicle.Get();
        if (in && wanted.Matches(*in)) {
            // Any fitting car the hero sits in becomes the chosen one, even if it was walking to
            // another.
            car = in;
            return interactions->IsDrivingAVehicle();
        }
        // The wrong car: out first.
        Tap(interactions->GetOutVehicleButton.Get());
        return false;
    }
    DrivableVehicle* wantedCar = car.Get();
    const auto* status = wantedCar ? wantedCar->GetVehicleStatus() : nullptr;
    // The choice is kept while the car is still there, intact and wanted. Choosing the nearest
    // anew each frame could send the hero back and forth between two cars.
    if (!wantedCar || !wantedCar->gameObject()->activeInHierarchy() || (status && status->IsDead()) || !wanted.Matches(*wantedCar)) {
        car = wantedCar = NearestCar(wanted, CarSearch);
    }
    if (!wantedCar) return false;
    // On its way to the door the hero walks by itself.
    if (hero->MoveToCar) return false;
    // The interactions must point at this very car before the button is tapped, or the hero could
    // get into a neighbour. While the button is not shown no tap is set, and the walk goes on.
    if (interactions->LastDrivableVehicle.Get() == wantedCar) {
        Tap(interactions->GetInVehicleButton.Get());
        if (buttons.tap) return false;
    }
    WalkTo(input, wantedCar->transform()->position(), WalkReached, time);
    return false;
}

bool QuesterMoves::DriveTo(InputSystem& input, Vector3 goal, float reached, bool stop, double time) {
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    DrivableVehicle* driven = interactions && interactions->IsDrivingAVehicle() ? interactions->LastDrivableVehicle.Get() : nullptr;
    if (!driven) return false;
    const Transform* body = driven->transform();
    const Vector3 position = body->position();
    const float speed = driven->Speed();
    // With `reached` at 0 this cannot hold, as no distance is below 0: such a drive goes through
    // the point and does not report an end.
    if (Flat(goal - position).magnitude() < reached) {
        if (!stop || std::abs(speed) < StalledSpeed) return true;
        // There: the brakes, not another turn round the point.
        input.SetAxis("Vertical", speed > 0 ? -1.0f : 1.0f);
        return false;
    }
    // A goal that shifts by up to 1 keeps the planned road; a larger move plans again from where
    // the car is now.
    if (!road.Planned() || Flat(goal - routeGoal).magnitude() > 1) {
        routeGoal = goal;
        if (!road.Plan(position, goal)) return false;
    }
    // A car held up by something it ran into backs off a little, then goes on.
    if (time < backUntil) {
        input.SetAxis("Vertical", -1);
        return false;
    }
    // `stalledSince` follows the clock while the car moves. If it last moved at 10.0, it starts
    // backing just after 12.0 and goes on until about 13.2. The stall time restarts at 12.0 too,
    // so a car still standing then gets until about 14.0 before it backs again.
    if (std::abs(speed) >= StalledSpeed) stalledSince = time;
    if (time - stalledSince > Stall) {
        stalledSince = time;
        backUntil = time + BackOff;
        return false;
    }
    const BotRoadRoute::Steer way = road.Follow(position, stop);
    const float turn = TurnAngle(Flat(body->forward()), Flat(way.target - position));
    float allowed = way.speed;
    if (std::abs(turn) > TurnRoundDegrees) allowed = std::min(allowed, TurnRoundSpeed);
    const float limit = std::abs(speed) > FastSpeed ? FastSteer : 1.0f;
    // A target 15 degrees off gives half a stick. At 45 degrees the 1.5 is cut to 1, or to 0.6
    // above 30 km/h.
    input.SetAxis("Horizontal", std::clamp(turn / SteerDegrees, -limit, limit));
    // The gap between throttle and brake keeps the car from switching between them: with 40
    // allowed it speeds up at 39, rolls at 42 and brakes at 45.
    input.SetAxis("Vertical", speed < allowed ? 1.0f : (speed > allowed + BrakeMargin ? -1.0f : 0.0f));
    return false;
}

bool QuesterMoves::GetOut() {
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    const auto* hero = BotHero();
    if (!interactions || !hero) return true;
    // Done on each call, so a later drive plans from where it begins and does not follow an old
    // road.
    road.Clear();
    if (interactions->inVehicle) {
        Tap(interactions->GetOutVehicleButton.Get());
        return false;
    }
    // A hero whose transform still has a parent is not yet free, even though it no longer counts
    // as in a vehicle.
    return !hero->transform()->parent();
}

BaseStatusNPC* QuesterMoves::NearestPerson() {
    auto* pools = PoolManager::TryInstance();
    const auto* hero = BotHero();
    if (!pools || !hero) return nullptr;
    const Vector3 from = hero->transform()->position();
    const int count = pools->GetItemInUse<BaseStatusNPC>(std::span(people));
    BaseStatusNPC* best = nullptr;
    float bestDistance = PeopleSearch;
    for (BaseStatusNPC* npc : std::span(people).first(static_cast<std::size_t>(count))) {
        // A knocked-down person's own object waits switched off while its ragdoll lies.
        if (npc->IsDead() || !npc->gameObject()->activeInHierarchy() || npc->Faction == Faction::Police) continue;
        const float distance = Flat(npc->transform()->position() - from).magnitude();
        if (distance < bestDistance) {
            best = npc;
            bestDistance = distance;
        }
    }
    return best;
}

void QuesterMoves::ChooseSlot(int wanted) {
    auto* hero = BotHero();
    auto* weapons = hero ? hero->GetComponent<Game::Weapons::WeaponController>() : nullptr;
    if (!weapons || weapons->CurrentSlotIndex() == wanted) return;
    weapons->ChooseSlot(wanted);
}

// The same person stays the target from frame to frame, so the aim can settle, until it dies or
// its object is switched off.
void QuesterMoves::ShootPeople(InputSystem& input, Vector3 towards, double time) {
    const auto* hero = BotHero();
    const TargetManager* aiming = TargetManager::Instance();
    if (!hero || !aiming) return;
    ChooseSlot(kPistol);
    BaseStatusNPC* held = target.Get();
    if (held && (held->IsDead() || !held->gameObject()->activeInHierarchy())) {
        // Counted once: `target` is replaced just below, by the next person or by null. One who is
        // merely switched off is dropped without counting.
        if (held->IsDead()) ++shot;
        held = nullptr;
    }
    if (!held) target = held = NearestPerson();
    if (!held) {
        WalkTo(input, towards, WalkReached, time);
        return;
    }
    const Vector3 at = held->transform()->position();
    if (Flat(at - hero->transform()->position()).magnitude() > PistolRange) {
        // Walks on to 9, not just to the 18 at which firing is allowed, so a person moving off a
        // little stays in range.
        WalkTo(input, at, PistolRange / 2, time);
        return;
    }
    buttons.aim = true;
    buttons.fire = TurnRayTowards(input, aiming->GetCameraScreenPointToRay(), at + Vector3(0, ChestHeight, 0)) < AimedDegrees;
}

}  // namespace app
