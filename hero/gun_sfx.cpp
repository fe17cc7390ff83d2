/*
 * Registers the gun effect as an engine behaviour; its logic is inline.
 */
#include "hero/gun_sfx.h"

ENGINE_TYPE(Game::Character::CharacterController::GunSFX, engine::Behaviour)
