// Marks the object whose colliders set camera events off; it has nothing of its own.
#pragma once

#include "platform/engine.h"

namespace Game::Character::Events {

class CameraTrigger : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<CameraTrigger>&) {}
};

}  // namespace Game::Character::Events
