#include "hero/character_water_sensor.h"
#include "hero/hit_entity.h"

void CharacterWaterSensor::Awake() { WaterSensor::Awake(); }
void CharacterWaterSensor::FixedUpdate() { WaterSensor::FixedUpdate(); }
void CharacterWaterSensor::Init(Game::Character::CharacterController::HitEntity* entity) {
    currentHitEntity = entity;
    WaterSensor::Init();
}
void CharacterWaterSensor::SlowUpdate() {}

void CharacterWaterSensor::Describe(engine::TypeBuilder<CharacterWaterSensor>& t) {
    t.Field("DepthForDrowning", &CharacterWaterSensor::DepthForDrowning);
}

ENGINE_TYPE(CharacterWaterSensor, WaterSensor)
