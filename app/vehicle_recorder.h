// Follows the hero's driving for the run report, from what the player-interactions manager holds:
// each time the hero got into a vehicle (the model, when it got in and when it got out), the
// distance driven, the top speed, the turns of the steering from one side to the other, the crashes and the damage the vehicle took while the hero was
// in it, the vehicles the hero had been in that were destroyed, and the drivers pulled out of
// their seats. Its lists have a fixed size, so a frame of it allocates nothing.
#pragma once

#include "platform/engine.h"
#include "platform/json_fwd.h"
#include "platform/math.h"
#include "vehicles/vehicle_model.h"

#include <array>
#include <cstddef>
#include <span>

namespace Game::Character {
class PlayerInteractionsManager;
}
namespace Game::Vehicle {
class DrivableVehicle;
class VehicleStatus;
}  // namespace Game::Vehicle

namespace app {

class VehicleRecorder {
public:
    struct Entry {
        Game::Vehicle::VehicleList model = Game::Vehicle::VehicleList::None;
        // Game seconds; `left` is negative while the hero is still inside.
        float entered = 0;
        float left = -1;
    };

    VehicleRecorder() = default;
    VehicleRecorder(const VehicleRecorder&) = delete;
    VehicleRecorder& operator=(const VehicleRecorder&) = delete;
    ~VehicleRecorder();

    // Looks for the scene's player-interactions manager, once per scene the run goes through; a
    // scene without one records nothing.
    void Attach();
    // Once per frame.
    void Sample();
    // Whether the run met a scene where the hero can drive.
    bool attached() const { return seen; }
    engine::Json ToJson() const;

    std::span<const Entry> entries() const { return std::span(entryList).first(entryCount); }
    // Metres the vehicles moved while the hero drove them.
    float distance = 0;
    // km/h, forwards or backwards.
    float topSpeed = 0;
    // Times the steering went over from one side to the other while the hero drove; a steer
    // within `SteerDeadZone` of straight keeps the side it had.
    int steeringChanges = 0;
    static constexpr float SteerDeadZone = 0.05f;
    // Crashes hard enough to damage the vehicle the hero was in.
    int collisions = 0;
    float damageTaken = 0;
    // Vehicles the hero had been in that were destroyed, then or later.
    int wrecks = 0;
    int driversPulledOut = 0;

    // More than a run gets into; later entries are counted in the totals only.
    static constexpr std::size_t Room = 64;

private:
    // A vehicle the hero has been in: its destruction is a wreck.
    struct Watched {
        engine::Ref<Game::Vehicle::VehicleStatus> status;
        engine::EventToken died = 0;
    };

    void GetIn(Game::Vehicle::DrivableVehicle& vehicle, bool pulledDriverOut);
    void GetOut();
    void CountSteering(float steer);
    void Watch(Game::Vehicle::VehicleStatus& status);

    bool seen = false;
    engine::Ref<Game::Character::PlayerInteractionsManager> manager;
    engine::Ref<Game::Vehicle::DrivableVehicle> current;
    engine::Ref<Game::Vehicle::VehicleStatus> currentStatus;
    engine::EventToken damageToken = 0;
    engine::Vector3 lastPosition;
    // -1 left, 1 right, 0 not yet steered in this vehicle.
    int steerSide = 0;

    std::array<Entry, Room> entryList{};
    std::size_t entryCount = 0;
    std::array<Watched, Room> watched{};
};

}  // namespace app
