// The damageable entity of a non-player humanoid: hits raise alarms around it, hard collisions
// and high speed hurt and knock it down, and death drops a pickup and returns the NPC to the pool.
#pragma once

#include "combat/base_npc.h"
#include "core/initable.h"
#include "core/slow_update_proc.h"
#include "hero/hit_entity.h"

#include <optional>

namespace Game::Enemy {

class BaseStatusNPC : public Character::CharacterController::HitEntity, public IInitable {
public:
    using HitEntity = Character::CharacterController::HitEntity;

    static constexpr float AlarmShoutRange = 20;
    static constexpr float OnBackCollisionRelativeForceCouter = 2;
    static constexpr float OnBigDynamicCollisionForceCounter = 3;
    static constexpr float OnCollisionKnockingTreshold = 10;
    static constexpr float OnCollisionDamageCounter = 1;
    static constexpr float MinVelocityToFall = 8;
    static constexpr float CheckSpeedTime = 2;
    static constexpr float MinPlayerHealthProcentForHealthPack = 0.25f;

    // Resolved from "BigDynamic" when the first status wakes; -1 until then.
    static inline int bigDynamicLayerNumber = -1;

    engine::Ref<Enemy::BaseNPC> BaseNPC;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& col) override;

    // The pool's take and return.
    void Init() override;
    void DeInit() override;

    void OnHit(Character::CharacterController::DamageType damageType, HitEntity* owner, float damage,
               engine::Vector3 hitPos, engine::Vector3 hitVector, float defenceReduction) override;
    void OnDie() override;

    virtual void OnStatusAlarm(HitEntity* disturber);
    // A hard collision or a fall at speed; none for the speed check.
    virtual void OnCollisionSpecific(const engine::Collision* col) {}
    // At the NPC's right: a health pack while the hero is low, else energy from a transformer in
    // a transformers game or money in any other game. A scene without a pickup manager drops nothing.
    virtual void DropPickup();

    bool IsTransformerStatus() const { return isTransformer; }

    static void Describe(engine::TypeBuilder<BaseStatusNPC>& t);

private:
    void VelocityCheck();
    // The driver of the vehicle whose status is on the other side of the contact, or none.
    static HitEntity* FindCollisionDriver(const engine::Collision& col);

    bool isTransformer = false;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    engine::Vector3 lastPosition;
    float checkSpeedTimer = 0;
};

}  // namespace Game::Enemy
