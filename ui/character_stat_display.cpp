/*
 * Registers the do-nothing display base as an engine behaviour type.
 */
#include "ui/character_stat_display.h"

ENGINE_TYPE(Game::Character::Stats::CharacterStatDisplay, engine::Behaviour)
