// The status of a humanoid NPC. A knock-down, drowning or death swaps the living body for a
// pooled ragdoll that copies its pose; a ragdoll that may get up carries a wake-up object that
// hands the body back later.
#pragma once

#include "combat/base_status_npc.h"

#include <vector>

class CharacterWaterSensor;

namespace Game::Enemy {

class RagdollWakeUper;

class HumanoidStatusNPC : public BaseStatusNPC {
public:
    static constexpr float DeductedHpForDrowning = 12;
    static constexpr float VelocityTreshold = 30;
    static constexpr float VelocityReduction = 5;

    // Resolved from "SmallDynamic" when the first humanoid status wakes; -1 until then.
    static inline int SmallDynamicLayerNumber = -1;

    engine::Ref<CharacterWaterSensor> WaterSensor;
    // Collisions, speed and blasts may knock the NPC down.
    bool Ragdollable = true;
    engine::Ref<engine::GameObject> Ragdoll;
    // Seconds a dead ragdoll stays before it returns to the pool; 0 keeps it.
    float RagdollDestroyTime = 0;
    engine::Ref<engine::GameObject> RagdollWakeUper;
    // A transformer's ragdoll never takes a death-specific template.
    bool IsTransformer = false;
    float LastWaterHeight = 0;

    // Pooled copies are made at load: the knock-down that swaps a ragdoll in finds its list sized.
    HumanoidStatusNPC();

    void Awake() override;
    void Init() override;
    void DeInit() override;
    void OnHit(Character::CharacterController::DamageType damageType, HitEntity* owner, float damage,
               engine::Vector3 hitPos, engine::Vector3 hitVector, float defenceReduction) override;
    void OnDie() override;
    void Drowning(float waterHight, float drowningDamageCounter) override;
    void OnCollisionSpecific(const engine::Collision* col) override;

    engine::GameObject* CurrentRagdoll() const { return currentRagdoll.Get(); }
    Enemy::RagdollWakeUper* CurrentWakeUper() const { return currentWakeUper.Get(); }
    // "metarig/hips" of the current ragdoll; none without one.
    engine::Transform* GetRagdollHips() const;

    virtual void ReplaceOnRagdoll(bool canWakeUp);
    // The force goes to the ragdoll's hips as an impulse.
    virtual void ReplaceOnRagdoll(bool canWakeUp, engine::Vector3 forceVector);
    // The ragdoll given out is the one swapped in; none when nothing was swapped. The health
    // form starts a ragdoll that may get up with that health. Nothing is swapped while a ragdoll
    // is current or the NPC is not in the world.
    virtual void ReplaceOnRagdoll(float health, engine::GameObject*& initedRagdoll);
    virtual void ReplaceOnRagdoll(bool canWakeUp, engine::GameObject*& initedRagdoll);

    void CopyTransformRecurse(engine::Transform* mainModelTransform, engine::GameObject* ragdoll);

    static void Describe(engine::TypeBuilder<HumanoidStatusNPC>& t);

private:
    void SwapInRagdoll(bool alive, float currentHp, engine::GameObject*& initedRagdoll);
    void StartDrowning(engine::GameObject& ragdoll, engine::Transform* hips);
    void StartWakeUper(engine::GameObject& ragdoll, engine::Transform* hips, float currentHp);

    engine::Ref<engine::GameObject> currentRagdoll;
    engine::Ref<Enemy::RagdollWakeUper> currentWakeUper;
    engine::Vector3 ragdollStartVelocity;
    // The ragdoll's bodies, given their start velocity once the copy is live again.
    std::vector<engine::Ref<engine::Rigidbody>> partsToPush;
};

}  // namespace Game::Enemy
