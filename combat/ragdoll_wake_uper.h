// The object on a ragdoll that stands in for a knocked-down body: the ragdoll's status carries
// the body's health, defence and faction while it lies; once every bone lies still the body gets
// up, and ending the ragdoll gives the body back at the ragdoll's place unless the body died.
#pragma once

#include "hero/defence.h"
#include "hero/faction.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <vector>

namespace Game::Enemy {

class RagdollStatus;

enum class RagdollState {
    Animated = 0,
    Ragdolled = 1,
    BlendToAnim = 2,
};

class RagdollWakeUper : public engine::Behaviour {
public:
    RagdollState CurrentState = RagdollState::Animated;

    // Pooled copies are made at load: the knock-down that takes one finds its lists sized and the
    // check routine's frame kept.
    RagdollWakeUper();

    void Init(engine::GameObject* rootObject, float maxHp, float currentHp,
              const Character::CharacterController::Defence& newDefence,
              Character::CharacterController::Faction newFaction);
    // With false the ragdoll stays down, however still it lies.
    void SetRagdollWakeUpStatus(bool wakeUp) { canWakeUp = wakeUp; }
    bool CanWakeUp() const { return canWakeUp; }
    engine::GameObject* RootObject() const { return rootObject.Get(); }
    void DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent, bool instantly);

    static void Describe(engine::TypeBuilder<RagdollWakeUper>& t);

    engine::Ref<RagdollStatus> status;

private:
    // From a second after the knock-down, once a second: a ragdoll whose bones all lie still
    // gives the body back.
    engine::Routine CheckWakeUpAbility();
    bool BonesAreStill() const;

    engine::Ref<engine::GameObject> rootObject;
    bool canWakeUp = true;
    float canNotWakeUpSpeed = 0;
    std::vector<engine::Ref<engine::Rigidbody>> bones;
    std::vector<engine::Rigidbody*> foundBones;
};

}  // namespace Game::Enemy
