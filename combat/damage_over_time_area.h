// A burning or poisoned zone: every entity inside takes a fixed hit at a fixed period, whatever
// layer it entered on. An entity that goes back to its pool leaves the zone with it.
#pragma once

#include "combat/effect_area.h"
#include "hero/damage_type.h"

#include <span>
#include <vector>

class DamageOverTimeArea : public EffectGrowingArea {
public:
    float TicPeriod = 1;
    float DamagePerTic = 100;
    Game::Character::CharacterController::DamageType DamageType =
        Game::Character::CharacterController::DamageType::Instant;

    const std::vector<engine::Ref<Game::Character::CharacterController::HitEntity>>& AffectedHitEntities() const {
        return affectedHitEntities;
    }

    void FixedUpdate() override;
    void Activate() override;
    using EffectGrowingArea::Activate;
    void Deactivate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    using EffectArea::SetIgnorable;
    void SetIgnorable(std::span<Game::Character::CharacterController::HitEntity* const> entities);

    static void Describe(engine::TypeBuilder<DamageOverTimeArea>& t);

private:
    void AddEntity(engine::Collider& collider);
    void Forget(const engine::GameObject* object);

    std::vector<engine::Ref<Game::Character::CharacterController::HitEntity>> affectedHitEntities;
    std::vector<engine::Ref<Game::Character::CharacterController::HitEntity>> ignoreHitEntities;
    float lastTicTime = 0;
};
