// Marks the hero's collider, so that what it touches knows the hero.
#pragma once

#include "platform/engine.h"

class CharacterSource : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CharacterSource>&) {}
};
