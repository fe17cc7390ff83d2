/*
 * Registers a marker component that adds no behaviour of its own.
 */
#include "hero/character_source.h"

ENGINE_TYPE(CharacterSource, engine::Behaviour)
