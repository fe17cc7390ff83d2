/*
 * Refills a countdown of one second on trigger contact and runs it down by frame time until it
 * reaches zero or less.
 */
#include "combat/dummy_npc_sensor.h"

using namespace engine;

namespace Game::Enemy {

void DummyNPCSensor::Update() {
    if (counter > 0) counter -= Time::deltaTime();
}

void DummyNPCSensor::OnTriggerStay(Collider*) { counter = 1; }

void DummyNPCSensor::Describe(TypeBuilder<DummyNPCSensor>&) {}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::DummyNPCSensor, engine::Behaviour)
