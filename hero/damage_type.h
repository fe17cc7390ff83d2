// What kind of harm a hit does; each entity's defence absorbs a share per kind.
#pragma once

namespace Game::Character::CharacterController {

enum class DamageType {
    Instant = 0,
    MeleeHit = 1,
    Bullet = 2,
    Explosion = 3,
    Water = 4,
    Collision = 5,
    Energy = 6,
};

}  // namespace Game::Character::CharacterController
