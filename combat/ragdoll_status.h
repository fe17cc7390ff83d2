// The damageable entity of a lying ragdoll; it carries the health of the body it stands in for.
#pragma once

#include "combat/ragdoll_wake_uper.h"
#include "hero/hit_entity.h"

namespace Game::Enemy {

class RagdollStatus : public Character::CharacterController::HitEntity {
public:
    // Bone speeds above which a lying ragdoll cannot get up yet.
    static constexpr float CanNotWakeUpSpeedPlayer = 0.3f;
    static constexpr float CanNotWakeUpSpeedNpc = 0.1f;
    static constexpr float BeginCheckWakeUpAbilityTime = 1;
    static constexpr float CheckWakeUpAbilityPeriod = 1;

    engine::Ref<RagdollWakeUper> wakeUper;

    void OnDie() override;

    static void Describe(engine::TypeBuilder<RagdollStatus>& t);
};

}  // namespace Game::Enemy
