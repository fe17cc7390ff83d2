/*
 * Registers the three test entities with the engine, each under its base class.
 */
#include "hero/strike_world.h"

ENGINE_TYPE(strike_test::FallingHuman, Game::Character::CharacterController::Human)
ENGINE_TYPE(strike_test::FallingNPC, Game::Enemy::HumanoidStatusNPC)
ENGINE_TYPE(strike_test::Dummy, Game::Character::CharacterController::Human)
