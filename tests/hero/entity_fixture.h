// Damageable entities made by the combat and hero tests.
#pragma once

#include "hero/hit_entity.h"
#include "platform/engine.h"

#include <string>

namespace hero_test {

// A live entity of `faction`, standing at `position`; `prepare` sets up its object (layer, colliders)
// before the entity wakes.
template <class T = Game::Character::CharacterController::HitEntity, class Prepare>
T* MakeEntity(const std::string& name, Game::Character::CharacterController::Faction faction,
              engine::Vector3 position, Prepare prepare) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform()->SetPosition(position);
    prepare(*object);
    T* entity = object->AddComponent<T>();
    entity->Faction = faction;
    entity->Initialization(true);
    return entity;
}

template <class T = Game::Character::CharacterController::HitEntity>
T* MakeEntity(const std::string& name, Game::Character::CharacterController::Faction faction,
              engine::Vector3 position = engine::Vector3::zero) {
    return MakeEntity<T>(name, faction, position, [](engine::GameObject&) {});
}

}  // namespace hero_test
