// The NPC kind of every humanoid: a body's animation may call Smash by name.
#pragma once

#include "combat/base_npc.h"

#include <vector>

namespace Game::Enemy {

class HumanoidNPC : public BaseNPC {
public:
    void Awake() override;

    // The smart controller's body smashes for the NPC's status, sparing the NPC itself.
    void Smash();

    static void Describe(engine::TypeBuilder<HumanoidNPC>& t);

private:
    // The NPC's own object, made once so that a smash in a fight allocates nothing.
    std::vector<engine::GameObject*> smashIgnored;
};

}  // namespace Game::Enemy
