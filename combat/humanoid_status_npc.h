// The damageable entity of a humanoid NPC: the part of it that knock-downs reach. A knock-down
// swaps the living body for a pooled ragdoll pushed at its hips.
#pragma once

#include "combat/base_status_npc.h"

namespace Game::Enemy {

class HumanoidStatusNPC : public BaseStatusNPC {
public:
    // Collisions, speed and blasts may knock the NPC down.
    bool Ragdollable = true;
    engine::Ref<engine::GameObject> Ragdoll;

    engine::GameObject* CurrentRagdoll() const { return currentRagdoll.Get(); }
    // "metarig/hips" of the current ragdoll; none without one.
    engine::Transform* GetRagdollHips() const;

    // The force goes to the ragdoll's hips as an impulse.
    virtual void ReplaceOnRagdoll(bool canWakeUp, engine::Vector3 forceVector);
    // Nothing without a template or while a ragdoll is current; a dead body's ragdoll is marked loose.
    virtual void ReplaceOnRagdoll(bool canWakeUp, engine::GameObject*& ragdoll);

    static void Describe(engine::TypeBuilder<HumanoidStatusNPC>& t);

private:
    engine::Ref<engine::GameObject> currentRagdoll;
};

}  // namespace Game::Enemy
