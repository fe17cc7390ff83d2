/*
 * Registers the memberless marker as a component type of the engine.
 */
#include "combat/ragdoll_mark.h"

ENGINE_TYPE(Game::Enemy::RagdollMark, engine::Behaviour)
