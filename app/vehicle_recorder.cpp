/*
 * Polls the hero's vehicle once a frame and turns what it sees into entries and running totals,
 * which ToJson writes out. Sample compares the vehicle held now with `current` and calls GetOut
 * and GetIn on a change; distance, speed and steering are then measured from frame to frame.
 * Damage and destruction come in through listeners on the vehicle's status: the damage listener
 * lasts for one ride, the death listener outlives it. Attach has to find a manager before Sample
 * records anything.
 */
#include "app/vehicle_recorder.h"

#include "hero/damage_type.h"
#include "hero/player_interactions_manager.h"
#include "input/controls.h"
#include "platform/json.h"
#include "vehicles/car_controller.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_status.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace engine;
using Game::Character::PlayerInteractionsManager;
using Game::Character::CharacterController::DamageType;
using Game::Character::CharacterController::HitEntity;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::VehicleList;
using Game::Vehicle::VehicleSpecific;
using Game::Vehicle::VehicleStatus;

namespace app {

namespace {

// By the model's number.
constexpr const char* kModelNames[] = {
    "None",      "F80Guard", "Pregunta",   "Alpine",   "SteelSnake", "ZBird",        "Arancione", "SkyRay",
    "Cervo",     "Bike",     "MamasCar",   "Jeep",     "Van",        "Universal",    "Ambulance", "Police",
    "Helicopter", "MotoCrosser", "ShadowFighter", "RateSpacer", "Avalanche", "Longcarr", "Hammster", "Taxi",
    "Bigfoot",   "Spider",   "Steam",      "Skull",    "NimbusOver9K", "HoneyBadger", "Tesla",    "MisterSmall",
};
// Ties the table's length to the number of MisterSmall, so a name left out or added stops the
// build; the order of the names is not checked.
static_assert(std::size(kModelNames) == static_cast<std::size_t>(VehicleList::MisterSmall) + 1);

const char* ModelName(VehicleList model) {
    // A negative value wraps to a huge index here, so one bound check covers both ends.
    const auto index = static_cast<std::size_t>(model);
    return index < std::size(kModelNames) ? kModelNames[index] : "None";
}

VehicleList ModelOf(const DrivableVehicle& vehicle) {
    const VehicleSpecific* specific =
        vehicle.VehicleSpecificPrefab ? vehicle.VehicleSpecificPrefab->GetComponent<VehicleSpecific>() : nullptr;
    return specific ? specific->Name : VehicleList::None;
}

}  // namespace

// The listeners capture this recorder, so they have to be gone before it is.
VehicleRecorder::~VehicleRecorder() {
    if (VehicleStatus* status = currentStatus.Get()) status->DamageEvent.Unsubscribe(damageToken);
    for (const Watched& vehicle : watched) {
        if (VehicleStatus* status = vehicle.status.Get()) status->DiedEvent.Unsubscribe(vehicle.died);
    }
}

void VehicleRecorder::Attach() {
    PlayerInteractionsManager* found = PlayerInteractionsManager::Instance();
    if (!found) return;
    seen = true;
    manager = found;
}

void VehicleRecorder::Sample() {
    const PlayerInteractionsManager* interactions = manager.Get();
    if (!interactions) {
        // Losing the manager during a ride closes the ride, so its entry still gets a leaving
        // time.
        if (current) GetOut();
        return;
    }
    DrivableVehicle* in = interactions->inVehicle ? interactions->LastDrivableVehicle.Get() : nullptr;
    if (in != current.Get()) {
        if (current) GetOut();
        // The hero takes the seat of a living driver only by pulling the driver out.
        if (in) GetIn(*in, interactions->forceEnter);
    }
    if (!in) return;
    const Vector3 position = in->transform()->position();
    // The slide onto the seat and the door animation move the hero, not the vehicle under it.
    if (in->Controller()) {
        distance += Vector3::Distance(position, lastPosition);
        topSpeed = std::max(topSpeed, std::abs(in->Speed()));
        CountSteering(Controls::GetAxis(Game::Vehicle::CarController::SteerAxeName));
    }
    // Kept up to date even without a controller, so that movement made meanwhile is not added to
    // the distance once there is one.
    lastPosition = position;
}

void VehicleRecorder::CountSteering(float steer) {
    if (std::abs(steer) <= SteerDeadZone) return;
    const int side = steer < 0 ? -1 : 1;
    if (steerSide != 0 && side != steerSide) ++steeringChanges;
    steerSide = side;
}

void VehicleRecorder::GetIn(DrivableVehicle& vehicle, bool pulledDriverOut) {
    current = &vehicle;
    steerSide = 0;
    // Distance starts from this vehicle's own place; otherwise the gap from the previous vehicle
    // would count as driven.
    lastPosition = vehicle.transform()->position();
    if (pulledDriverOut) ++driversPulledOut;
    if (entryCount < entryList.size()) entryList[entryCount++] = Entry{ModelOf(vehicle), Time::time()};
    VehicleStatus* status = vehicle.GetVehicleStatus();
    if (!status) return;
    currentStatus = status;
    damageToken = status->DamageEvent.Subscribe([this, status](float damage, HitEntity*) {
        damageTaken += damage;
        if (status->LastDamageType == DamageType::Collision) ++collisions;
    });
    Watch(*status);
}

void VehicleRecorder::GetOut() {
    // The sign test matters once the list is full: a 65th ride has no entry, and its end would
    // otherwise overwrite the leaving time of the 64th.
    if (entryCount > 0 && entryList[entryCount - 1].left < 0) entryList[entryCount - 1].left = Time::time();
    if (VehicleStatus* status = currentStatus.Get()) status->DamageEvent.Unsubscribe(damageToken);
    current = nullptr;
    currentStatus = nullptr;
}

void VehicleRecorder::Watch(VehicleStatus& status) {
    // The same vehicle again: its pool may have cleared the old listener when it took it back out.
    auto slot = std::find_if(watched.begin(), watched.end(), [&](const Watched& w) { return w.status.Get() == &status; });
    if (slot == watched.end()) slot = std::find_if(watched.begin(), watched.end(), [](const Watched& w) { return !w.status; });
    // With every slot holding a live status, the vehicle goes unwatched and its destruction is not
    // counted.
    if (slot == watched.end()) return;
    // Without this, a vehicle entered twice could count two wrecks for one destruction.
    if (slot->status) status.DiedEvent.Unsubscribe(slot->died);
    slot->status = &status;
    // The listener can keep this pointer because `watched` is a fixed array inside a recorder that
    // cannot be copied.
    Watched* held = &*slot;
    slot->died = status.DiedEvent.Subscribe([this, held] {
        ++wrecks;
        if (VehicleStatus* dead = held->status.Get()) dead->DiedEvent.Unsubscribe(held->died);
        held->status = nullptr;
    });
}

Json VehicleRecorder::ToJson() const {
    Json list = Json::array();
    for (const Entry& entry : entries()) {
        list.push_back(Json{{"model", ModelName(entry.model)},
                            {"entered", entry.entered},
                            {"left", entry.left < 0 ? Json() : Json(entry.left)}});
    }
    return Json{{"entries", list},
                {"distance", distance},
                {"topSpeed", topSpeed},
                {"steeringChanges", steeringChanges},
                {"collisions", collisions},
                {"damageTaken", damageTaken},
                {"wrecks", wrecks},
                {"driversPulledOut", driversPulledOut}};
}

}  // namespace app
