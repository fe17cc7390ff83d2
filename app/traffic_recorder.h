// Follows the city's traffic for the run report, from what the traffic manager and the pools
// hold: the vehicles and pedestrians alive (median and peak, against the caps), those placed and
// those back in their pools, the stops at red lights, the contacts between two traffic cars'
// bodies, and the controlled cars that stood still for over `StuckSeconds`, told apart by whether
// something was in their look-ahead box, with the longest stand. Its tables have a fixed size, so
// a frame of it allocates nothing.
#pragma once

#include "platform/engine.h"
#include "platform/json_fwd.h"
#include "platform/math.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <span>

namespace Game::Traffic {
class TrafficDriver;
class TrafficManager;
}  // namespace Game::Traffic

namespace app {

class TrafficRecorder {
public:
    // A car's body as a box in the world.
    struct Box {
        engine::Vector3 center;
        std::array<engine::Vector3, 3> axes{engine::Vector3::right, engine::Vector3::up, engine::Vector3::forward};
        engine::Vector3 halfSize;
    };
    // What one traffic car shows in a frame; `driver` keys it from frame to frame.
    struct Car {
        engine::Ref<engine::GameObject> driver;
        bool controlled = true;
        // Something is in the look-ahead box; at a red light, the light's obstacle is.
        bool blocked = false;
        bool atRedLight = false;
        // Units per second.
        float speed = 0;
        Box body;
    };
    // Vehicles or pedestrians alive, frame by frame once the traffic has started.
    class Alive {
    public:
        void Add(int count);
        int Median() const;
        int peak = 0;

    private:
        // Frames by count; more than any cap.
        std::array<std::uint32_t, 64> frames{};
        std::uint64_t total = 0;
    };

    // Below this a car stands.
    static constexpr float StillSpeed = 0.5f;
    // A controlled car standing longer is stuck.
    static constexpr float StuckSeconds = 10;
    // A stuck car's way counts as clear once nothing has been in its look-ahead box for this
    // long: a queue's cars start a moment after the car ahead has gone.
    static constexpr float ClearGrace = 2;
    // Bodies this close touch: the physics' own contact margin.
    static constexpr float ContactMargin = 0.04f;
    // More traffic cars than the caps allow at once.
    static constexpr std::size_t Room = 32;

    TrafficRecorder() = default;
    TrafficRecorder(const TrafficRecorder&) = delete;
    TrafficRecorder& operator=(const TrafficRecorder&) = delete;

    // Looks for the scene's traffic manager, once per scene the run goes through; a scene without
    // one records nothing.
    void Attach();
    // Once per frame, with the frame's game seconds.
    void Sample(float dt);
    // Whether the run met a scene with traffic.
    bool attached() const { return seen; }
    engine::Json ToJson() const;

    // One frame of the cars in use; a car missing from the list has left the traffic.
    void Follow(std::span<const Car> cars, float dt);
    static bool Touching(const Box& a, const Box& b, float margin);

    Alive vehiclesAlive;
    Alive pedestriansAlive;
    int vehicleCap = 0;
    int pedestrianCap = 0;
    int vehiclesSpawned = 0;
    int vehiclesReturned = 0;
    int pedestriansSpawned = 0;
    int pedestriansReturned = 0;
    int redLightStops = 0;
    int collisions = 0;
    // Controlled cars that stood still for over `StuckSeconds`, apart by whether their way was
    // clear while they stood stuck: a car stuck with its way clear is a fault.
    int stuckWayClear = 0;
    int stuckWayBlocked = 0;
    float longestStuckSeconds = 0;

private:
    struct Followed {
        engine::Ref<engine::GameObject> driver;
        float stillFor = 0;
        // Seconds of this stand with nothing in the look-ahead box.
        float clearFor = 0;
        bool stuck = false;
        bool stuckWayClear = false;
        bool stoppedAtRed = false;
        bool seenThisFrame = false;
    };

    std::size_t SlotOf(const Car& car);
    void Forget(std::size_t slot);
    bool ReadCar(Game::Traffic::TrafficDriver& driver, Car& car) const;

    bool seen = false;
    engine::Ref<Game::Traffic::TrafficManager> manager;
    std::array<Followed, Room> followed{};
    // The slot each car of this frame's list is followed in.
    std::array<std::size_t, Room> slotOfCar{};
    // Pairs of slots whose bodies touch.
    std::array<std::bitset<Room>, Room> touching{};
    std::array<Game::Traffic::TrafficDriver*, Room> inUse{};
    std::array<Car, Room> cars{};
};

}  // namespace app
