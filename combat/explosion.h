// A pooled one-call blast: damage and force fall off linearly with the distance to each collider,
// walls on the blocker layers shield what lies behind them, and the copy goes straight back to
// its pool inside Init.
#pragma once

#include "hero/damage_type.h"
#include "platform/engine.h"

#include <span>
#include <vector>

namespace Game::Character::CharacterController {
class HitEntity;
}

namespace Game::Effects {

using Character::CharacterController::DamageType;
using Character::CharacterController::HitEntity;

// The base of pooled effects.
class Effect : public engine::Behaviour {
public:
    virtual void Init() {}
    virtual void DeInit() {}
};

class ForceMultipliers {
public:
    float none = 1.5f;
    float car = 2.0f;
    float motorcycle = 1.5f;
    float human = 5.0f;
    float ragdoll = 5.0f;
    float PDO = 1.5f;
    float hevyVehicle = 0.3f;

    static void Describe(engine::TypeBuilder<ForceMultipliers>& t);
};

class Explosion : public Effect {
public:
    static constexpr float MinMassToBeExploded = 4.5f;

    int AffectedLayerMask = 0;
    int ExplosionBlockerLayerMask = 0;
    engine::Ref<engine::GameObject> ExplosionFxPrefab;
    float ExplosionRange = 10;
    float MaxDamage = 100;
    Character::CharacterController::DamageType DamageType = DamageType::Explosion;
    float MinDamageToReplaceHumanOnRagdoll = 10;
    bool ChangeHumanOnRagdoll = false;
    float MaxForce = 1000;
    Effects::ForceMultipliers ForceMultipliers;

    // The template's damage, range and force.
    void Init(HitEntity* initiator, std::span<engine::GameObject* const> ignored = {});
    void Init(HitEntity* initiator, float maxDamage, float range, std::span<engine::GameObject* const> ignored = {});
    void Init(HitEntity* initiator, float maxDamage, float range, float force,
              std::span<engine::GameObject* const> ignored = {});

    static void Describe(engine::TypeBuilder<Explosion>& t);
};

}  // namespace Game::Effects
