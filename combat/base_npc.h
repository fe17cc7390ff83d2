// The root of a non-player humanoid. The hero's side reads only how the NPC takes a fight.
#pragma once

#include "platform/engine.h"

namespace Game::Enemy {

enum class ActionType {
    Coward = 0,
    Neutral = 1,
    Agressive = 2,
};

class BaseNPC : public engine::Behaviour {
public:
    class NpcLinks {
    public:
        ActionType SmartActionType = ActionType::Neutral;
        static void Describe(engine::TypeBuilder<NpcLinks>& t);
    };

    NpcLinks SpecificNpcLinks;

    static void Describe(engine::TypeBuilder<BaseNPC>& t);
};

}  // namespace Game::Enemy
