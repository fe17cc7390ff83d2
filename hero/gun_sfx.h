// The muzzle effect of a gun; the weapons call Emit for every shot. It shows nothing of its own.
#pragma once

#include "platform/engine.h"

namespace Game::Character::CharacterController {

class GunSFX : public engine::Behaviour {
public:
    void Emit(engine::Vector3 position, engine::Vector3 direction) {}
};

}  // namespace Game::Character::CharacterController
