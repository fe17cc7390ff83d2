/*
 * Tracks which water colliders a body overlaps and derives from that set whether the body is in
 * water. Enter and exit events edit the set, but the flag turns true only in CheckSurface, which
 * runs each fixed step and on Init, so it can trail an event until the next check. The surface
 * height comes from the volume entered last.
 */
#include "hero/water_sensor.h"

#include "core/game_manager.h"

#include <algorithm>
#include <string>

using namespace engine;

ENGINE_TYPE(WaterSensor, Behaviour)

namespace {
// A body is rarely inside more than a couple of volumes at once (a lake beside the sea).
constexpr std::size_t kTypicalOverlaps = 4;
}  // namespace

void WaterSensor::Describe(TypeBuilder<WaterSensor>& t) {
    t.Field("DebugLog", &WaterSensor::DebugLog);
    t.Field("sensorCollider", &WaterSensor::sensorCollider);
}

void WaterSensor::Awake() {
    // The layer number is static: the first sensor to wake looks it up and the later ones reuse
    // it, -1 meaning not looked up yet.
    if (WaterLayerNumber == -1) WaterLayerNumber = LayerMask::NameToLayer("Water");
    waterHeight = defaultSurfaceHeight;
    if (!sensorCollider) sensorCollider = GetComponent<Collider>();
    // Room for overlapping volumes, so that entering one does not allocate.
    waterTriggers.reserve(kTypicalOverlaps);
}

void WaterSensor::Start() { gameIsStarted = true; }

void WaterSensor::OnEnable() {
    if (DebugLog && Game::Managers::GameManager::ShowDebugs) Debug::Log("Сенсор воды проснулся.", this);
}

void WaterSensor::OnDisable() {
    waterTriggers.clear();
    // Cleared here too, so that InWater does not stay true while the sensor is off. The height is
    // kept, unlike in Reset.
    currSurfaceStatePack.InWater = false;
}

void WaterSensor::FixedUpdate() { CheckSurface(); }

void WaterSensor::Init() { CheckSurface(); }

void WaterSensor::Reset() {
    waterHeight = defaultSurfaceHeight;
    waterTriggers.clear();
    currSurfaceStatePack = {};
}

void WaterSensor::CheckSurface() {
    // Dropping dead volumes has to come before the flag is taken, or a vanished volume would count
    // for one more step.
    std::erase_if(waterTriggers, [](const Ref<Collider>& volume) { return !volume || !volume->isActiveAndEnabled(); });
    currSurfaceStatePack.InWater = !waterTriggers.empty();
}

void WaterSensor::OnTriggerEnter(Collider* other) {
    if (other->gameObject()->layer() != WaterLayerNumber) return;
    // A repeated enter stops here, before the height is written, so only a newly entered volume
    // sets the surface.
    if (std::find(waterTriggers.begin(), waterTriggers.end(), Ref<Collider>(other)) != waterTriggers.end()) return;
    waterHeight = other->transform()->position().y;
    waterTriggers.emplace_back(other);
    if (DebugLog) Debug::Log("Вошел в триггер: " + std::to_string(waterTriggersCount()) + " " + other->name(), this);
}

void WaterSensor::OnTriggerExit(Collider* other) {
    if (other->gameObject()->layer() != WaterLayerNumber) return;
    // Erasing a volume that CheckSurface has already dropped does nothing.
    std::erase(waterTriggers, Ref<Collider>(other));
    if (DebugLog && Game::Managers::GameManager::ShowDebugs) Debug::Log("Вышел из триггера: " + std::to_string(waterTriggersCount()), this);
}
