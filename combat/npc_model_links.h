// Per-model links of an NPC body: the bones the weapons hang on and the ragdoll copies from, the
// colliders of the model, the weapon kit and how the NPC takes a fight.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

#include <vector>

namespace Game::Enemy {

class WeaponForSmartHumanoidNPC;

enum class ActionType {
    Coward = 0,
    Neutral = 1,
    Agressive = 2,
};

class SpecificNPCLinks : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Hips;
    engine::Ref<engine::GameObject> Head;
    engine::Ref<engine::GameObject> LeftHand;
    engine::Ref<engine::GameObject> RightHand;
    std::vector<engine::Ref<engine::Collider>> ModelColliders;
    engine::Ref<WeaponForSmartHumanoidNPC> UsingWeapons;
    ActionType SmartActionType = ActionType::Coward;
    float SmartSprintTime = 2;

    // Room in each hand for the kit's placeholder, so that the first fight allocates nothing.
    void Awake() override;

    static void Describe(engine::TypeBuilder<SpecificNPCLinks>& t);
};

}  // namespace Game::Enemy
