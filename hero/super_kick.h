// The hero's kick power.
#pragma once

#include "platform/engine.h"

namespace Game::Character {

class SuperKick : public engine::Behaviour {
public:
    // Drops the held target, ends a kick under way and hides the button.
    void Reset();

    static void Describe(engine::TypeBuilder<SuperKick>& t);

    engine::Ref<engine::GameObject> SuperKickButton;

    // A kick is under way somewhere; getting into vehicles waits for it.
    static inline bool isInKickState = false;
};

}  // namespace Game::Character
