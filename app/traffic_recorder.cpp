/*
 * Samples the city's traffic once per frame and keeps running totals for the report. Attach finds
 * the manager; Sample copies its counters, reads the cars in use into a fixed array and hands them
 * to Follow. Follow gives each car a slot that lasts from frame to frame, times how long it
 * stands, frees the slots of cars that are missing, then compares the bodies pair by pair. Slot
 * numbers index both the followed cars and the contact bits, so the two must be cleared together.
 */
#include "app/traffic_recorder.h"

#include "core/pool_manager.h"
#include "platform/json.h"
#include "platform/physics.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/traffic_driver.h"
#include "vehicles/traffic_manager.h"
#include "vehicles/vehicle_status.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using Game::GlobalComponent::PoolManager;
using Game::Traffic::TrafficDriver;
using Game::Traffic::TrafficManager;

namespace app {

namespace {

// One past the last slot, marking a car that found no room in the table.
constexpr std::size_t kNone = TrafficRecorder::Room;

// The body box of a vehicle: the collider of its damage component.
bool BodyOf(Game::Vehicle::DrivableVehicle& vehicle, TrafficRecorder::Box& box) {
    Game::Vehicle::VehicleStatus* status = vehicle.GetVehicleStatus();
    const BoxCollider* collider = status ? status->GetComponent<BoxCollider>() : nullptr;
    if (!collider) return false;
    const Transform* at = collider->transform();
    const Vector3 scale = at->lossyScale();
    const Vector3 size = collider->size();
    box.center = at->TransformPoint(collider->center());
    box.axes = {at->right(), at->up(), at->forward()};
    // Absolute values, since a mirrored axis has a negative scale and a negative half size would
    // shrink the reach summed in Touching. Size 2 at scale -1.5 gives 1.5.
    box.halfSize = Vector3(std::abs(size.x * scale.x), std::abs(size.y * scale.y), std::abs(size.z * scale.z)) * 0.5f;
    return true;
}

float Along(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

}  // namespace

void TrafficRecorder::Alive::Add(int count) {
    // Counts above 63 share the last bucket, while the peak keeps the real number: 70 adds to
    // bucket 63 and can still set a peak of 70.
    const auto index = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(frames.size()) - 1));
    ++frames[index];
    ++total;
    peak = std::max(peak, count);
}

int TrafficRecorder::Alive::Median() const {
    // The count at the middle of the frames in order, as the report's other medians take it.
    std::uint64_t below = 0;
    for (std::size_t count = 0; count < frames.size(); ++count) {
        below += frames[count];
        // With one frame each at 1, 2, 3 and 4 alive, the running sum first exceeds 2 at count 3,
        // which is the median returned.
        if (below > total / 2) return static_cast<int>(count);
    }
    // Reached only before the first Add.
    return 0;
}

bool TrafficRecorder::Touching(const Box& a, const Box& b, float margin) {
    // Separating axes: the three faces of each box and the nine crossings of their edges.
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The cosine between two unit axes; the table expresses b's directions in a's frame.
            r[i][j] = Vector3::Dot(a.axes[static_cast<std::size_t>(i)], b.axes[static_cast<std::size_t>(j)]);
            // Parallel edges cross into a zero axis: the epsilon keeps it from passing as separating.
            absR[i][j] = std::abs(r[i][j]) + 1e-5f;
        }
    }
    const Vector3 d = b.center - a.center;
    float t[3];
    for (int i = 0; i < 3; ++i) t[i] = Vector3::Dot(d, a.axes[static_cast<std::size_t>(i)]);
    auto ha = [&](int i) { return Along(a.halfSize, i); };
    auto hb = [&](int j) { return Along(b.halfSize, j); };
    for (int i = 0; i < 3; ++i) {
        const float rb = hb(0) * absR[i][0] + hb(1) * absR[i][1] + hb(2) * absR[i][2];
        // The boxes are apart when their centers lie further apart on this axis than both reaches
        // plus the margin. Two aligned boxes of half size 1 with a margin of 0.04 still touch at
        // 2.03 and are apart at 2.05.
        if (std::abs(t[i]) > ha(i) + rb + margin) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha(0) * absR[0][j] + ha(1) * absR[1][j] + ha(2) * absR[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + hb(j) + margin) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The crossed axis is perpendicular to edge i of a and edge j of b, so those two half
            // sizes add nothing to the reach.
            const float ra = ha(i1) * absR[i2][j] + ha(i2) * absR[i1][j];
            const float rb = hb(j1) * absR[i][j2] + hb(j2) * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb + margin) return false;
        }
    }
    return true;
}

void TrafficRecorder::Attach() {
    TrafficManager* found = TrafficManager::TryInstance();
    // An earlier scene's manager and the seen flag are left as they were.
    if (!found) return;
    seen = true;
    manager = found;
}

bool TrafficRecorder::ReadCar(TrafficDriver& driver, Car& car) const {
    Game::Vehicle::DrivableVehicle* vehicle = driver.Vehicle();
    if (!vehicle || !BodyOf(*vehicle, car.body)) return false;
    const Rigidbody* body = vehicle->MainRigidbody();
    // Every field of the car is written from here on, because the array entry still holds a car of
    // an earlier frame.
    car.driver = driver.gameObject();
    car.controlled = driver.IsControlled;
    car.blocked = driver.RoadBlocked();
    car.atRedLight = driver.AtRedLight();
    car.speed = body ? body->velocity().magnitude() : std::abs(driver.Speed());
    return true;
}

void TrafficRecorder::Sample(float dt) {
    const TrafficManager* traffic = manager.Get();
    // Frames before the traffic wakes are left out, so they don't pull the medians down.
    if (!traffic || !traffic->Awaked()) return;
    vehiclesAlive.Add(traffic->CurrentVehicleCount());
    pedestriansAlive.Add(traffic->CurrentPedestrianCount());
    // Overwritten rather than added up: the report shows the values of the last sampled frame.
    vehicleCap = traffic->MaxCountVehicles;
    pedestrianCap = traffic->MaxCountPedestrians;
    vehiclesSpawned = traffic->VehiclesSpawned();
    vehiclesReturned = traffic->VehiclesReturned();
    pedestriansSpawned = traffic->PedestriansSpawned();
    pedestriansReturned = traffic->PedestriansReturned();

    std::size_t count = 0;
    if (const PoolManager* pools = PoolManager::TryInstance()) {
        const int drivers = pools->GetItemInUse<TrafficDriver>(std::span(inUse));
        for (TrafficDriver* driver : std::span(inUse).first(static_cast<std::size_t>(drivers))) {
            // When a driver can't be read the index stays, and the next one takes the same entry.
            if (ReadCar(*driver, cars[count])) ++count;
        }
    }
    // Also called with an empty list, which is what releases the slots of the last cars.
    Follow(std::span(cars).first(count), dt);
}

std::size_t TrafficRecorder::SlotOf(const Car& car) {
    std::size_t free = kNone;
    // The whole table is searched before a free slot is taken: a car followed in slot 3 must be
    // found there even when slot 1 is free.
    for (std::size_t i = 0; i < followed.size(); ++i) {
        if (followed[i].driver && followed[i].driver == car.driver) return i;
        if (!followed[i].driver && free == kNone) free = i;
    }
    if (free != kNone) {
        // The sweep in Follow passes over slots with an empty driver, so timers or contacts left
        // in one are cleared here before a new car inherits them.
        Forget(free);
        followed[free].driver = car.driver;
    }
    return free;
}

void TrafficRecorder::Forget(std::size_t slot) {
    followed[slot] = Followed{};
    touching[slot].reset();
    // Contacts are stored both ways, so the column goes along with the row.
    for (auto& row : touching) row.reset(slot);
}

void TrafficRecorder::Follow(std::span<const Car> list, float dt) {
    for (Followed& car : followed) car.seenThisFrame = false;
    for (std::size_t i = 0; i < list.size() && i < slotOfCar.size(); ++i) {
        const Car& car = list[i];
        const std::size_t slot = SlotOf(car);
        slotOfCar[i] = slot;
        if (slot == kNone) continue;
        Followed& state = followed[slot];
        state.seenThisFrame = true;
        // Moving ends the stand, so the next stop can count again as a red light stop and as
        // stuck.
        if (car.speed >= StillSpeed) {
            state.stillFor = 0;
            state.clearFor = 0;
            state.stuck = false;
            state.stuckWayClear = false;
            state.stoppedAtRed = false;
            continue;
        }
        state.stillFor += dt;
        state.clearFor = car.blocked ? 0 : state.clearFor + dt;
        // Counted once per stand, and before the check below, so cars that aren't controlled count
        // too.
        if (car.atRedLight && !state.stoppedAtRed) {
            state.stoppedAtRed = true;
            ++redLightStops;
        }
        // The timers above keep running for such a car, and that time counts if it becomes
        // controlled during the same stand.
        if (!car.controlled) continue;
        longestStuckSeconds = std::max(longestStuckSeconds, state.stillFor);
        if (state.stillFor <= StuckSeconds) continue;
        // If the obstacle leaves at second 9, the car counts as blocked just after second 10 and
        // moves to the clear count just after second 11.
        const bool wayClear = state.clearFor > ClearGrace;
        if (!state.stuck) {
            state.stuck = true;
            state.stuckWayClear = wayClear;
            ++(wayClear ? stuckWayClear : stuckWayBlocked);
        } else if (wayClear && !state.stuckWayClear) {
            // What held it went away, and it still stands.
            state.stuckWayClear = true;
            // Moving the stand from one count to the other keeps their sum equal to the number of
            // stuck stands.
            --stuckWayBlocked;
            ++stuckWayClear;
        }
    }
    // Cars gone from the traffic (back in their pool, or no longer driven) are forgotten.
    for (std::size_t slot = 0; slot < followed.size(); ++slot) {
        if (followed[slot].driver && !followed[slot].seenThisFrame) Forget(slot);
    }
    // A pair counts once when its bodies come into contact, and again only after they parted.
    const std::size_t count = std::min(list.size(), slotOfCar.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t a = slotOfCar[i];
        if (a == kNone) continue;
        // Starting after i visits each pair once and never tests a car against itself.
        for (std::size_t j = i + 1; j < count; ++j) {
            const std::size_t b = slotOfCar[j];
            if (b == kNone) continue;
            const bool now = Touching(list[i].body, list[j].body, ContactMargin);
            // Reads the previous frame's contact, so it must come before the bits are set.
            if (now && !touching[a].test(b)) ++collisions;
            touching[a].set(b, now);
            // Set both ways because the list order may change, and the pair may be looked up from
            // the other side next frame.
            touching[b].set(a, now);
        }
    }
}

Json TrafficRecorder::ToJson() const {
    auto alive = [](const Alive& counts, int cap, int spawned, int returned) {
        return Json{{"alive", Json{{"median", counts.Median()}, {"peak", counts.peak}}},
                    {"cap", cap},
                    {"spawned", spawned},
                    {"returned", returned}};
    };
    return Json{{"vehicles", alive(vehiclesAlive, vehicleCap, vehiclesSpawned, vehiclesReturned)},
                {"pedestrians", alive(pedestriansAlive, pedestrianCap, pedestriansSpawned, pedestriansReturned)},
                {"redLightStops", redLightStops},
                {"collisions", collisions},
                {"stuck", Json{{"overSeconds", StuckSeconds},
                               {"wayClear", stuckWayClear},
                               {"wayBlocked", stuckWayBlocked},
                               {"longestSeconds", longestStuckSeconds}}}};
}

}  // namespace app
