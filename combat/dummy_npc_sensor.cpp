#include "combat/dummy_npc_sensor.h"

namespace Game::Enemy {

void DummyNPCSensor::Update() {}
void DummyNPCSensor::OnTriggerStay(engine::Collider*) {}

void DummyNPCSensor::Describe(engine::TypeBuilder<DummyNPCSensor>&) {}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::DummyNPCSensor, engine::Behaviour)
