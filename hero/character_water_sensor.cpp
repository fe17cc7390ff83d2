/*
 * Runs the base sensor on every physics step and a slower drowning check on top of it. Awake has
 * to come first, because it builds the timer that FixedUpdate uses.
 */
#include "hero/character_water_sensor.h"

#include "hero/hit_entity.h"

using namespace engine;

void CharacterWaterSensor::Awake() {
    WaterSensor::Awake();
    slowUpdateProc.emplace([this] { SlowUpdate(); }, slowUpdateTime);
}

void CharacterWaterSensor::FixedUpdate() {
    WaterSensor::FixedUpdate();
    slowUpdateProc->ProceedOnFixedUpdate();
}

void CharacterWaterSensor::Init(Game::Character::CharacterController::HitEntity* entity) {
    currentHitEntity = entity;
    WaterSensor::Init();
}

void CharacterWaterSensor::SlowUpdate() {
    auto* entity = currentHitEntity.Get();
    if (!entity) return;
    // The surface height stays from the last volume left, so only a body still in the water drowns.
    if (!InWater() || entity->transform()->position().y + DepthForDrowning > waterHeight) {
        entity->IsInWater = false;
        return;
    }
    // With the surface at 10 and a depth of 1.6, an entity at 8.4 or lower drowns, and 8.4 is the
    // height passed on.
    entity->Drowning(waterHeight - DepthForDrowning, 1);
}

void CharacterWaterSensor::Describe(TypeBuilder<CharacterWaterSensor>& t) {
    t.Field("DepthForDrowning", &CharacterWaterSensor::DepthForDrowning);
}

ENGINE_TYPE(CharacterWaterSensor, WaterSensor)
