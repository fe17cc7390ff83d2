/*
 * Registers the eye-beam gun with the engine and exposes its second muzzle.
 */
#include "combat/fire_eyes.h"

#include "hero/player.h"

using namespace engine;

namespace Game::Weapons {

void FireEyes::Describe(TypeBuilder<FireEyes>& t) {
    t.Field("SecondMuzzle", &FireEyes::SecondMuzzle);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::FireEyes, Game::Weapons::RangedWeapon)
