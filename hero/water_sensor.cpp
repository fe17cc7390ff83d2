#include "hero/water_sensor.h"

#include "core/game_manager.h"

#include <string>

using namespace engine;

ENGINE_TYPE(WaterSensor, Behaviour)

void WaterSensor::Describe(TypeBuilder<WaterSensor>& t) {
    t.Field("DebugLog", &WaterSensor::DebugLog);
    t.Field("sensorCollider", &WaterSensor::sensorCollider);
}

void WaterSensor::Awake() {
    if (WaterLayerNumber == -1) WaterLayerNumber = LayerMask::NameToLayer("Water");
    waterHeight = defaultSurfaceHeight;
    if (!sensorCollider) sensorCollider = GetComponent<Collider>();
}

void WaterSensor::Start() { gameIsStarted = true; }

void WaterSensor::OnEnable() {
    if (DebugLog && Game::Managers::GameManager::ShowDebugs) Debug::Log("Сенсор воды проснулся.", this);
}

void WaterSensor::FixedUpdate() { CheckSurface(); }

void WaterSensor::Init() { CheckSurface(); }

void WaterSensor::Reset() {
    waterHeight = defaultSurfaceHeight;
    waterTriggersCount = 0;
    lastEnteredTrigger = nullptr;
    currSurfaceStatePack = {};
}

void WaterSensor::CheckSurface() { currSurfaceStatePack.InWater = waterTriggersCount > 0; }

void WaterSensor::OnTriggerEnter(Collider* other) {
    if (other->gameObject()->layer() != WaterLayerNumber || lastEnteredTrigger == other) return;
    waterHeight = other->transform()->position().y;
    ++waterTriggersCount;
    lastEnteredTrigger = other;
    if (DebugLog) Debug::Log("Вошел в триггер: " + std::to_string(waterTriggersCount) + " " + other->name(), this);
}

void WaterSensor::OnTriggerExit(Collider* other) {
    if (other->gameObject()->layer() != WaterLayerNumber) return;
    if (lastEnteredTrigger == other) lastEnteredTrigger = nullptr;
    if (waterTriggersCount > 0) --waterTriggersCount;
    if (DebugLog && Game::Managers::GameManager::ShowDebugs) Debug::Log("Вышел из триггера: " + std::to_string(waterTriggersCount), this);
}
