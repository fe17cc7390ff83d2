// A pooled one-call blast: damage and force fall off linearly with the distance to each collider,
// walls on the blocker layers shield what lies behind them, and the copy goes straight back to
// its pool inside Init.
#pragma once

#include "core/initable.h"
#include "hero/damage_type.h"
#include "platform/engine.h"

#include <array>
#include <span>
#include <vector>

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace Game::Character::CharacterController {
class HitEntity;
}

namespace Game::GlobalComponent {
class PseudoDynamicObject;
}

namespace Game::Effects {

using Character::CharacterController::DamageType;
using Character::CharacterController::HitEntity;

// The base of pooled effects: each hears its take from the pool and its return.
class Effect : public engine::Behaviour, public IInitable {
public:
    void Init() override {}
    void DeInit() override {}
};

enum class ExplodableTypes {
    None = 0,
    Rigidbody = 1,
    HitEntity = 2,
    BodyPartDMGReceiver = 3,
    PDO = 4,
    Ragdoll = 5,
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
    // Colliders one blast can reach; a buffer query keeps the nearest that fit.
    static constexpr int MaxCollidersInRange = 256;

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

    void Awake() override;
    // A take from the pool: the damage, range and force of the template again, whatever the
    // previous user passed.
    void Init() override;
    using Effect::DeInit;

    // The template's damage, range and force.
    void Init(HitEntity* initiator, std::span<engine::GameObject* const> ignored = {});
    void Init(HitEntity* initiator, float maxDamage, float range, std::span<engine::GameObject* const> ignored = {});
    void Init(HitEntity* initiator, float maxDamage, float range, float force,
              std::span<engine::GameObject* const> ignored = {});

    static void Describe(engine::TypeBuilder<Explosion>& t);

private:
    struct TemplateValues {
        float maxDamage = 0;
        float range = 0;
        float force = 0;
    };

    void ExplosionProcess(std::span<engine::GameObject* const> ignored);
    static bool IsIgnored(const engine::Collider& collider, std::span<engine::GameObject* const> ignored);
    static ExplodableTypes KindOf(const engine::GameObject& object);
    bool TargetIsBlocked() const;
    void ExplodeHitEntity(HitEntity* entity);
    void ExplodeVehicle(HitEntity& status);
    void ExplodeRigidbody(engine::Rigidbody* body, float factor);
    void ExplodeRigidbody(engine::Rigidbody* body, engine::Vector3 force, engine::Vector3 torque);
    void ExplodePDO(GlobalComponent::PseudoDynamicObject& prop);

    TemplateValues templateValues;
    engine::Ref<HitEntity> explosionInitiator;
    engine::Vector3 currentTargetPos;
    engine::Vector3 currentDirection;
    float currentMaxDamage = 0;
    float currentForce = 0;
    float currentDistance = 0;
    float currentDamage = 0;
    std::vector<HitEntity*> explodedEntities;
    std::array<engine::Collider*, MaxCollidersInRange> collidersInRange{};
};

}  // namespace Game::Effects
