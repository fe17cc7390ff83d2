// The NPC kind of every humanoid: a body's animation may call Smash by name.
#pragma once

#include "combat/base_npc.h"

namespace Game::Enemy {

class HumanoidNPC : public BaseNPC {
public:
    // The smart controller's body smashes for the NPC's status, sparing the NPC itself.
    void Smash();

    static void Describe(engine::TypeBuilder<HumanoidNPC>& t);
};

}  // namespace Game::Enemy
